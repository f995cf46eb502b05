// SPDX-License-Identifier: MIT
#include "platform/qt/pictures.h"

#include <QString>

namespace kestrelle::platform::qt {

// Finds icons by name in the theme or the program's resources: without a themed "edit-copy", the
// picture comes from :/pictures/edit-copy.png.
QIcon picture(const std::string& name) {
    const QString iconName = QString::fromStdString(name);
    return QIcon::fromTheme(iconName, QIcon(QStringLiteral(":/pictures/%1.png").arg(iconName)));
}

QIcon programIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/pictures/kestrelle-16.png"));
    icon.addFile(QStringLiteral(":/pictures/kestrelle.png"));
    return icon;
}

}  // namespace kestrelle::platform::qt
