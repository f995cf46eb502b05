#pragma once

#include <QPrinter>

#include "platform/printer.h"

namespace kestrelle::platform::qt {

// The current printer: the system's default printer, or a default page when there is none
// (no printing system installed), so that its geometry is always there to read.
// A job is only marked as begun by Print: the painter that would print its pages starts with
// the first drawing, so a job abandoned before it reaches no printer.
class QtPrinter final : public Printer {
public:
    QtPrinter();

    void Print(const std::string& text) override;
    void KillDoc() override;

    double Width() const override;
    double Height() const override;
    int GetDeviceCaps(DeviceCap cap) const override;
    double ScaleX(double pixels) const override;
    double ScaleY(double pixels) const override;

    void setTargetDevice(RichTextBox& control, int lineWidth) override;

private:
    QPrinter printer_{QPrinter::HighResolution};
    bool jobBegun_ = false;
};

}  // namespace kestrelle::platform::qt
