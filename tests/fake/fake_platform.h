// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fake/fake_main_window.h"
#include "fake/fake_printer.h"
#include "fake/fake_settings.h"
#include "fake/fake_timer.h"
#include "fake/fake_window.h"
#include "fake/journal.h"
#include "platform/platform.h"
#include "support/scripted_services.h"

namespace kestrelle::fake {

// A message box as the user saw it; its style by the windows' code for it.
struct Message {
    std::string text;
    int style = 0;
    std::string title;
    bool operator==(const Message&) const = default;
};
void PrintTo(const Message& message, std::ostream* out);

class FakeLockSignals;
class FakeEndSignals;
class FakeWakeup;

class FakePlatform : public platform::Platform {
public:
    FakePlatform() = default;
    // The program's state folder (by default a relative name, which no test makes).
    explicit FakePlatform(std::string stateFolder) : state(std::move(stateFolder)) {}
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    std::unique_ptr<platform::MainWindow> loadMainWindow(
        const platform::MainWindowSpec& design) override;
    std::unique_ptr<platform::Window> loadWindow(const platform::FormSpec& design) override;
    platform::Answer msgBox(std::string_view text, platform::MessageStyle style,
                            std::string_view title) override;
    // Journaled as "choice <text>" and kept in messages() with the code 0; answered by a
    // button's caption from willChoose.
    std::size_t askChoice(const platform::ChoiceQuestion& question) override;
    // Journaled as "unsaved <document>, <document>…"; answered as willAnswerUnsaved says.
    platform::UnsavedAnswer askWhichToSave(const platform::UnsavedQuestion& question) override;
    void showOpen(platform::CommonDialog& dialog) override;
    void showSave(platform::CommonDialog& dialog) override;
    // Journaled as "passphrase <caption>".
    std::optional<platform::TypedPassphrase> askPassphrase(
        const platform::PassphraseQuestion& question) override;
    // Journaled as "number <caption>".
    std::optional<long> askNumber(const platform::NumberQuestion& question) override;
    // Journaled as "font <name> <points>", the font the window opened on.
    std::optional<platform::FontSpec> askFont(const platform::FontSpec& current) override;
    void showHelp(const std::string& helpFile) override;
    FakePrinter& printer() override { return printer_; }
    // Journaled as "printer setup"; the scripted printer becomes the current one.
    void showPrinter(platform::CommonDialog& dialog) override;
    // Journaled as "print preview"; the pages go to the fake printer, whose journal shows them.
    void showPrintPreview(const std::function<void()>& printPages) override;
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override {
        clipboard = text;
        clipboardSecret = false;
    }
    // Journaled as "clipboard secret" and "clipboard cleared".
    void setSecretClipboardText(const std::string& text) override;
    void clearSecretClipboardText() override;
    platform::TwipSize screenSize() const override { return screen; }
    std::string programFolder() const override { return "program-folder"; }
    std::string documentsFolder() const override { return documents; }
    FakeSettings& settings() override { return settings_; }
    std::string stateFolder() const override { return state; }
    // A timer on the scripted clock, which passTime() moves on.
    std::unique_ptr<platform::Timer> makeTimer(std::function<void()> timeout) override;
    void changeFolder(const std::string& path) override;
    // The timers' time: it moves on only as the test passes time.
    services::Clock& clock() override { return clock_; }
    test_support::ScriptedRandom& random() override { return random_; }
    // Woken from any thread, run by deliverWakeups() and passTime() on the test's own.
    std::unique_ptr<platform::Wakeup> makeWakeup(std::function<void()> woken) override;
    std::unique_ptr<platform::EndSignals> watchEndSignals(
        std::function<void(platform::EndSignal)> raised) override;
    std::unique_ptr<platform::LockSignals> watchLockSignals(
        std::function<void(platform::LockSignal)> raised) override;
    std::unique_ptr<platform::FileWatch> watchFile(const std::string& path,
                                                   std::function<void()> changed) override;
    void endProgram() override;
    // Another program did something to the file: every watch of it is told, as the real one
    // would be once the event loop runs.
    void fileChangedOnDisk(const std::string& path);

