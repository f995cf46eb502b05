// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/protection_dialog.h"

namespace kestrelle::dialogs {

// Gives back the text of a ".kst" file when the typed password matches, as a ".txt" file
// next to it.
class frmUNProtect : public ProtectionDialog {
public:
    frmUNProtect(platform::Platform& platform, platform::MainWindow& main,
                 platform::Window& document, files::Files& files = files::systemFiles());

private:
    bool accepts(const std::string& typed) override;
    std::optional<std::string> outputPathFor(const std::string& chosen) const override;
    WorkResult work(const std::string& path, std::string_view password,
                    files::ProgressSink& progress, files::ExistingOutput existing) override;
};

}  // namespace kestrelle::dialogs
