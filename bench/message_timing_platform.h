// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "platform/platform.h"

namespace kestrelle::bench {

// Passes every call to the real platform and notes when the last message box was asked
// for: the end of the dialog's work, before the box itself is drawn.
class MessageTimingPlatform final : public platform::Platform {
public:
    explicit MessageTimingPlatform(platform::Platform& inner) : inner_(inner) {}

    std::chrono::steady_clock::time_point lastMessageAt() const { return lastMessageAt_; }

    std::unique_ptr<platform::MainWindow> loadMainWindow(
        const platform::MainWindowSpec& design) override {
        return inner_.loadMainWindow(design);
    }
    std::unique_ptr<platform::Window> loadWindow(const platform::FormSpec& design) override {
        return inner_.loadWindow(design);
    }
    int msgBox(std::string_view text, int style, std::string_view title) override {
        lastMessageAt_ = std::chrono::steady_clock::now();
        return inner_.msgBox(text, style, title);
    }
    void showOpen(platform::CommonDialog& dialog) override { inner_.showOpen(dialog); }
    void showSave(platform::CommonDialog& dialog) override { inner_.showSave(dialog); }
    std::optional<platform::TypedPassphrase> askPassphrase(
        const platform::PassphraseQuestion& question) override {
        return inner_.askPassphrase(question);
    }
    void showHelp(const std::string& helpFile) override { inner_.showHelp(helpFile); }
    platform::Printer& printer() override { return inner_.printer(); }
    void showPrinter(platform::CommonDialog& dialog) override { inner_.showPrinter(dialog); }
    std::string clipboardText() override { return inner_.clipboardText(); }
    void setClipboardText(const std::string& text) override { inner_.setClipboardText(text); }
    platform::TwipSize screenSize() const override { return inner_.screenSize(); }
    std::string programFolder() const override { return inner_.programFolder(); }
    void changeFolder(const std::string& path) override { inner_.changeFolder(path); }
    services::Clock& clock() override { return inner_.clock(); }
    services::RandomNumbers& random() override { return inner_.random(); }
    void endProgram() override { inner_.endProgram(); }

private:
    platform::Platform& inner_;
    std::chrono::steady_clock::time_point lastMessageAt_;
};

}  // namespace kestrelle::bench
