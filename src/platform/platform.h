// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/common_dialog.h"
#include "platform/end_signals.h"
#include "platform/file_watch.h"
#include "platform/form_spec.h"
#include "platform/geometry.h"
#include "platform/lock_signals.h"
#include "platform/main_window.h"
#include "platform/message_box.h"
#include "platform/number_question.h"
#include "platform/passphrase_question.h"
#include "platform/printer.h"
#include "platform/program_wait.h"
#include "platform/settings.h"
#include "platform/timer.h"
#include "platform/unsaved_question.h"
#include "platform/wakeup.h"
#include "platform/window.h"
#include "platform/work_progress.h"
#include "services/clock.h"

namespace kestrelle::platform {

// The windowing services the program stands on. Every call happens on the interface
// thread and completes before it returns; a failing call throws PlatformError.
class Platform {
public:
    virtual ~Platform() = default;

    // Creates the main window, not yet shown. There is one per run.
    virtual std::unique_ptr<MainWindow> loadMainWindow(const MainWindowSpec& design) = 0;
    // Creates a window, not yet shown: a child of the main window, or one of its own on the
    // desktop as its design says. The design's handlers are called for as long as the
    // returned window lives.
    virtual std::unique_ptr<Window> loadWindow(const FormSpec& design) = 0;

    // Modal; returns the answer.
    virtual Answer msgBox(std::string_view text, MessageStyle style, std::string_view title) = 0;
    // Modal; returns the place of the button chosen.
    virtual std::size_t askChoice(const ChoiceQuestion& question) = 0;
    // Modal: the documents with unsaved changes listed, each with its check box.
    virtual UnsavedAnswer askWhichToSave(const UnsavedQuestion& question) = 0;

    // Modal file dialogs. After OK, dialog.FileName holds the chosen path. After a cancel
    // they throw PlatformError(Failure::Cancelled) when dialog.CancelError is set and otherwise
    // return with FileName unchanged.
    virtual void showOpen(CommonDialog& dialog) = 0;
    virtual void showSave(CommonDialog& dialog) = 0;

    // The modal passphrase window; none when the user cancelled it. The boxes hide what is
    // typed and take any length.
    virtual std::optional<TypedPassphrase> askPassphrase(const PassphraseQuestion& question) = 0;
    // Runs `work` away from the interface thread, which keeps painting, while a modal busy
    // window shows `text` and the pointer is an hourglass; returns when the work is done, and
    // throws what it threw. The work must not call the platform.
    virtual void runBusy(const std::string& text, const std::function<void()>& work) = 0;
    // The same for a work that is often short: the program's windows go on taking the user's
    // input, and only once the work has lasted half a second does the modal window show `text`
    // and how far the work has told it is (the pointer an hourglass from then on).
    virtual void runWithProgress(const std::string& text,
                                 const std::function<void(WorkProgress&)>& work) = 0;
    // Waits for another program on the interface thread, which keeps painting: calls
    // `progressed` each time one of the descriptors is ready, until it returns true, the time
    // limit passes or the user presses the window's Cancel; throws what `progressed` threw.
    // The program's windows take no input meanwhile. `progressed` must not call the platform.
    virtual ProgramWaitEnd waitForProgram(const ProgramWait& wait,
                                          const std::function<bool()>& progressed) = 0;
    // The modal number window; none when the user cancelled it.
    virtual std::optional<long> askNumber(const NumberQuestion& question) = 0;
    // The desktop's font window, opened on `current`: the face and size chosen, or none when
    // the user cancelled.
    virtual std::optional<FontSpec> askFont(const FontSpec& current) = 0;

    // Opens the help viewer on a help file at its contents and returns at once. A relative
    // name is looked for in the current folder, then where the program's data is installed.
    // A file that cannot be read is the viewer's to report: this never throws for it.
    virtual void showHelp(const std::string& helpFile) = 0;

    // The current printer.
    virtual Printer& printer() = 0;
    // The modal printer dialog (with DialogFlag::PrintSetup: its setup form). The printer chosen
    // in it, or a PDF file where the platform offers one, becomes the current printer for the
    // jobs that follow; a cancel changes nothing and returns normally.
    virtual void showPrinter(CommonDialog& dialog) = 0;
    // Shows the pages that `printPages` prints on the current printer, as they will come out of
    // it, without printing them; returns when the user closes the preview.
    virtual void showPrintPreview(const std::function<void()>& printPages) = 0;

    virtual std::string clipboardText() = 0;  // "" when the clipboard holds no text
    virtual void setClipboardText(const std::string& text) = 0;
    // The same, marked for clipboard managers to neither keep nor show it
    // (x-kde-passwordManagerHint "secret", as password managers mark a copied password).
    virtual void setSecretClipboardText(const std::string& text) = 0;
    // Empties the clipboard if it still holds the text last put there as secret, and the
    // desktop's selection if it holds a secret document's; leaves alone what a later copy, here
    // or in another program, put there.
    virtual void clearSecretClipboardText() = 0;

    virtual TwipSize screenSize() const = 0;

    virtual std::string programFolder() const = 0;
    virtual void changeFolder(const std::string& path) = 0;
    // Where the user keeps documents: where a new document is proposed to be saved.
    virtual std::string documentsFolder() const = 0;
    virtual Settings& settings() = 0;
    // Where the program keeps what must outlive a run but is no document of the user's:
    // $XDG_STATE_HOME/kestrelle, by default ~/.local/state/kestrelle. It may not exist yet.
    virtual std::string stateFolder() const = 0;

    // A stopped timer that calls `timeout` each time it runs out.
    virtual std::unique_ptr<Timer> makeTimer(std::function<void()> timeout) = 0;
    // A way for another thread to have `woken` run on the interface thread.
    virtual std::unique_ptr<Wakeup> makeWakeup(std::function<void()> woken) = 0;

    virtual services::Clock& clock() = 0;
    virtual services::RandomNumbers& random() = 0;

    // Starts watching for the user being away: `raised` is called with each lock signal, on the
    // interface thread, for as long as the returned watch lives.
    virtual std::unique_ptr<LockSignals> watchLockSignals(
        std::function<void(LockSignal)> raised) = 0;

    // Takes the end signals for as long as the returned watch lives: `raised` is called with
    // each, on the interface thread, instead of the program ending at once.
    virtual std::unique_ptr<EndSignals> watchEndSignals(std::function<void(EndSignal)> raised) = 0;

    // Watches the file for what another program does to it: `changed` is called on the interface
    // thread after it was written, replaced or removed (and sometimes for a change beside it in
    // its folder: the caller compares), for as long as the returned watch lives.
    virtual std::unique_ptr<FileWatch> watchFile(const std::string& path,
                                                 std::function<void()> changed) = 0;

    // Ends the program at once; no further handler runs.
    virtual void endProgram() = 0;
};

}  // namespace kestrelle::platform
