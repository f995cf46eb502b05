// SPDX-License-Identifier: MIT
#include "printing/PrintSupport.h"

#include "platform/platform_error.h"
#include "printing/print_job.h"
#include "printing/whole_twips.h"
#include "text/utf8.h"

namespace kestrelle::printing {

namespace {

// Sums and differences of twips in a wider type first, so that no figure wraps round.
std::int32_t twipsBetween(double from, double less) {
    return wholeTwips(from - less);
}

}  // namespace

std::int32_t SetTargetDevice(platform::Printer& printer, platform::RichTextBox& control,
                             std::int32_t leftMargin, std::int32_t rightMargin) {
    // A blank line begins a job, which gives the printer its device.
    PrintJob job(printer);
    const std::int32_t offsetAcross =
        wholeTwips(printer.ScaleX(printer.GetDeviceCaps(platform::DeviceCap::PhysicalOffsetX)));
    const std::int32_t rightEdge =
        twipsBetween(printer.Width() - static_cast<double>(rightMargin), offsetAcross);
    const std::int32_t lineWidth =
        twipsBetween(rightEdge, static_cast<double>(leftMargin) - offsetAcross);
    printer.setTargetDevice(control, lineWidth);
    job.abandon();
    return lineWidth;
}

void PrintDocument(platform::Printer& printer, platform::RichTextBox& control,
                   std::int32_t leftMargin, std::int32_t topMargin, std::int32_t rightMargin,
                   std::int32_t bottomMargin) {
    PrintJob job(printer);
    const std::int32_t offsetAcross =
        wholeTwips(printer.ScaleX(printer.GetDeviceCaps(platform::DeviceCap::PhysicalOffsetX)));
    const std::int32_t offsetDown =
        wholeTwips(printer.ScaleY(printer.GetDeviceCaps(platform::DeviceCap::PhysicalOffsetY)));

    platform::FormatRangeRecord range;
    // Measured from the printable area's corner, each edge lands at its margin from the paper's.
    range.rc = {
        .left = twipsBetween(leftMargin, offsetAcross),
        .top = twipsBetween(topMargin, offsetDown),
        .right = twipsBetween(printer.Width() - static_cast<double>(rightMargin), offsetAcross),
        .bottom = twipsBetween(printer.Height() - static_cast<double>(bottomMargin), offsetDown),
    };
    range.rcPage = {.right = wholeTwips(printer.ScaleWidth()),
                    .bottom = wholeTwips(printer.ScaleHeight())};
    range.hdc = range.hdcTarget = printer.hdc();
    range.cpMin = 0;
    range.cpMax = platform::kToEndOfText;

    const long length = static_cast<long>(text::countCodePoints(control.Text()));
    for (;;) {
        const long next = job.drawPage(control, range);
        if (next >= length) break;
        // Another page would take no more than this one did, and so on without end.
        if (next <= range.cpMin)
            throw platform::PlatformError(platform::Failure::General, kPageHoldsNoLine);
        range.cpMin = next;
        printer.NewPage();
        printer.Print(" ");
        range.hdc = range.hdcTarget = printer.hdc();
    }
    job.end();
}

}  // namespace kestrelle::printing
