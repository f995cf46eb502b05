// SPDX-License-Identifier: MIT
#include "fake/fake_platform.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/message_box.h"
#include "platform/platform_error.h"

namespace kestrelle::fake {

// Plays the user and the desktop towards the program under test. A test first queues its answers;
// each dialog call then writes to the journal, takes the front answer of the queue for its kind
// and hands it back, so answers must be scripted in the order the program asks. A dialog that
// finds its queue empty throws std::logic_error, after the journal entry is made, so the journal
// still shows what was asked. Windows belong to the caller that loads them, and only bare pointers
// are kept here for the test to look them up.
void PrintTo(const Message& message, std::ostream* out) {
    *out << '"' << message.text << "\", " << message.style << ", \"" << message.title << '"';
}

std::unique_ptr<platform::MainWindow> FakePlatform::loadMainWindow(
    const platform::MainWindowSpec& design) {
    auto window = std::make_unique<FakeMainWindow>(design, journal_);
    // The caller owns the window, so this pointer is good only while the caller keeps it. A later
    // load points it at the newer window.
    mainWindow_ = window.get();
    return window;
}

std::unique_ptr<platform::Window> FakePlatform::loadWindow(const platform::FormSpec& design) {
    // The design's name is the key in windows_, and emplace would silently keep the older entry,
    // so a second window of the same name is refused first.
    if (loaded(design.name)) throw std::logic_error(design.name + " is loaded twice");
    auto window = std::make_unique<FakeWindow>(design, *this);
    windows_.emplace(design.name, window.get());
    return window;
}

// Erases by name, after which a window of that name can be loaded again. A name that is not there
// is ignored.
void FakePlatform::forget(const FakeWindow& window) {
    windows_.erase(window.design().name);
}

FakeMainWindow& FakePlatform::mainWindow() {
    if (mainWindow_ == nullptr) throw std::logic_error("the main window is not loaded");
    return *mainWindow_;
}

bool FakePlatform::loaded(std::string_view window) const {
    return windows_.contains(window);
}

FakeWindow& FakePlatform::window(std::string_view name) {
    const auto window = windows_.find(name);
    if (window == windows_.end()) throw std::logic_error(std::string(name) + " is not loaded");
    return *window->second;
}

std::size_t FakePlatform::askChoice(const platform::ChoiceQuestion& question) {
    journal_.push_back("choice " + question.text);
    letMeanwhileHappen();
    messages_.push_back({question.text, 0, question.title});
    if (buttonAnswers_.empty()) throw std::logic_error("unscripted choice: " + question.text);
    const std::string answer = buttonAnswers_.front();
    buttonAnswers_.pop_front();
    const auto button = std::find(question.buttons.begin(), question.buttons.end(), answer);
    if (button == question.buttons.end()) throw std::logic_error("no button " + answer);
    return static_cast<std::size_t>(button - question.buttons.begin());
}

platform::UnsavedAnswer FakePlatform::askWhichToSave(const platform::UnsavedQuestion& question) {
    std::string listed;
    for (const std::string& document : question.documents) {
        listed += (listed.empty() ? "" : ", ") + document;
    }
    journal_.push_back("unsaved " + listed);
    letMeanwhileHappen();
    unsavedQuestions_.push_back(question);
    if (unsavedAnswers_.empty()) throw std::logic_error("unscripted list of unsaved documents");
    const UnsavedScript script = unsavedAnswers_.front();
    unsavedAnswers_.pop_front();
    if (script.choice != platform::UnsavedChoice::Save)
        return {.choice = script.choice, .ticked = {}};
    platform::UnsavedAnswer answer{.choice = script.choice,
                                   .ticked = std::vector<bool>(question.documents.size(), true)};
    for (const std::size_t place : script.unticked) {
        if (place >= answer.ticked.size()) throw std::logic_error("no such unsaved document");
        answer.ticked[place] = false;
    }
    return answer;
}

platform::Answer FakePlatform::msgBox(std::string_view text, platform::MessageStyle style,
                                      std::string_view title) {
    journal_.push_back("message " + std::string(text));
    letMeanwhileHappen();
    messages_.push_back({std::string(text), platform::rowOf(style).code, std::string(title)});
    if (!platform::asksQuestion(style)) return platform::Answer::Ok;
    if (answers_.empty()) throw std::logic_error("unscripted question: " + std::string(text));
    const platform::Answer answer = answers_.front();
    answers_.pop_front();
    if (answer == platform::Answer::Cancel &&
        platform::rowOf(style).buttons != platform::MessageButtons::YesNoCancel) {
        throw std::logic_error("no Cancel button on: " + std::string(text));
    }
    return answer;
}

namespace {

// A filter's description|pattern pairs.
std::size_t filterCount(const std::string& filter) {
    return filter.empty() ? 0 : (std::count(filter.begin(), filter.end(), '|') + 1) / 2;
}

}  // namespace

void FakePlatform::showFileDialog(platform::CommonDialog& dialog) {
    journal_.push_back("open " + dialog.DialogTitle);
    letMeanwhileHappen();
    fileDialogs_.push_back(dialog);
    if (fileAnswers_.empty()) {
        throw std::logic_error("unscripted file dialog: " + dialog.DialogTitle);
    }
    const std::optional<std::vector<std::string>> answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    if (answer) {
        if (answer->size() != 1 && !dialog.Flags.has(platform::DialogFlag::AllowMultiSelect)) {
            throw std::logic_error("one file only in " + dialog.DialogTitle);
        }
        dialog.FileName = answer->front();
        dialog.FileNames = *answer;
        if (filterAnswer_) {
            if (*filterAnswer_ >= filterCount(dialog.Filter)) {
                throw std::logic_error("no such filter in " + dialog.DialogTitle);
            }
            dialog.FilterIndex = *filterAnswer_;
            filterAnswer_.reset();
        }
        if (!choiceAnswers_.empty()) {
            const std::vector<std::size_t> selected = choiceAnswers_.front();
            choiceAnswers_.pop_front();
            if (selected.size() != dialog.Choices.size()) {
                throw std::logic_error("the dialog offers other choices: " + dialog.DialogTitle);
            }
            for (std::size_t place = 0; place < selected.size(); ++place) {
                if (selected[place] >= dialog.Choices[place].options.size()) {
                    throw std::logic_error("no such option in " + dialog.Choices[place].label);
                }
                dialog.Choices[place].selected = selected[place];
            }
        }
    } else if (dialog.CancelError) {
        throw platform::PlatformError(platform::Failure::Cancelled,
                                      "the file dialog was cancelled");
    }
}

void FakePlatform::showOpen(platform::CommonDialog& dialog) {
    showFileDialog(dialog);
}

// Open and save share one queue and one record, and both are journaled with "open".
void FakePlatform::showSave(platform::CommonDialog& dialog) {
    showFileDialog(dialog);
}

std::optional<platform::TypedPassphrase> FakePlatform::askPassphrase(
    const platform::PassphraseQuestion& question) {
    journal_.push_back("passphrase " + question.caption);
    letMeanwhileHappen();
    passphraseQuestions_.push_back(question);
    if (passphraseAnswers_.empty()) {
        throw std::logic_error("unscripted passphrase window: " + question.caption);
    }
    const PassphraseAnswer answerer = passphraseAnswers_.front();
    passphraseAnswers_.pop_front();
    std::optional<platform::TypedPassphrase> answer = answerer(question);
    if (answer && question.confirmPrompt.empty()) answer->confirmation.clear();
    return answer;
}

void FakePlatform::setSecretClipboardText(const std::string& text) {
    journal_.push_back("clipboard secret");
    clipboard = text;
    clipboardSecret = true;
}

void FakePlatform::clearSecretClipboardText() {
    // An ordinary setClipboardText() resets the flag, so text copied after the secret survives
    // this call and nothing is journaled.
    if (!clipboardSecret) return;
    journal_.push_back("clipboard cleared");
    clipboard.clear();
    clipboardSecret = false;
}

void FakePlatform::willTakeSuggestedPassphrase() {
    // The suggestion can only be made once the window opens, because the question brings its
    // generator. That is why the queue holds functions and not values. The generator runs once, so
    // both boxes agree.
    passphraseAnswers_.push_back([](const platform::PassphraseQuestion& question) {
        if (!question.suggest) throw std::logic_error("this passphrase window has no Suggest");
        const std::string made = question.suggest();
        return std::optional<platform::TypedPassphrase>(platform::TypedPassphrase{made, made});
    });
}

void FakePlatform::showPrintPreview(const std::function<void()>& printPages) {
    journal_.push_back("print preview");
    printPages();
}

// The real box refuses a number outside the range as it is typed: a script that answers one
// asks for what no user could do.
platform::ProgramWaitEnd FakePlatform::waitForProgram(const platform::ProgramWait& wait,
                                                      const std::function<bool()>& progressed) {
    const bool shownAtOnce = wait.showAfter.count() <= 0;
    if (shownAtOnce) journal_.push_back("program wait " + wait.caption + ": " + wait.text);
    const auto over = [&](platform::ProgramWaitEnd end) {
        if (shownAtOnce) journal_.push_back("program wait over");
        return end;
    };
    if (cancelWait_) {
        cancelWait_ = false;
        return over(platform::ProgramWaitEnd::Cancelled);
    }
    std::vector<pollfd> watched;
    for (const platform::WatchedDescriptor& descriptor : wait.descriptors) {
        watched.push_back(
            {descriptor.fd, static_cast<short>(descriptor.forWriting ? POLLOUT : POLLIN), 0});
    }
    const auto deadline = std::chrono::steady_clock::now() + wait.timeLimit;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return over(platform::ProgramWaitEnd::TimeUp);
        const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left));
        if (ready < 0 && errno != EINTR) throw std::runtime_error("poll failed");
        if (ready > 0 && progressed()) return over(platform::ProgramWaitEnd::Progressed);
    }
}

