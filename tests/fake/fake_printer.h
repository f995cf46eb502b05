#pragma once

#include <map>
#include <string>

#include "fake/journal.h"
#include "platform/printer.h"

namespace kestrelle::fake {

// The current printer: paper and offsets as scripted, every call journaled in order
// ("printer Print \" \"", "printer GetDeviceCaps 112", "printer KillDoc"). Nothing is printed.
class FakePrinter : public platform::Printer {
public:
    explicit FakePrinter(Journal& journal) : journal_(journal) {}

    void Print(const std::string& text) override;
    void KillDoc() override;
    double Width() const override;
    double Height() const override;
    int GetDeviceCaps(platform::DeviceCap cap) const override;
    double ScaleX(double pixels) const override;
    double ScaleY(double pixels) const override;
    void setTargetDevice(platform::RichTextBox& control, int lineWidth) override;

    // The script: Letter paper on a 600-dots-per-inch printer, printing from the paper's edge.
    double paperWidth = 12240;
    double paperHeight = 15840;
    double dotsPerInch = 600;
    int offsetXPixels = 0;
    int offsetYPixels = 0;
    // The named member ("Print", "GetDeviceCaps", "setTargetDevice"...) throws PlatformError
    // with this code, as a printer service that fails.
    void failCall(const std::string& member, int code);

    // What the program did.
    bool jobOpen() const { return jobOpen_; }
    int targetLineWidth() const { return targetLineWidth_; }  // 0 until setTargetDevice

private:
    void call(const std::string& member, const std::string& arguments = "") const;

    Journal& journal_;
    std::map<std::string, int> failures_;
    bool jobOpen_ = false;
    int targetLineWidth_ = 0;
};

}  // namespace kestrelle::fake
