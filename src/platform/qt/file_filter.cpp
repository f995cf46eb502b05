// SPDX-License-Identifier: MIT
#include "platform/qt/file_filter.h"

#include <QString>

namespace kestrelle::platform::qt {

// Turns bar-separated pairs into Qt name filters and reads a finished filter's closing parentheses
// back, to tell whether it takes every file or names a single extension.
QStringList qtNameFilters(std::string_view filter) {
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList nameFilters;
    // Each whole pair gives one entry, in order, so a pair's index is also its filter's index; a
    // last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << pattern.trimmed();
        }
        const QString description = parts[i].trimmed();
        const QString shown = QStringLiteral("(%1)").arg(patterns.join(' '));
        // The match is exact: "Text (*.txt;*.md)" does not end with the joined "(*.txt *.md)", so
        // that is appended as well.
        if (description.endsWith(shown)) {
            nameFilters << description;
        } else {
            nameFilters << (description.isEmpty() ? shown : description + ' ' + shown);
        }
    }
    return nameFilters;
}

bool takesEveryFile(const QString& nameFilter) {
    return nameFilter.endsWith(QStringLiteral("(*)"));
}

QString singleExtension(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf('(');
    if (open < 0 || !nameFilter.endsWith(')')) return {};
    const QString pattern = nameFilter.mid(open + 1, nameFilter.size() - open - 2).trimmed();
    const QString prefix = QStringLiteral("*.");
    if (!pattern.startsWith(prefix)) return {};
    const QString extension = pattern.mid(prefix.size());
    // From "(*.txt *.md)" comes "txt *.md", which the space rules out; "(*.tar.gz)" passes as
    // "tar.gz".
    const bool oneKind = !extension.isEmpty() && !extension.contains(' ') &&
                         !extension.contains('*') && !extension.contains('?') &&
                         !extension.contains('[');
    return oneKind ? extension : QString();
}

}  // namespace kestrelle::platform::qt
