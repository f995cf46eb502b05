// SPDX-License-Identifier: MIT
#pragma once

#include <QPainter>
#include <QPrinter>
#include <QRect>
#include <QString>
#include <memory>

#include "platform/printer.h"
#include "platform/qt/page_formatter.h"

namespace kestrelle::platform::qt {

// The current printer: the system's default printer, or a default page when there is none
// (no printing system installed), so that its geometry is always there to read.
// A job is only marked as begun by Print: the painter that prints its pages starts with the
// first drawing, so a job abandoned before it reaches no printer. The painter's origin is the
// corner of the printable area, as the page formatting's rectangles are measured.
class QtPrinter final : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    void Print(const std::string& text) override;
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    DeviceContext hdc() const override;

    double Width() const override;
    double Height() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    int GetDeviceCaps(DeviceCap cap) const override;
    double ScaleX(double pixels) const override;
    double ScaleY(double pixels) const override;

    void setTargetDevice(RichTextBox& control, int lineWidth) override;
    long FormatRange(RichTextBox& control, Formatting formatting,
                     const FormatRangeRecord& range) override;
    void ReleaseFormatting(RichTextBox& control) override;

    // The printer that Print Setup chooses and the jobs print on. Not to be changed while a
    // job is under way.
    QPrinter& device() { return printer_; }

    // While it lives, jobs draw for a print preview, which has lent the printer an engine of its
    // own: they need no printer or file, and an abandoned one removes no file.
    class Previewing {
    public:
        explicit Previewing(QtPrinter& printer) : printer_(printer) { printer_.previewing_ = true; }
        ~Previewing() { printer_.previewing_ = false; }
        Previewing(const Previewing&) = delete;
        Previewing& operator=(const Previewing&) = delete;

    private:
        QtPrinter& printer_;
    };

private:
    QRect printableArea() const;  // in device pixels, from the paper's corner
    QRectF toDevice(const TwipEdges& rect) const;
    QPainter& pagePainter();
    QString whyNoJob() const;
    void finishJob();

    QPrinter printer_{QPrinter::HighResolution};
    bool jobBegun_ = false;
    bool previewing_ = false;
    int page_ = 0;  // the job's current page, from 1
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<PageFormatter> formatting_;
};

}  // namespace kestrelle::platform::qt
