// SPDX-License-Identifier: MIT
#include "editor/document_clipboard.h"

#include "editor/whole_number_setting.h"

namespace kestrelle::editor {

namespace {

// Puts copied text on the clipboard and, for secret text, runs one timer that is started afresh by
// each secret copy.
constexpr int kMillisecondsPerSecond = 1000;
// A day: beyond it the timer's milliseconds would not fit, and "never" is 0.
constexpr int kLongestClearSeconds = 24 * 60 * 60;

}  // namespace

// The timer's callback holds this, so the object must stay at its address while the timer can
// fire.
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
        // With 0 seconds, a timer still running from an earlier secret copy would otherwise take
        // this newer text off.
        clearTimer_->stop();
    }
}

void DocumentClipboard::clearSecret() {
    clearTimer_->stop();
    platform_.clearSecretClipboardText();
}

// At most a day.
int DocumentClipboard::clearSeconds() const {
    return wholeNumberSetting(platform_.settings(), kClearSecondsKey, kDefaultClearSeconds,
                              kLongestClearSeconds);
}

}  // namespace kestrelle::editor
