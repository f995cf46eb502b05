// SPDX-License-Identifier: MIT
#include "platform/qt/qt_settings.h"

#include <QStringList>

namespace kestrelle::platform::qt {

namespace {

// Keeps settings in one QSettings object, turning UTF-8 std::string into QString on the way in and
// back on the way out. Single strings and string lists share the same keys, and writes pass
// through the same conversion as reads.
QString keyOf(std::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

QtSettings::QtSettings() : settings_(QStringLiteral("Kestrelle"), QStringLiteral("kestrelle")) {}

// The fallback is used for an absent key; a stored empty string is returned as it is.
std::string QtSettings::text(std::string_view key, std::string_view fallback) const {
    const QVariant value = settings_.value(keyOf(key));
    return value.isValid() ? value.toString().toStdString() : std::string(fallback);
}

void QtSettings::setText(std::string_view key, std::string_view value) {
    settings_.setValue(keyOf(key), keyOf(value));
}

std::vector<std::string> QtSettings::list(std::string_view key) const {
    std::vector<std::string> values;
    // An absent key gives an invalid QVariant, whose string list is empty, so the loop adds
    // nothing.
    for (const QString& value : settings_.value(keyOf(key)).toStringList()) {
        values.push_back(value.toStdString());
    }
    return values;
}

void QtSettings::setList(std::string_view key, const std::vector<std::string>& values) {
    QStringList stored;
    for (const std::string& value : values) stored << QString::fromStdString(value);
    settings_.setValue(keyOf(key), stored);
}

}  // namespace kestrelle::platform::qt
