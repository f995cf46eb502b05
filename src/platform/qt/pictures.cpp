// SPDX-License-Identifier: MIT
#include "platform/qt/pictures.h"

#include <QString>

namespace kestrelle::platform::qt {

// Our pictures are SVG drawings, which Qt's SVG icon engine renders at any size and device pixel
// ratio, so that they stay sharp on a screen of high resolution.
QIcon picture(const std::string& name) {
    const QString iconName = QString::fromStdString(name);
    return QIcon::fromTheme(iconName, QIcon(QStringLiteral(":/pictures/%1.svg").arg(iconName)));
}

QIcon programIcon() {
    return QIcon(QStringLiteral(":/pictures/kestrelle.svg"));
}

}  // namespace kestrelle::platform::qt
