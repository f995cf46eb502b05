// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <string_view>

namespace kestrelle::platform::qt {

// Turns a file dialog filter of description|pattern pairs ("Text Files (*.txt)|*.txt")
// into Qt's name filters ("Text Files (*.txt)"). Qt reads the patterns from the
// parentheses, so a description that does not end with them gets them appended.
QStringList qtNameFilters(std::string_view filter);

// Whether one of Qt's name filters takes every file: "All Files (*)".
bool takesEveryFile(const QString& nameFilter);

// The extension, without its dot, of a name filter of one kind of file: "age" for "Encrypted
// Files (*.age)"; empty for a filter of several kinds or of every file.
QString singleExtension(const QString& nameFilter);

}  // namespace kestrelle::platform::qt
