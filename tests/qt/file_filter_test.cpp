// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/qt/file_filter.h"

namespace kestrelle::platform::qt {
namespace {

// Checks, row by row, how a filter string of label and pattern pairs separated by bars turns into
// Qt's list of name filters.
struct FilterRow {
    const char* filter;
    QStringList nameFilters;
};

TEST(FileFilter, PairsBecomeQtNameFiltersWithThePatternsInParentheses) {
    // Patterns already in the label are not repeated, semicolons become spaces, an empty label
    // leaves just the parentheses, and an empty filter gives an empty list.
    const FilterRow rows[] = {
        {"Text Files (*.txt)|*.txt", {"Text Files (*.txt)"}},
        {"Protected Files (*.kst)|*.kst", {"Protected Files (*.kst)"}},
        {"Text Files|*.txt", {"Text Files (*.txt)"}},
        {"Documents|*.txt;*.text", {"Documents (*.txt *.text)"}},
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*", {"Text Files (*.txt)", "All Files (*.*)"}},
        {"|*.txt", {"(*.txt)"}},
        {"", {}},
    };
    for (const FilterRow& row : rows) {
        EXPECT_EQ(qtNameFilters(row.filter), row.nameFilters) << row.filter;
    }
}

}  // namespace
}  // namespace kestrelle::platform::qt