// The real box refuses a number outside the range as it is typed: a script that answers one
// asks for what no user could do.
std::optional<long> FakePlatform::askNumber(const platform::NumberQuestion& question) {
    journal_.push_back("number " + question.caption);
    numberQuestions_.push_back(question);
    if (numberAnswers_.empty())
        throw std::logic_error("unscripted number window: " + question.caption);
    const std::optional<long> answer = numberAnswers_.front();
    numberAnswers_.pop_front();
    // Both limits are allowed: for 1 to 10, 10 passes and 11 throws. A cancel has no number to
    // check.
    if (answer && (*answer < question.minimum || *answer > question.maximum)) {
        throw std::logic_error("the number window takes no " + std::to_string(*answer));
    }
    return answer;
}

std::optional<platform::FontSpec> FakePlatform::askFont(const platform::FontSpec& current) {
    // A stream writes 12 points as "12" and 9.5 as "9.5", where std::to_string would pad with
    // zeros.
    std::ostringstream asked;
    asked << "font " << current.name << ' ' << current.points;
    journal_.push_back(asked.str());
    if (fontAnswers_.empty()) throw std::logic_error("unscripted font window");
    const std::optional<platform::FontSpec> answer = fontAnswers_.front();
    fontAnswers_.pop_front();
    return answer;
}

