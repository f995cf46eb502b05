#include "fake/fake_printer.h"

#include <sstream>

#include "fake/fake_rich_text_box.h"
#include "platform/platform_error.h"

namespace kestrelle::fake {

namespace {
constexpr double kTwipsPerInch = 1440;
}

void FakePrinter::call(const std::string& member, const std::string& arguments) const {
    journal_.push_back("printer " + member + (arguments.empty() ? "" : " " + arguments));
    const auto failure = failures_.find(member);
    if (failure != failures_.end()) {
        throw platform::PlatformError(failure->second, "the printer failed in " + member);
    }
}

void FakePrinter::failCall(const std::string& member, int code) {
    failures_[member] = code;
}

void FakePrinter::Print(const std::string& text) {
    call("Print", '"' + text + '"');
    jobOpen_ = true;
}

void FakePrinter::KillDoc() {
    call("KillDoc");
    jobOpen_ = false;
}

double FakePrinter::Width() const {
    call("Width");
    return paperWidth;
}

double FakePrinter::Height() const {
    call("Height");
    return paperHeight;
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
    const auto* box = dynamic_cast<FakeRichTextBox*>(&control);
    call("setTargetDevice",
         (box != nullptr ? box->path() : std::string("?")) + " " + std::to_string(lineWidth));
    targetLineWidth_ = lineWidth;
}

}  // namespace kestrelle::fake
