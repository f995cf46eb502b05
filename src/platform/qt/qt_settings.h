// SPDX-License-Identifier: MIT
#pragma once

#include <QSettings>

#include "platform/settings.h"

namespace kestrelle::platform::qt {

// The settings in the desktop's own place for them (~/.config/Kestrelle/kestrelle.conf).
class QtSettings final : public Settings {
public:
    QtSettings();
    std::string text(std::string_view key, std::string_view fallback) const override;
    void setText(std::string_view key, std::string_view value) override;
    std::vector<std::string> list(std::string_view key) const override;
    void setList(std::string_view key, const std::vector<std::string>& values) override;

private:
    QSettings settings_;
};

}  // namespace kestrelle::platform::qt