void FakePlatform::showPrinter(platform::CommonDialog& dialog) {
    journal_.push_back("printer setup");
    printerDialogs_.push_back(dialog);
    if (printerAnswers_.empty()) throw std::logic_error("unscripted printer dialog");
    const std::optional<std::string> answer = printerAnswers_.front();
    printerAnswers_.pop_front();
    // The choice goes to the printer and not into the dialog; a cancel keeps the current printer.
    if (answer) printer_.deviceName = *answer;
}

void FakePlatform::showHelp(const std::string& helpFile) {
    journal_.push_back("help " + helpFile);
}

void FakePlatform::changeFolder(const std::string& path) {
    journal_.push_back("folder " + path);
    currentFolder = path;
}

std::unique_ptr<platform::Timer> FakePlatform::makeTimer(std::function<void()> timeout) {
    return std::make_unique<FakeTimer>(timerClock_, std::move(timeout));
}

// The one watch there is at a time: a later one takes the signals from an earlier one.
class FakeLockSignals final : public platform::LockSignals {
public:
    FakeLockSignals(FakePlatform& platform, std::function<void(platform::LockSignal)> raised)
        : platform_(platform), raised_(std::move(raised)) {
        platform_.lockWatch_ = this;
        platform_.lastInput_ = platform_.clock().secondsSinceMidnight();
    }
    ~FakeLockSignals() override {
        if (platform_.lockWatch_ == this) platform_.lockWatch_ = nullptr;
    }
    FakeLockSignals(const FakeLockSignals&) = delete;
    FakeLockSignals& operator=(const FakeLockSignals&) = delete;

    double lastInputTime() const override { return platform_.lastInput_; }
    // The handler may end this watch.
    void raise(platform::LockSignal signal) {
        const auto raised = raised_;
        raised(signal);
    }

private:
    FakePlatform& platform_;
    std::function<void(platform::LockSignal)> raised_;
};

class FakeFileWatch final : public platform::FileWatch {
public:
    FakeFileWatch(FakePlatform& platform, const std::string& path, std::function<void()> changed)
        : platform_(platform), changed_(std::move(changed)) {
        place_ = platform_.fileWatches_.emplace(path, &changed_);
    }
    ~FakeFileWatch() override { platform_.fileWatches_.erase(place_); }
    FakeFileWatch(const FakeFileWatch&) = delete;
    FakeFileWatch& operator=(const FakeFileWatch&) = delete;

private:
    FakePlatform& platform_;
    std::function<void()> changed_;
    std::multimap<std::string, std::function<void()>*>::iterator place_;
};

std::unique_ptr<platform::FileWatch> FakePlatform::watchFile(const std::string& path,
                                                             std::function<void()> changed) {
    return std::make_unique<FakeFileWatch>(*this, path, std::move(changed));
}

