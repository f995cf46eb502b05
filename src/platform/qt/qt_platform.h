// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include "platform/platform.h"
#include "platform/qt/help_viewer.h"
#include "platform/qt/qt_file_watch.h"
#include "platform/qt/qt_lock_signals.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/secret_clipboard.h"
#include "services/random_generator.h"
#include "services/system_clock.h"

namespace kestrelle::platform::qt {

// The windowing services over Qt Widgets. Needs a QApplication for as long as it lives.
class QtPlatform final : public Platform {
public:
    std::unique_ptr<MainWindow> loadMainWindow(const MainWindowSpec& design) override;
    // A child of the main window needs the main window, in whose document area it lives.
    std::unique_ptr<Window> loadWindow(const FormSpec& design) override;

    Answer msgBox(std::string_view text, MessageStyle style, std::string_view title) override;
    std::size_t askChoice(const ChoiceQuestion& question) override;
    UnsavedAnswer askWhichToSave(const UnsavedQuestion& question) override;
    void showOpen(CommonDialog& dialog) override;
    void showSave(CommonDialog& dialog) override;
    std::optional<TypedPassphrase> askPassphrase(const PassphraseQuestion& question) override;
    void runBusy(const std::string& text, const std::function<void()>& work) override;
    void runWithProgress(const std::string& text,
                         const std::function<void(WorkProgress&)>& work) override;
    ProgramWaitEnd waitForProgram(const ProgramWait& wait,
                                  const std::function<bool()>& progressed) override;
    std::optional<long> askNumber(const NumberQuestion& question) override;
    std::optional<FontSpec> askFont(const FontSpec& current) override;
    void showHelp(const std::string& helpFile) override;

    QtPrinter& printer() override;
    void showPrinter(CommonDialog& dialog) override;
    void showPrintPreview(const std::function<void()>& printPages) override;

    std::string clipboardText() override;
    void setSecretClipboardText(const std::string& text) override { secretClipboard_.put(text); }
    void clearSecretClipboardText() override { secretClipboard_.clear(); }
    void setClipboardText(const std::string& text) override;

    TwipSize screenSize() const override;
    std::string programFolder() const override;
    void changeFolder(const std::string& path) override;
    std::string documentsFolder() const override;
    QtSettings& settings() override;
    // Read from the environment at each call: Qt 6.4 has no location for it.
    std::string stateFolder() const override;
    std::unique_ptr<Timer> makeTimer(std::function<void()> timeout) override;
    std::unique_ptr<Wakeup> makeWakeup(std::function<void()> woken) override;
    std::unique_ptr<EndSignals> watchEndSignals(std::function<void(EndSignal)> raised) override;

    services::Clock& clock() override { return clock_; }
    services::RandomNumbers& random() override { return random_; }
    std::unique_ptr<FileWatch> watchFile(const std::string& path,
                                         std::function<void()> changed) override {
        return std::make_unique<QtFileWatch>(path, std::move(changed));
    }
    std::unique_ptr<LockSignals> watchLockSignals(std::function<void(LockSignal)> raised) override {
        return std::make_unique<QtLockSignals>(lockBuses_, clock_, std::move(raised));
    }
    // The watches made from now on listen on these buses.
    void listenForLockSignalsOn(LockSignalBuses buses) { lockBuses_ = std::move(buses); }

    void endProgram() override;

private:
    QWidget* dialogParent() const;

    services::SystemClock clock_;
    services::RandomGenerator random_;
    QPointer<QMainWindow> mainWindow_;
    QPointer<QMdiArea> documentArea_;
    QList<QKeySequence> menuShortcuts_;
    std::unique_ptr<QtPrinter> printer_;     // made when first asked for
    std::unique_ptr<QObject> programEnded_;  // swallows every event once the program has ended
    // Made when first asked for; one viewer serves every help command.
    std::unique_ptr<HelpViewer> helpViewer_;
    QString lastFileFolder_;                // of the file last chosen in a file dialog
    std::unique_ptr<QtSettings> settings_;  // read when first asked for
    SecretClipboard secretClipboard_;
    LockSignalBuses lockBuses_;
};

}  // namespace kestrelle::platform::qt
