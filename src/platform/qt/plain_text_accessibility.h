// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform::qt {

// Makes screen readers see each plain-text view as an editable text that answers from its
// buffer (Qt's own interfaces know only Qt's text edits). Once for the program; later calls do
// nothing.
void installPlainTextAccessibility();

}  // namespace kestrelle::platform::qt
