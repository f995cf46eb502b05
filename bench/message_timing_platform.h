// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "platform/forwarding_platform.h"

namespace kestrelle::bench {

// Passes every call to the real platform and notes when the last message box was asked
// for: the end of the dialog's work, before the box itself is drawn.
class MessageTimingPlatform final : public platform::ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;

    std::chrono::steady_clock::time_point lastMessageAt() const { return lastMessageAt_; }

    platform::Answer msgBox(std::string_view text, platform::MessageStyle style,
                            std::string_view title) override {
        lastMessageAt_ = std::chrono::steady_clock::now();
        return ForwardingPlatform::msgBox(text, style, title);
    }

private:
    std::chrono::steady_clock::time_point lastMessageAt_;
};

}  // namespace kestrelle::bench
