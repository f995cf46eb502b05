// SPDX-License-Identifier: MIT
#include "platform/qt/qt_printer.h"

#include <QFile>
#include <QPageLayout>
#include <stdexcept>

#include "platform/platform_error.h"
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

// A job left open when the program ends is abandoned, not printed half-way.
QtPrinter::~QtPrinter() {
    KillDoc();
}

// The blank line that begins a job or a page needs no ink.
void QtPrinter::Print(const std::string& /*text*/) {
    if (!jobBegun_) {
        jobBegun_ = true;
        page_ = 1;
    }
}

void QtPrinter::NewPage() {
    pagePainter();
    if (!printer_.newPage()) {
        throw PlatformError(Failure::General, "The printer stopped in the middle of the job.");
    }
    ++page_;
}

// A job of blank lines only still prints its page, as a job of text does.
void QtPrinter::EndDoc() {
    if (!jobBegun_) return;
    pagePainter();
    const bool finished = painter_->end() && printer_.printerState() != QPrinter::Error;
    finishJob();
    if (!finished) {
        throw PlatformError(Failure::General, "The printer could not finish the job.");
    }
}

// A PDF engine cannot take back what it has written: the unfinished file is removed instead.
void QtPrinter::KillDoc() {
    if (painter_ != nullptr) {
        printer_.abort();
        painter_->end();
        if (!previewing_ && printer_.outputFormat() == QPrinter::PdfFormat &&
            !printer_.outputFileName().isEmpty()) {
            QFile::remove(printer_.outputFileName());
        }
    }
    finishJob();
}

void QtPrinter::finishJob() {
    painter_.reset();
    jobBegun_ = false;
    page_ = 0;
}

DeviceContext QtPrinter::hdc() const {
    return static_cast<DeviceContext>(page_);
}

// The job's painter, begun at its first drawing. Its origin is the printable area's corner:
// the page's margins are the least that the printer needs.
QPainter& QtPrinter::pagePainter() {
    if (painter_ == nullptr) {
        Print(" ");
        const QPageLayout layout = printer_.pageLayout();
        printer_.setFullPage(false);
        printer_.setPageMargins(layout.minimumMargins(), layout.units());
        // Qt's PDF engine without a file fails to begin but stays active, and then takes no
        // other choice of printer: it is not asked to begin at all.
        const bool noPrinter = !previewing_ && printer_.outputFormat() == QPrinter::PdfFormat &&
                               printer_.outputFileName().isEmpty();
        auto painter = std::make_unique<QPainter>();
        if (noPrinter || !painter->begin(&printer_)) {
            throw PlatformError(Failure::General, whyNoJob().toStdString());
        }
        painter_ = std::move(painter);
    }
    return *painter_;
}

QString QtPrinter::whyNoJob() const {
    if (printer_.outputFormat() == QPrinter::NativeFormat) {
        return QStringLiteral(
                   "The printer \"%1\" cannot start the job.  Choose another printer "
                   "or a PDF file in Print Setup.")
            .arg(printer_.printerName());
    }
    if (printer_.outputFileName().isEmpty()) {
        return QStringLiteral(
            "No printer is installed.  Choose a printer or a PDF file in Print Setup.");
    }
    return QStringLiteral(
               "The PDF file \"%1\" cannot be written.  Choose another file in Print Setup.")
        .arg(printer_.outputFileName());
}

double QtPrinter::Width() const {
    return paperTwips(printer_.pageLayout()).width();
}

double QtPrinter::Height() const {
    return paperTwips(printer_.pageLayout()).height();
}

// The printable area is the paper less the margins that the printer cannot print on.
QRect QtPrinter::printableArea() const {
    QPageLayout printable = printer_.pageLayout();
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(printable.minimumMargins());
    return printable.paintRectPixels(printer_.resolution());
}

double QtPrinter::ScaleWidth() const {
    return ScaleX(printableArea().width());
}

double QtPrinter::ScaleHeight() const {
    return ScaleY(printableArea().height());
}

int QtPrinter::GetDeviceCaps(DeviceCap cap) const {
    const QRect printable = printableArea();
    switch (cap) {
        case DeviceCap::PhysicalOffsetX:
            return printable.left();
        case DeviceCap::PhysicalOffsetY:
            return printable.top();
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
    dynamic_cast<QtRichTextBox&>(control).setPrinterLineWidth(lineWidth);
}

QRectF QtPrinter::toDevice(const TwipEdges& rect) const {
    const double pixelsPerTwip = printer_.resolution() / kTwipsPerInch;
    return QRectF(QPointF(rect.left, rect.top) * pixelsPerTwip,
                  QPointF(rect.right, rect.bottom) * pixelsPerTwip);
}

long QtPrinter::FormatRange(RichTextBox& control, Formatting formatting,
                            const FormatRangeRecord& range) {
    const QTextDocument* document = dynamic_cast<QtRichTextBox&>(control).document();
    if (document == nullptr) {
        throw PlatformError(Failure::General, "The document is no longer there to print.");
    }
    const QRectF area = toDevice(range.rc);
    if (formatting_ == nullptr || !formatting_->laidOutFor(*document, area.width())) {
        formatting_ = std::make_unique<PageFormatter>(*document, printer_, area.width());
    }
    // Drawing is always on the job's current page, which is what range.hdc names.
    QPainter* painter = formatting == Formatting::Draw ? &pagePainter() : nullptr;
    return formatting_->formatPage(range.cpMin, range.cpMax, area, painter);
}

void QtPrinter::ReleaseFormatting(RichTextBox& control) {
    formatting_.reset();
    dynamic_cast<QtRichTextBox&>(control).releasePrintCopy();
}

}  // namespace kestrelle::platform::qt
