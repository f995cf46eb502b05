#include "platform/qt/qt_printer.h"

#include <QPageLayout>
#include <stdexcept>

#include "platform/qt/qt_rich_text_box.h"

namespace kestrelle::platform::qt {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPoint = kTwipsPerInch / 72;
constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;

double twipsPer(QPageSize::Unit unit) {
    switch (unit) {
        case QPageSize::Millimeter:
            return kTwipsPerMillimetre;
        case QPageSize::Point:
            return kTwipsPerPoint;
        case QPageSize::Inch:
            return kTwipsPerInch;
        case QPageSize::Pica:
            return 12 * kTwipsPerPoint;
        case QPageSize::Didot:
            return 0.375 * kTwipsPerMillimetre;
        case QPageSize::Cicero:
            return 4.5 * kTwipsPerMillimetre;
    }
    throw std::invalid_argument("unknown unit of paper size");
}

// From the size in the unit that the paper is defined in: in points, A4 would be rounded.
QSizeF paperTwips(const QPageLayout& layout) {
    const QPageSize paper = layout.pageSize();
    const QSizeF size = paper.definitionSize() * twipsPer(paper.definitionUnits());
    return layout.orientation() == QPageLayout::Landscape ? size.transposed() : size;
}

}  // namespace

QtPrinter::QtPrinter() {
    if (!printer_.pageLayout().isValid()) {
        printer_.setPageSize(QPageSize(QPageSize::Letter));
    }
}

void QtPrinter::Print(const std::string& /*text*/) {
    jobBegun_ = true;
}

void QtPrinter::KillDoc() {
    jobBegun_ = false;
}

double QtPrinter::Width() const {
    return paperTwips(printer_.pageLayout()).width();
}

double QtPrinter::Height() const {
    return paperTwips(printer_.pageLayout()).height();
}

// The printable area is the paper less the margins that the printer cannot print on.
int QtPrinter::GetDeviceCaps(DeviceCap cap) const {
    QPageLayout printable = printer_.pageLayout();
    printable.setMargins(printable.minimumMargins());
    const int resolution = printer_.resolution();
    const QRect paper = printable.fullRectPixels(resolution);
    const QRect printableArea = printable.paintRectPixels(resolution);
    switch (cap) {
        case DeviceCap::PhysicalOffsetX:
            return printableArea.left() - paper.left();
        case DeviceCap::PhysicalOffsetY:
            return printableArea.top() - paper.top();
    }
    throw std::invalid_argument("unknown device capability");
}

double QtPrinter::ScaleX(double pixels) const {
    return pixels * kTwipsPerInch / printer_.resolution();
}

double QtPrinter::ScaleY(double pixels) const {
    return pixels * kTwipsPerInch / printer_.resolution();
}

void QtPrinter::setTargetDevice(RichTextBox& control, int lineWidth) {
    dynamic_cast<QtRichTextBox&>(control).wrapAt(lineWidth);
}

}  // namespace kestrelle::platform::qt
