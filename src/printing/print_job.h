// SPDX-License-Identifier: MIT
#pragma once

#include "platform/printer.h"
#include "platform/rich_text_box.h"

namespace kestrelle::printing {

// One job on the printer, begun by the blank line that starts it. Left in any way other than
// end() or abandon() (a failure thrown through it), it is abandoned and the page formatting
// that it used is released, so that a failure leaves neither a job half begun nor the
// formatting's layout behind.
class PrintJob {
public:
    explicit PrintJob(platform::Printer& printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The control's page formatting, drawing on the job's current page.
    long drawPage(platform::RichTextBox& control, const platform::FormatRangeRecord& range);
    // Hands the pages to the printer, then releases the page formatting.
    void end();
    // Abandons the job: nothing of it is printed.
    void abandon();

private:
    platform::Printer& printer_;
    platform::RichTextBox* formatted_ = nullptr;  // the control whose layout is kept
    bool open_ = true;
};

}  // namespace kestrelle::printing
