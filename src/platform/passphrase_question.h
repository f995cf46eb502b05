// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::platform {

// What the small modal passphrase window asks: one box, or two when the passphrase is new and
// must be typed twice.
struct PassphraseQuestion {
    std::string caption;        // the window's title
    std::string prompt;         // the label of the passphrase box
    std::string confirmPrompt;  // the label of a second box for the same passphrase; empty: none
};

// What the user typed into the window's boxes, as UTF-8.
struct TypedPassphrase {
    std::string passphrase;
    std::string confirmation;  // empty when no second box was asked for
};

}  // namespace kestrelle::platform