void FakePlatform::fileChangedOnDisk(const std::string& path) {
    // Copied first: a handler may end watches, its own among them.
    std::vector<std::function<void()>> told;
    const auto [first, last] = fileWatches_.equal_range(path);
    for (auto watch = first; watch != last; ++watch) told.push_back(*watch->second);
    for (const std::function<void()>& changed : told) changed();
}

std::unique_ptr<platform::LockSignals> FakePlatform::watchLockSignals(
    std::function<void(platform::LockSignal)> raised) {
    return std::make_unique<FakeLockSignals>(*this, std::move(raised));
}

// The one watch there is at a time, as for the lock signals.
class FakeEndSignals final : public platform::EndSignals {
public:
    FakeEndSignals(FakePlatform& platform, std::function<void(platform::EndSignal)> raised)
        : platform_(platform), raised_(std::move(raised)) {
        platform_.endWatch_ = this;
    }
    ~FakeEndSignals() override {
        if (platform_.endWatch_ == this) platform_.endWatch_ = nullptr;
    }
    FakeEndSignals(const FakeEndSignals&) = delete;
    FakeEndSignals& operator=(const FakeEndSignals&) = delete;

    // The handler may end this watch.
    void raise(platform::EndSignal signal) {
        const auto raised = raised_;
        raised(signal);
    }

private:
    FakePlatform& platform_;
    std::function<void(platform::EndSignal)> raised_;
};

std::unique_ptr<platform::EndSignals> FakePlatform::watchEndSignals(
    std::function<void(platform::EndSignal)> raised) {
    return std::make_unique<FakeEndSignals>(*this, std::move(raised));
}

bool FakePlatform::raiseEndSignal(platform::EndSignal signal) {
    if (endWatch_ == nullptr) return false;
    endWatch_->raise(signal);
    return true;
}

class FakeWakeup final : public platform::Wakeup {
public:
    FakeWakeup(FakePlatform& platform, std::function<void()> woken)
        : platform_(platform), woken_(std::move(woken)) {
        platform_.wakeups_.push_back(this);
    }
    ~FakeWakeup() override { std::erase(platform_.wakeups_, this); }
    FakeWakeup(const FakeWakeup&) = delete;
    FakeWakeup& operator=(const FakeWakeup&) = delete;

    void wake() override { pending_ = true; }
    void deliver() {
        if (pending_.exchange(false)) woken_();
    }

private:
    FakePlatform& platform_;
    std::function<void()> woken_;
    std::atomic<bool> pending_ = false;
};

std::unique_ptr<platform::Wakeup> FakePlatform::makeWakeup(std::function<void()> woken) {
    return std::make_unique<FakeWakeup>(*this, std::move(woken));
}

void FakePlatform::runWithProgress(const std::string& text,
                                   const std::function<void(platform::WorkProgress&)>& work) {
    journal_.push_back("busy " + text);
    class KeptProgress final : public platform::WorkProgress {
    public:
        void advance(std::uint64_t done, std::uint64_t total) override {
            const std::lock_guard lock(mutex);
            last = {done, total};
        }
        std::mutex mutex;
        Progress last;
    } progress;
    std::atomic<bool> done = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    const std::function<void()> happening = std::exchange(whileWorking_, nullptr);
    try {
        if (happening) happening();
    } catch (...) {
        worker.join();  // the test's own failure, told once the work is over
        throw;
    }
    constexpr auto kLook = std::chrono::milliseconds(1);
    while (!done) {
        deliverWakeups();
        std::this_thread::sleep_for(kLook);
    }
    worker.join();
    workProgress = progress.last;
    if (failure) std::rethrow_exception(failure);
}

// A handler may destroy wakeups: each is looked for again before it runs.
void FakePlatform::deliverWakeups() {
    const std::vector<FakeWakeup*> woken = wakeups_;
    for (FakeWakeup* wakeup : woken) {
        if (std::find(wakeups_.begin(), wakeups_.end(), wakeup) != wakeups_.end()) {
            wakeup->deliver();
        }
    }
}

void FakePlatform::letMeanwhileHappen() {
    const std::function<void()> happening = std::exchange(meanwhile_, nullptr);
    if (happening) happening();
}

void FakePlatform::userActs() {
    lastInput_ = clock_.secondsSinceMidnight();
}

void FakePlatform::raiseLockSignal(platform::LockSignal signal) {
    if (lockWatch_ != nullptr) lockWatch_->raise(signal);
}

// Control returns to the caller, so code after this call still runs, and the test can ask ended().
void FakePlatform::endProgram() {
    journal_.push_back("end");
    ended_ = true;
    timerClock_.stopFiring();
}

}  // namespace kestrelle::fake
