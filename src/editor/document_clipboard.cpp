// SPDX-License-Identifier: MIT
#include "editor/document_clipboard.h"

#include <charconv>

namespace kestrelle::editor {

namespace {

constexpr int kMillisecondsPerSecond = 1000;
// A day: beyond it the timer's milliseconds would not fit, and "never" is 0.
constexpr int kLongestClearSeconds = 24 * 60 * 60;

}  // namespace

DocumentClipboard::DocumentClipboard(platform::Platform& platform)
    : platform_(platform), clearTimer_(platform.makeTimer([this] { clearSecret(); })) {}

void DocumentClipboard::copy(const std::string& text, bool fromEncryptedDocument) {
    if (!fromEncryptedDocument) {
        platform_.setClipboardText(text);
        return;
    }
    platform_.setSecretClipboardText(text);
    const int seconds = clearSeconds();
    if (seconds > 0) {
        clearTimer_->start(seconds * kMillisecondsPerSecond);
    } else {
        clearTimer_->stop();
    }
}

void DocumentClipboard::clearSecret() {
    clearTimer_->stop();
    platform_.clearSecretClipboardText();
}

// A setting that is no whole number from 0 to a day counts as unset.
int DocumentClipboard::clearSeconds() const {
    const std::string value = platform_.settings().text(kClearSecondsKey, "");
    int seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        seconds < 0 || seconds > kLongestClearSeconds)
        return kDefaultClearSeconds;
    return seconds;
}

}  // namespace kestrelle::editor
