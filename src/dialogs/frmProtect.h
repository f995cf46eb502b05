// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/protection_dialog.h"

namespace kestrelle::dialogs {

// Protects a text file of the user's choice under a typed password, writing the ".kst"
// file next to it.
class frmProtect : public ProtectionDialog {
public:
    frmProtect(platform::Platform& platform, platform::MainWindow& main, platform::Window& document,
               files::Files& files = files::systemFiles());

private:
    bool accepts(const std::string& typed) override;
    std::optional<std::string> outputPathFor(const std::string& chosen) const override;
    WorkResult work(const std::string& path, std::string_view password,
                    files::ProgressSink& progress, files::ExistingOutput existing) override;
};

}  // namespace kestrelle::dialogs
