// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace kestrelle::platform {

// Passes every call to another platform: the base of a decorator, which overrides only the
// calls it watches or changes.
class ForwardingPlatform : public Platform {
public:
    // Calls that the inner platform makes on itself stay inside it and never reach a decorator's
    // overrides. Decorators can be stacked, as the inner platform may itself be one.
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    // The window comes back exactly as the inner platform made it, so later calls on it bypass the
    // decorator. To watch those, an override has to wrap the returned window or change the design
    // it passes on.
    std::unique_ptr<MainWindow> loadMainWindow(const MainWindowSpec& design) override {
        return inner_.loadMainWindow(design);
    }
    std::unique_ptr<Window> loadWindow(const FormSpec& design) override {
        return inner_.loadWindow(design);
    }
    Answer msgBox(std::string_view text, MessageStyle style, std::string_view title) override {
        return inner_.msgBox(text, style, title);
    }
    std::size_t askChoice(const ChoiceQuestion& question) override {
        return inner_.askChoice(question);
    }
    UnsavedAnswer askWhichToSave(const UnsavedQuestion& question) override {
        return inner_.askWhichToSave(question);
    }
    // The caller's own dialog object goes through by reference, so an override can read the chosen
    // FileName once the inner call returns. With CancelError set, a cancel arrives as an
    // exception, which skips whatever the override does after that call.
    void showOpen(CommonDialog& dialog) override { inner_.showOpen(dialog); }
    void showSave(CommonDialog& dialog) override { inner_.showSave(dialog); }
    std::optional<TypedPassphrase> askPassphrase(const PassphraseQuestion& question) override {
        return inner_.askPassphrase(question);
    }
    std::optional<FontSpec> askFont(const FontSpec& current) override {
        return inner_.askFont(current);
    }
    std::optional<long> askNumber(const NumberQuestion& question) override {
        return inner_.askNumber(question);
    }
    void showHelp(const std::string& helpFile) override { inner_.showHelp(helpFile); }
    // Hands out the inner platform's own object, as settings, clock and random do: what the caller
    // then does with it is not seen here.
    Printer& printer() override { return inner_.printer(); }
    void showPrinter(CommonDialog& dialog) override { inner_.showPrinter(dialog); }
    void showPrintPreview(const std::function<void()>& printPages) override {
        inner_.showPrintPreview(printPages);
    }
    void runBusy(const std::string& text, const std::function<void()>& work) override {
        inner_.runBusy(text, work);
    }
    void runWithProgress(const std::string& text,
                         const std::function<void(WorkProgress&)>& work) override {
        inner_.runWithProgress(text, work);
    }
    // An override that wants to follow the wait has to pass on a function of its own that calls
    // progressed and returns its answer.
    ProgramWaitEnd waitForProgram(const ProgramWait& wait,
                                  const std::function<bool()>& progressed) override {
        return inner_.waitForProgram(wait, progressed);
    }
    std::string clipboardText() override { return inner_.clipboardText(); }
    void setClipboardText(const std::string& text) override { inner_.setClipboardText(text); }
    // Forwarded apart from setClipboardText, so a decorator that watches what is copied has to
    // override both.
    void setSecretClipboardText(const std::string& text) override {
        inner_.setSecretClipboardText(text);
    }
    void clearSecretClipboardText() override { inner_.clearSecretClipboardText(); }
    // Const like the other folder and size queries, so an override that records calls needs
    // mutable state.
    TwipSize screenSize() const override { return inner_.screenSize(); }
    std::string programFolder() const override { return inner_.programFolder(); }
    void changeFolder(const std::string& path) override { inner_.changeFolder(path); }
    std::string documentsFolder() const override { return inner_.documentsFolder(); }
    Settings& settings() override { return inner_.settings(); }
    std::string stateFolder() const override { return inner_.stateFolder(); }
    // The callback arrives by value and is moved on, which spares a copy of what it captured; it
    // must not be used here after the move.
    std::unique_ptr<Timer> makeTimer(std::function<void()> timeout) override {
        return inner_.makeTimer(std::move(timeout));
    }
    services::Clock& clock() override { return inner_.clock(); }
    services::RandomNumbers& random() override { return inner_.random(); }
    // The watch lasts as long as the returned object, so an override has to pass it on or keep it;
    // dropping it ends the watch.
    std::unique_ptr<FileWatch> watchFile(const std::string& path,
                                         std::function<void()> changed) override {
        return inner_.watchFile(path, std::move(changed));
    }
    std::unique_ptr<LockSignals> watchLockSignals(std::function<void(LockSignal)> raised) override {
        return inner_.watchLockSignals(std::move(raised));
    }
    std::unique_ptr<Wakeup> makeWakeup(std::function<void()> woken) override {
        return inner_.makeWakeup(std::move(woken));
    }
    std::unique_ptr<EndSignals> watchEndSignals(std::function<void(EndSignal)> raised) override {
        return inner_.watchEndSignals(std::move(raised));
    }
    void endProgram() override { inner_.endProgram(); }

private:
    // Held by reference and not owned: the inner platform must outlive this object.
    Platform& inner_;
};

}  // namespace kestrelle::platform
