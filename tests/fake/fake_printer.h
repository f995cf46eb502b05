// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <vector>

#include "fake/journal.h"
#include "platform/platform_error.h"
#include "platform/printer.h"

namespace kestrelle::fake {

// The current printer: paper and offsets as scripted, every call journaled in order
// ("printer Print \" \"", "printer GetDeviceCaps 112", "printer KillDoc"). Nothing is printed:
// the text that each page took is kept instead.
class FakePrinter : public platform::Printer {
public:
    explicit FakePrinter(Journal& journal) : journal_(journal) {}

    void Print(const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    platform::DeviceContext hdc() const override;
    double Width() const override;
    double Height() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    int GetDeviceCaps(platform::DeviceCap cap) const override;
    double ScaleX(double pixels) const override;
    double ScaleY(double pixels) const override;
    void setTargetDevice(platform::RichTextBox& control, int lineWidth) override;
    // Journaled as "FormatRange draw RTFPrint.RichTextBox1 hdc 1 1 rc 1440 1440 10800 14400
    // rcPage 0 0 12240 15840 chrg 0 -1". A page takes `charactersPerPage` characters, none
    // when rc is empty. Drawing with the device of a page that has ended is a fault of the
    // caller: std::logic_error.
    long FormatRange(platform::RichTextBox& control, platform::Formatting formatting,
                     const platform::FormatRangeRecord& range) override;
    void ReleaseFormatting(platform::RichTextBox& control) override;

    // The script: Letter paper on a 600-dots-per-inch printer, printing from the paper's edge.
    double paperWidth = 12240;
    double paperHeight = 15840;
    double dotsPerInch = 600;
    int offsetXPixels = 0;
    int offsetYPixels = 0;
    long charactersPerPage = 1000;
    std::string deviceName = "Default Printer";  // what Print Setup chose
    // The named member ("Print", "GetDeviceCaps", "setTargetDevice"...) throws PlatformError
    // with this code, as a printer service that fails.
    void failCall(const std::string& member, platform::Failure failure);

    // What the program did.
    bool jobOpen() const { return jobOpen_; }
    int targetLineWidth() const { return targetLineWidth_; }  // 0 until setTargetDevice
    // The text drawn on each page of the last job that EndDoc handed to the printer.
    const std::vector<std::string>& printedPages() const { return printedPages_; }

private:
    void call(const std::string& member, const std::string& arguments = "") const;

    Journal& journal_;
    std::map<std::string, platform::Failure> failures_;
    bool jobOpen_ = false;
    int targetLineWidth_ = 0;
    std::vector<std::string> jobPages_;  // the open job's pages, the current one last
    std::vector<std::string> printedPages_;
};

}  // namespace kestrelle::fake
