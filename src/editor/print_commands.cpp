// SPDX-License-Identifier: MIT
#include "dialogs/failure_title.h"
#include "dialogs/ready_text.h"
#include "editor/frmMain.h"
#include "platform/message_box.h"
#include "printing/PrintSupport.h"

namespace kestrelle::editor {

namespace {

constexpr std::int32_t kPrintMargin = 1440;  // one inch on every side
constexpr const char* kPrintingText = "Printing Current Document";
constexpr const char* kPrintFailure = "The document could not be printed.  ";

}  // namespace

void frmMain::mnuFilePrintSetup_Click() {
    cdbPrint.Flags = platform::DialogFlags{platform::DialogFlag::PrintSetup};
    platform_.showPrinter(cdbPrint);
}

// The pointer and the status text come back before the failure is told, so that the message
// is not read under an hourglass and a status that says the printing goes on.
void frmMain::mnuFilePrint_Click() {
    window_->setMousePointer(platform::MousePointer::Hourglass);
    window_->setStatusText(kPrintingText);
    window_->refreshStatusBar();
    std::string failure;
    try {
        printing::PrintDocument(platform_.printer(), document_.RichTextBox1(), kPrintMargin,
                                kPrintMargin, kPrintMargin, kPrintMargin);
    } catch (const platform::PlatformError& error) {
        failure = error.what();
    }
    window_->setMousePointer(platform::MousePointer::Default);
    window_->setStatusText(dialogs::kReadyText);
    window_->refreshStatusBar();
    if (!failure.empty()) {
        platform_.msgBox(kPrintFailure + failure, platform::MessageStyle::Critical,
                         dialogs::kFailureTitle);
    }
}

}  // namespace kestrelle::editor