    // The script.
    void willChooseFile(std::string path) { fileAnswers_.push_back({{std::move(path)}}); }
    // Several at once, in a dialog that takes several.
    void willChooseFiles(std::vector<std::string> paths) {
        fileAnswers_.push_back(std::move(paths));
    }
    void willCancelFileDialog() { fileAnswers_.push_back(std::nullopt); }
    // The filter that the user selects, by place, in the next file dialog answered with a
    // file; unscripted, it stays.
    void willSelectFilter(std::size_t place) { filterAnswer_ = place; }
    // The options picked in the next file dialog's choices, by place; unscripted, they stay.
    void willPickChoices(std::vector<std::size_t> selected) {
        choiceAnswers_.push_back(std::move(selected));
    }
    // Answers to the passphrase window: what is typed into its first box and, when it has a
    // second, into that one (the same unless told otherwise); or a cancel.
    void willTypePassphrase(std::string passphrase,
                            std::optional<std::string> confirmation = std::nullopt) {
        std::string again = confirmation.value_or(passphrase);
        passphraseAnswers_.push_back(
            [typed = platform::TypedPassphrase{std::move(passphrase), std::move(again)}](
                const platform::PassphraseQuestion&) { return typed; });
    }
    void willCancelPassphrase() {
        passphraseAnswers_.push_back([](const platform::PassphraseQuestion&) {
            return std::optional<platform::TypedPassphrase>();
        });
    }
    // Journaled as "busy <text>"; the work runs at once, on the caller's thread.
    void runBusy(const std::string& text, const std::function<void()>& work) override {
        journal_.push_back("busy " + text);
        work();
    }
    // Journaled as "busy <text>" too. The work runs on a thread of its own, as on the Qt
    // platform; meanwhile the test's thread, the interface thread, does what whileWorking
    // scripted and takes the wakeups until the work is done. The last progress the work told is
    // in workProgress.
    void runWithProgress(const std::string& text,
                         const std::function<void(platform::WorkProgress&)>& work) override;
    // What happens on the interface thread while the next work with progress runs, the user's
    // doings included.
    void whileWorking(std::function<void()> happening) { whileWorking_ = std::move(happening); }
    struct Progress {
        std::uint64_t done = 0;
        std::uint64_t total = 0;
    };
    Progress workProgress;
    // Journaled as "program wait <caption>: <text>" and, once it is over, "program wait over",
    // when its window shows at once; watches the real descriptors, as the Qt platform does.
    platform::ProgramWaitEnd waitForProgram(const platform::ProgramWait& wait,
                                            const std::function<bool()>& progressed) override;
    // The next wait ends at once as though Cancel were pressed.
    void willCancelProgramWait() { cancelWait_ = true; }
    // Suggest, which fills both boxes, then OK.
    void willTakeSuggestedPassphrase();
    void willTypeNumber(long number) { numberAnswers_.push_back(number); }
    void willCancelNumber() { numberAnswers_.push_back(std::nullopt); }
    void willChooseFont(std::string name, double points) {
        fontAnswers_.push_back(platform::FontSpec{.name = std::move(name), .points = points});
    }
    void willCancelFont() { fontAnswers_.push_back(std::nullopt); }
    // Something that happens while the next message box, file dialog or passphrase window the
    // program opens waits for the user, before the window is answered.
    void meanwhile(std::function<void()> happening) { meanwhile_ = std::move(happening); }
    // Answers to Yes/No questions; an OK box needs none.
    void willAnswer(platform::Answer answer) { answers_.push_back(answer); }
    void willChoose(std::string button) { buttonAnswers_.push_back(std::move(button)); }
    // The answer to the list of unsaved documents: the boxes at these places unticked (Save
    // only), then the button.
    void willAnswerUnsaved(platform::UnsavedChoice choice, std::vector<std::size_t> unticked = {}) {
        unsavedAnswers_.push_back({choice, std::move(unticked)});
    }
    const std::vector<platform::UnsavedQuestion>& unsavedQuestions() const {
        return unsavedQuestions_;
    }
    // Answers to the printer dialog: a printer's name, or a cancel.
    void willChoosePrinter(std::string name) { printerAnswers_.push_back(std::move(name)); }
    void willCancelPrinterDialog() { printerAnswers_.push_back(std::nullopt); }
    std::string clipboard;
    // Whether the clipboard holds the text last put there as secret; another program's copy
    // (setting `clipboard` with it false) replaces it.
    bool clipboardSecret = false;
    std::string documents = "documents-folder";
    std::string state = "state-folder";
    // Time passes, on the clock and for the timers: every timer that runs out meanwhile fires,
    // in turn, and sees the clock at its own moment.
    void passTime(std::int64_t milliseconds) {
        deliverWakeups();
        timerClock_.passTime(milliseconds);
    }
    // The interface thread takes what other threads woke it for.
    void deliverWakeups();
    // The user presses a key or moves the mouse in the program's windows, now.
    void userActs();
    // The desktop raises a lock signal, which reaches the watch there is, if any.
    void raiseLockSignal(platform::LockSignal signal);
    bool watchingLockSignals() const { return lockWatch_ != nullptr; }
    // The system sends an end signal: it reaches the watch there is, if any. Without one, the
    // program would end at once; gives whether a watch took it.
    bool raiseEndSignal(platform::EndSignal signal);
    platform::TwipSize screen{28800, 16200};  // 1920 x 1080 pixels at 96 per inch

