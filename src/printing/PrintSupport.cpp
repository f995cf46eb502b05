#include "printing/PrintSupport.h"

#include "platform/platform_error.h"
#include "printing/whole_twips.h"

namespace kestrelle::printing {

namespace {

// Abandons the job when the steps between its start and its end fail, so that no half-begun
// job is left behind on the printer.
class AbandonedJob {
public:
    explicit AbandonedJob(platform::Printer& printer) : printer_(printer) {}
    ~AbandonedJob() {
        if (!killed_) {
            try {
                printer_.KillDoc();
            } catch (const platform::PlatformError&) {
                // The failure that brought us here is the one to report.
            }
        }
    }
    AbandonedJob(const AbandonedJob&) = delete;
    AbandonedJob& operator=(const AbandonedJob&) = delete;

    void kill() {
        killed_ = true;
        printer_.KillDoc();
    }

private:
    platform::Printer& printer_;
    bool killed_ = false;
};

}  // namespace

std::int32_t SetTargetDevice(platform::Printer& printer, platform::RichTextBox& control,
                             std::int32_t leftMargin, std::int32_t rightMargin) {
    // A blank line begins a job, which gives the printer its device.
    printer.Print(" ");
    AbandonedJob job(printer);
    const std::int32_t offsetAcross =
        wholeTwips(printer.ScaleX(printer.GetDeviceCaps(platform::DeviceCap::PhysicalOffsetX)));
    const std::int32_t rightEdge = wholeTwips(printer.Width() - static_cast<double>(rightMargin) -
                                              static_cast<double>(offsetAcross));
    const std::int32_t lineWidth =
        wholeTwips(static_cast<double>(rightEdge) -
                   (static_cast<double>(leftMargin) - static_cast<double>(offsetAcross)));
    printer.setTargetDevice(control, lineWidth);
    job.kill();
    return lineWidth;
}

}  // namespace kestrelle::printing
