// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kestrelle::fake {

// Everything the program did that a user could see, in order, one line each:
// "load frmProtect", "disable RTFPrint", "status Protect a Text File", "refresh",
// "pointer frmMain hourglass", "message Protection Complete!", "open Choose a Text File",
// "progress frmProtect Value 1", "text RTFPrint.RichTextBox1 = ", "folder program-folder",
// "help kestrelle.hlp", "end".
using Journal = std::vector<std::string>;

// The lines that start with `prefix`, without it: linesAfter(journal, "progress frmProtect ").
std::vector<std::string> linesAfter(const Journal& journal, const std::string& prefix);

// Succeeds when `expected` occurs in `journal` in this order, other lines in between.
testing::AssertionResult inOrder(const Journal& journal,
                                 std::initializer_list<std::string> expected);

}  // namespace kestrelle::fake
