// SPDX-License-Identifier: MIT
#include "printing/print_job.h"

#include "platform/platform_error.h"

namespace kestrelle::printing {

// Carries a print job from its opening line to its end, the destructor clearing up what remains.
// Killing the job and releasing the layout are tracked apart, so after abandon the destructor
// still releases a layout.
PrintJob::PrintJob(platform::Printer& printer) : printer_(printer) {
    printer_.Print(" ");
}

// A failure of the clearing up gives way to the failure that brought us here.
PrintJob::~PrintJob() {
    try {
        if (open_) printer_.KillDoc();
    } catch (const platform::PlatformError&) {
    }
    // A try of its own, so that a PlatformError from KillDoc does not skip the release.
    try {
        if (formatted_ != nullptr) printer_.ReleaseFormatting(*formatted_);
    } catch (const platform::PlatformError&) {
    }
}

long PrintJob::drawPage(platform::RichTextBox& control, const platform::FormatRangeRecord& range) {
    // Noted before the call, so that the layout is released even if FormatRange throws.
    formatted_ = &control;
    return printer_.FormatRange(control, platform::Formatting::Draw, range);
}

void PrintJob::end() {
    printer_.EndDoc();
    open_ = false;
    if (formatted_ != nullptr) {
        platform::RichTextBox& control = *formatted_;
        // Cleared first, so that the destructor does not repeat a release that threw.
        formatted_ = nullptr;
        printer_.ReleaseFormatting(control);
    }
}

void PrintJob::abandon() {
    open_ = false;
    printer_.KillDoc();
}

}  // namespace kestrelle::printing
