// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kestrelle::platform {

// How strong a typed passphrase is, as a window shows it under the box: a bar and a line.
struct PassphraseRating {
    int level = 0;  // the bar's length, from 0 (empty) to `levels` (full)
    int levels = 1;
    std::string text;  // "fair: about 10^12 guesses"; empty for an empty box
};

// What the small modal passphrase window asks: one box, or two when the passphrase is new and
// must be typed twice.
struct PassphraseQuestion {
    std::string caption;        // the window's title
    std::string prompt;         // the label of the passphrase box
    std::string confirmPrompt;  // the label of a second box for the same passphrase; empty: none
    // What is typed is no secret, and shows (a value a hardware key's plugin asks for).
    bool shown = false;
    // For a new passphrase: rates the first box's text under it, as it is typed.
    std::function<PassphraseRating(std::string_view passphrase)> rate;
    // For a new passphrase: a Suggest button, which fills both boxes with what this returns.
    std::function<std::string()> suggest;
};

// What the user typed into the window's boxes, as UTF-8.
struct TypedPassphrase {
    std::string passphrase;
    std::string confirmation;  // empty when no second box was asked for
};

}  // namespace kestrelle::platform
