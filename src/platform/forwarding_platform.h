// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace kestrelle::platform {

// Passes every call to another platform: the base of a decorator, which overrides only the
// calls it watches or changes.
class ForwardingPlatform : public Platform {
public:
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

    std::unique_ptr<MainWindow> loadMainWindow(const MainWindowSpec& design) override {
        return inner_.loadMainWindow(design);
    }
    std::unique_ptr<Window> loadWindow(const FormSpec& design) override {
        return inner_.loadWindow(design);
    }
    Answer msgBox(std::string_view text, MessageStyle style, std::string_view title) override {
        return inner_.msgBox(text, style, title);
    }
    void showOpen(CommonDialog& dialog) override { inner_.showOpen(dialog); }
    void showSave(CommonDialog& dialog) override { inner_.showSave(dialog); }
    std::optional<TypedPassphrase> askPassphrase(const PassphraseQuestion& question) override {
        return inner_.askPassphrase(question);
    }
    std::optional<long> askNumber(const NumberQuestion& question) override {
        return inner_.askNumber(question);
    }
    void showHelp(const std::string& helpFile) override { inner_.showHelp(helpFile); }
    Printer& printer() override { return inner_.printer(); }
    void showPrinter(CommonDialog& dialog) override { inner_.showPrinter(dialog); }
    std::string clipboardText() override { return inner_.clipboardText(); }
    void setClipboardText(const std::string& text) override { inner_.setClipboardText(text); }
    TwipSize screenSize() const override { return inner_.screenSize(); }
    std::string programFolder() const override { return inner_.programFolder(); }
    void changeFolder(const std::string& path) override { inner_.changeFolder(path); }
    std::string documentsFolder() const override { return inner_.documentsFolder(); }
    services::Clock& clock() override { return inner_.clock(); }
    services::RandomNumbers& random() override { return inner_.random(); }
    void endProgram() override { inner_.endProgram(); }

private:
    Platform& inner_;
};

}  // namespace kestrelle::platform
