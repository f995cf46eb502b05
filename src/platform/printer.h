#pragma once

#include <string>

namespace kestrelle::platform {

class RichTextBox;

// Which physical offset GetDeviceCaps is asked for.
enum class DeviceCap { PhysicalOffsetX = 112, PhysicalOffsetY = 113 };

// The current printer. Its scale is twips (1440 to the inch). A job begins with the first
// output and ends with EndDoc, or is abandoned with KillDoc; a job that is abandoned before
// anything was drawn reaches no printer. A failing call throws PlatformError.
class Printer {
public:
    virtual ~Printer() = default;

    // Prints one line of text at the current position; the first output begins a job.
    virtual void Print(const std::string& text) = 0;
    virtual void KillDoc() = 0;

    // The paper's size in twips.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // The distance from the paper's edge to the printable area, in device pixels.
    virtual int GetDeviceCaps(DeviceCap cap) const = 0;
    // Device pixels to twips, across and down.
    virtual double ScaleX(double pixels) const = 0;
    virtual double ScaleY(double pixels) const = 0;

    // Makes the control lay out its text for this printer, wrapping its lines at lineWidth
    // twips whatever the control's own width; kept for the rest of the run.
    virtual void setTargetDevice(RichTextBox& control, int lineWidth) = 0;
};

}  // namespace kestrelle::platform