    // What the program showed.
    FakeMainWindow& mainWindow();
    bool loaded(std::string_view window) const;
    FakeWindow& window(std::string_view name);  // a loaded window; throws otherwise
    const std::vector<Message>& messages() const { return messages_; }
    const std::vector<platform::CommonDialog>& fileDialogs() const { return fileDialogs_; }
    const std::vector<platform::CommonDialog>& printerDialogs() const { return printerDialogs_; }
    const std::vector<platform::PassphraseQuestion>& passphraseQuestions() const {
        return passphraseQuestions_;
    }
    const std::vector<platform::NumberQuestion>& numberQuestions() const {
        return numberQuestions_;
    }
    const Journal& journal() const { return journal_; }
    bool ended() const { return ended_; }
    std::string currentFolder;

private:
    friend class FakeWindow;
    friend class FakeLockSignals;
    friend class FakeEndSignals;
    friend class FakeWakeup;
    Journal& journalToWrite() { return journal_; }
    void forget(const FakeWindow& window);
    void showFileDialog(platform::CommonDialog& dialog);
    void letMeanwhileHappen();

    FakeSettings settings_;
    TimerClock timerClock_;
    TimerClockTime clock_{timerClock_};
    test_support::ScriptedRandom random_;
    FakeMainWindow* mainWindow_ = nullptr;
    std::map<std::string, FakeWindow*, std::less<>> windows_;
    std::deque<std::optional<std::vector<std::string>>> fileAnswers_;
    std::deque<std::vector<std::size_t>> choiceAnswers_;
    std::deque<platform::Answer> answers_;
    // The live watches of each path; a watch removes itself as it goes.
    std::multimap<std::string, std::function<void()>*> fileWatches_;
    friend class FakeFileWatch;
    std::deque<std::string> buttonAnswers_;
    struct UnsavedScript {
        platform::UnsavedChoice choice;
        std::vector<std::size_t> unticked;
    };
    std::deque<UnsavedScript> unsavedAnswers_;
    std::vector<platform::UnsavedQuestion> unsavedQuestions_;
    using PassphraseAnswer = std::function<std::optional<platform::TypedPassphrase>(
        const platform::PassphraseQuestion&)>;
    std::deque<PassphraseAnswer> passphraseAnswers_;
    std::vector<platform::PassphraseQuestion> passphraseQuestions_;
    std::deque<std::optional<long>> numberAnswers_;
    bool cancelWait_ = false;
    std::deque<std::optional<platform::FontSpec>> fontAnswers_;
    std::vector<platform::NumberQuestion> numberQuestions_;
    std::vector<Message> messages_;
    std::vector<platform::CommonDialog> fileDialogs_;
    std::optional<std::size_t> filterAnswer_;
    std::deque<std::optional<std::string>> printerAnswers_;
    std::vector<platform::CommonDialog> printerDialogs_;
    Journal journal_;
    FakePrinter printer_{journal_};
    bool ended_ = false;
    FakeLockSignals* lockWatch_ = nullptr;
    FakeEndSignals* endWatch_ = nullptr;
    std::vector<FakeWakeup*> wakeups_;  // made and destroyed on the test's thread only
    std::function<void()> meanwhile_;
    std::function<void()> whileWorking_;
    double lastInput_ = 0;
};

}  // namespace kestrelle::fake
