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
constexpr const char* kPrintTitle = "Print";
constexpr const char* kPrintDecryptedQuestion =
    "Print the decrypted text?  The printer's spool will hold it unencrypted.";

// The print system writes the job to its spool on disk in the clear, where no later wipe
// reaches it: an encrypted document is printed only when the user says so. (A preview keeps
// its pages in this process's memory only.)
bool printingAgreed(platform::Platform& platform, bool documentEncrypted) {
    return !documentEncrypted ||
           platform.msgBox(kPrintDecryptedQuestion, platform::MessageStyle::QuestionYesNoDefaultNo,
                           kPrintTitle) == platform::Answer::Yes;
}

}  // namespace

void frmMain::mnuFilePrintSetup_Click() {
    cdbPrint.Flags = platform::DialogFlags{platform::DialogFlag::PrintSetup};
    platform_.showPrinter(cdbPrint);
}

// The pointer and the status text come back before the failure is told, so that the message
// is not read under an hourglass and a status that says the printing goes on.
void frmMain::mnuFilePrint_Click() {
    if (!printingAgreed(platform_, doc().encrypted)) return;
    window_->setMousePointer(platform::MousePointer::Hourglass);
    window_->setStatusText(kPrintingText);
    window_->refreshStatusBar();
    const std::string failure = printPages();
    window_->setMousePointer(platform::MousePointer::Default);
    window_->setStatusText(dialogs::kReadyText);
    window_->refreshStatusBar();
    showPrintFailure(failure);
}

// The pages as Print would print them, on the current printer's paper.
void frmMain::mnuFilePrintPreview_Click() {
    std::string failure;
    platform_.showPrintPreview([this, &failure] { failure = printPages(); });
    showPrintFailure(failure);
}

// Prints the document inside one-inch margins; gives why it could not, or "".
std::string frmMain::printPages() {
    try {
        printing::PrintDocument(platform_.printer(), document_.RichTextBox1(), kPrintMargin,
                                kPrintMargin, kPrintMargin, kPrintMargin);
    } catch (const platform::PlatformError& error) {
        return error.what();
    }
    return {};
}

void frmMain::showPrintFailure(const std::string& failure) {
    if (failure.empty()) return;
    platform_.msgBox(kPrintFailure + failure, platform::MessageStyle::Critical,
                     dialogs::kFailureTitle);
}

}  // namespace kestrelle::editor
