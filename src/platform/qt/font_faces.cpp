// SPDX-License-Identifier: MIT
#include "platform/qt/font_faces.h"

#include <QStringList>
#include <array>
#include <string_view>

namespace kestrelle::platform::qt {

namespace {

struct MetricTwin {
    std::string_view face;
    const char* twin;
};

// fontconfig maps the first two by itself; "MS Sans Serif" it maps to a wider face.
constexpr std::array kMetricTwins{
    MetricTwin{"Times New Roman", "Liberation Serif"},
    MetricTwin{"Courier New", "Liberation Mono"},
    MetricTwin{"MS Sans Serif", "Liberation Sans"},
};

}  // namespace

QFont fontOf(const FontSpec& design) {
    QStringList families{QString::fromStdString(design.name)};
    for (const MetricTwin& entry : kMetricTwins) {
        if (entry.face == design.name) {
            families.append(QString::fromLatin1(entry.twin));
        }
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    font.setItalic(design.italic);
    return font;
}

}  // namespace kestrelle::platform::qt
