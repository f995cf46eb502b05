// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace kestrelle::editor {

// Where Cut and Copy put the document's text. Text of an encrypted document goes to the
// clipboard marked secret and is taken off again after a while (kClearSecondsKey, by default
// kDefaultClearSeconds; 0: never by time), unless something else was copied since.
class DocumentClipboard {
public:
    static constexpr const char* kClearSecondsKey = "clipboard/clearSecondsAfterSecretCopy";
    static constexpr int kDefaultClearSeconds = 30;

    explicit DocumentClipboard(platform::Platform& platform);

    void copy(const std::string& text, bool fromEncryptedDocument);
    // Takes the secret text off the clipboard now, if it is still there: at exit and lock.
    void clearSecret();

private:
    int clearSeconds() const;

    platform::Platform& platform_;
    std::unique_ptr<platform::Timer> clearTimer_;
};

}  // namespace kestrelle::editor
