// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/qt/file_filter.h"

namespace kestrelle::platform::qt {
namespace {

// Checks by table the two conversions behind the dialogs' file types: filter pairs into Qt's name
// filters, and one name filter into the extension it stands for. The input is printed with a
// failure, which tells the row.
struct FilterRow {
    const char* filter;
    QStringList nameFilters;
};

TEST(FileFilter, PairsBecomeQtNameFiltersWithThePatternsInParentheses) {
    // A label that already shows its pattern does not get it twice, and the ";" between patterns
    // becomes Qt's space.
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

struct ExtensionRow {
    const char* nameFilter;
    const char* extension;
};

TEST(FileFilter, OnlyAFilterOfOneKindOfFileNamesAnExtension) {
    // An empty extension means that none can be named: several patterns, a wildcard after the dot,
    // nothing after it, or no parentheses.
    const ExtensionRow rows[] = {
        {"Text Files (*.txt)", "txt"},
        {"Encrypted with a passphrase (*.age)", "age"},
        {"Documents (*.txt *.text)", ""},
        {"All Files (*)", ""},
        {"All Files (*.*)", ""},
        {"Backups (*.bak?)", ""},
        {"Text Files", ""},
        {"(*.)", ""},
    };
    for (const ExtensionRow& row : rows) {
        EXPECT_EQ(singleExtension(row.nameFilter), row.extension) << row.nameFilter;
    }
}

}  // namespace
}  // namespace kestrelle::platform::qt
