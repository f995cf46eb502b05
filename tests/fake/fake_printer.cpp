// SPDX-License-Identifier: MIT
#include "fake/fake_printer.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "fake/characters.h"
#include "fake/fake_rich_text_box.h"
#include "platform/platform_error.h"

namespace kestrelle::fake {

namespace {

// Dividing this by the dots per inch gives the twips in one pixel: at the default 600 that is 1440
// / 600 = 2.4, so ScaleX(100) returns 240.
constexpr double kTwipsPerInch = 1440;

std::string pathOf(const platform::RichTextBox& control) {
    const auto* box = dynamic_cast<const FakeRichTextBox*>(&control);
    return box != nullptr ? box->path() : std::string("?");
}

std::string edges(const platform::TwipEdges& rect) {
    return std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
           std::to_string(rect.right) + " " + std::to_string(rect.bottom);
}

}  // namespace

// The journal line is added before the scripted failure is looked up, so a call that throws is
// still journaled. The members call this before touching the job, so a failing EndDoc, for
// example, leaves the job open with its pages.
void FakePrinter::call(const std::string& member, const std::string& arguments) const {
    journal_.push_back("printer " + member + (arguments.empty() ? "" : " " + arguments));
    const auto failure = failures_.find(member);
    if (failure != failures_.end()) {
        throw platform::PlatformError(failure->second, "the printer failed in " + member);
    }
}

// The failure stays in force for later calls of the member, because nothing removes it. The name
// must be spelled exactly as the member passes it to call().
void FakePrinter::failCall(const std::string& member, platform::Failure failure) {
    failures_[member] = failure;
}

void FakePrinter::Print(const std::string& text) {
    call("Print", '"' + text + '"');
    // The first output opens a job with one empty page. The text itself goes to the journal only;
    // pages collect what FormatRange draws.
    if (!jobOpen_) jobPages_.assign(1, "");
    jobOpen_ = true;
}

void FakePrinter::NewPage() {
    call("NewPage");
    // With no job open, the job starts with one page and gets another below, so it then holds two.
    if (!jobOpen_) jobPages_.assign(1, "");
    jobOpen_ = true;
    jobPages_.emplace_back();
}

void FakePrinter::EndDoc() {
    call("EndDoc");
    printedPages_ = jobPages_;
    jobPages_.clear();
    jobOpen_ = false;
}

void FakePrinter::KillDoc() {
    call("KillDoc");
    // printedPages_ is left alone, so the last finished job can still be read after a later one is
    // killed.
    jobPages_.clear();
    jobOpen_ = false;
}

platform::DeviceContext FakePrinter::hdc() const {
    call("hdc");
    // The handle is the number of pages so far, 0 with no job. It changes with NewPage, which is
    // how FormatRange recognises a handle kept from an earlier page.
    return static_cast<platform::DeviceContext>(jobPages_.size());
}

double FakePrinter::Width() const {
    call("Width");
    return paperWidth;
}

double FakePrinter::Height() const {
    call("Height");
    return paperHeight;
}

// The paper less the unprintable strips, as wide on the far side as the offset on the near one.
double FakePrinter::ScaleWidth() const {
    call("ScaleWidth");
    // With offsetXPixels at 150 and 600 dots per inch, 2 * 150 * 2.4 = 720 twips go, which leaves
    // 12240 - 720 = 11520.
    return paperWidth - 2 * offsetXPixels * kTwipsPerInch / dotsPerInch;
}

double FakePrinter::ScaleHeight() const {
    call("ScaleHeight");
    return paperHeight - 2 * offsetYPixels * kTwipsPerInch / dotsPerInch;
}

int FakePrinter::GetDeviceCaps(platform::DeviceCap cap) const {
    call("GetDeviceCaps", std::to_string(static_cast<int>(cap)));
    return cap == platform::DeviceCap::PhysicalOffsetX ? offsetXPixels : offsetYPixels;
}

double FakePrinter::ScaleX(double pixels) const {
    std::ostringstream arguments;
    arguments << pixels;
    call("ScaleX", arguments.str());
    return pixels * kTwipsPerInch / dotsPerInch;
}

double FakePrinter::ScaleY(double pixels) const {
    std::ostringstream arguments;
    arguments << pixels;
    call("ScaleY", arguments.str());
    return pixels * kTwipsPerInch / dotsPerInch;
}

void FakePrinter::setTargetDevice(platform::RichTextBox& control, int lineWidth) {
    call("setTargetDevice", pathOf(control) + " " + std::to_string(lineWidth));
    targetLineWidth_ = lineWidth;
}

long FakePrinter::FormatRange(platform::RichTextBox& control, platform::Formatting formatting,
                              const platform::FormatRangeRecord& range) {
    const bool draw = formatting == platform::Formatting::Draw;
    call("FormatRange", std::string(draw ? "draw " : "measure ") + pathOf(control) + " hdc " +
                            std::to_string(static_cast<int>(range.hdc)) + " " +
                            std::to_string(static_cast<int>(range.hdcTarget)) + " rc " +
                            edges(range.rc) + " rcPage " + edges(range.rcPage) + " chrg " +
                            std::to_string(range.cpMin) + " " + std::to_string(range.cpMax));
    const platform::DeviceContext page = static_cast<platform::DeviceContext>(jobPages_.size());
    // Only drawing is checked; measuring works without a job and with any handle.
    if (draw && (!jobOpen_ || range.hdc != page || range.hdcTarget != page)) {
        throw std::logic_error("drawn with the device of a page that has ended");
    }
    const services::SecretText text = control.Text();
    const long length = characterCount(text);
    // A negative cpMax means up to the end of the text.
    const long end = range.cpMax < 0 ? length : std::min(range.cpMax, length);
    const bool holdsALine = range.rc.right > range.rc.left && range.rc.bottom > range.rc.top;
    const long first = std::min(range.cpMin, end);
    // For 2500 characters at 1000 a page, successive calls return 1000, 2000 and 2500. An empty
    // rectangle returns its own start, so a caller that loops until the end makes no progress with
    // one.
    const long next = holdsALine ? std::min(first + charactersPerPage, end) : first;
    if (draw) {
        // Positions are in characters while the string is cut in bytes, so both ends are converted
        // first.
        const std::size_t from = byteOffset(text, first);
        jobPages_.back() += text.substr(from, byteOffset(text, next) - from);
    }
    return next;
}

void FakePrinter::ReleaseFormatting(platform::RichTextBox& control) {
    call("ReleaseFormatting", pathOf(control));
}

}  // namespace kestrelle::fake
