// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrelle::platform {

// Before the program ends with several documents unsaved: one question that lists them all, a
// check box before each, every box ticked at first, as other editors ask.
struct UnsavedQuestion {
    std::string text;
    std::string title;
    std::vector<std::string> documents;  // as their tabs name them
};

// Save writes the ticked documents; Don't Save ends without saving any; Cancel (Escape, the
// close box) ends nothing.
enum class UnsavedChoice { Save, DontSave, Cancel };
inline constexpr const char* kSaveButton = "Save";
inline constexpr const char* kDontSaveButton = "Don't Save";
inline constexpr const char* kCancelButton = "Cancel";

struct UnsavedAnswer {
    UnsavedChoice choice = UnsavedChoice::Cancel;
    // One for each document, as the user left its box; only Save reads them.
    std::vector<bool> ticked;
    bool operator==(const UnsavedAnswer&) const = default;
};

}  // namespace kestrelle::platform
