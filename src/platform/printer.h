// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace kestrelle::platform {

class RichTextBox;

// Which physical offset GetDeviceCaps is asked for.
enum class DeviceCap { PhysicalOffsetX = 112, PhysicalOffsetY = 113 };

// The device that a job's current page is drawn on. Each new page has a new one, so it is read
// again after NewPage.
enum class DeviceContext : std::int32_t { None = 0 };

// A rectangle by its edges, in whole twips.
struct TwipEdges {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const TwipEdges&) const = default;
};

// To the end of the text, as a character range's end.
inline constexpr long kToEndOfText = -1;

// What the control's page formatting is asked to do with one page: the record of
// EM_FORMATRANGE. `rc` is measured from the corner of the printable area.
struct FormatRangeRecord {
    DeviceContext hdc = DeviceContext::None;        // the device drawn on
    DeviceContext hdcTarget = DeviceContext::None;  // the device measured for
    TwipEdges rc;                                   // where this page's text goes
    TwipEdges rcPage;                               // the whole printable area
    long cpMin = 0;                                 // the first character, as Text() counts
    long cpMax = kToEndOfText;
};

// Whether the page formatting draws the lines that fit or only measures them.
enum class Formatting { MeasureOnly, Draw };

// The current printer. Its scale is twips (1440 to the inch). A job begins with the first
// output and ends with EndDoc, or is abandoned with KillDoc; a job that is abandoned before
// anything was drawn reaches no printer. A failing call throws PlatformError.
class Printer {
public:
    virtual ~Printer() = default;

    // Prints one line of text at the current position; the first output begins a job.
    virtual void Print(const std::string& text) = 0;
    // Ends the page and starts the next one of the job.
    virtual void NewPage() = 0;
    // Ends the job and hands its pages to the printer.
    virtual void EndDoc() = 0;
    // Abandons the job, so that nothing of it is printed.
    virtual void KillDoc() = 0;
    // The device of the job's current page.
    virtual DeviceContext hdc() const = 0;

    // The paper's size in twips.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // The printable area's size in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The distance from the paper's edge to the printable area, in device pixels.
    virtual int GetDeviceCaps(DeviceCap cap) const = 0;
    // Device pixels to twips, across and down.
    virtual double ScaleX(double pixels) const = 0;
    virtual double ScaleY(double pixels) const = 0;

    // Tells the control the printer's line width, lineWidth twips, where it breaks lines in
    // WrapMode::PrinterWidth whatever its own width; kept for the rest of the run.
    virtual void setTargetDevice(RichTextBox& control, int lineWidth) = 0;

    // The control's page formatting (EM_FORMATRANGE): lays out the control's text from
    // range.cpMin in whole lines that fit inside range.rc, draws them on the page of range.hdc
    // when asked to, and gives the position of the first character that did not fit (Text()'s
    // length once everything fitted). A page that holds no line gives range.cpMin. The layout
    // is kept from one call to the next until ReleaseFormatting.
    virtual long FormatRange(RichTextBox& control, Formatting formatting,
                             const FormatRangeRecord& range) = 0;
    // Drops what the page formatting kept for the control (EM_FORMATRANGE with 0 and 0).
    virtual void ReleaseFormatting(RichTextBox& control) = 0;
};

}  // namespace kestrelle::platform
