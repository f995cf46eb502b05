// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/protection_dialog.h"

namespace kestrelle::dialogs {

// Gives back the text of an ".age" file, whoever encrypted it, when the typed passphrase opens
// it: as the file of the same name without ".age", next to it.
class frmDecrypt : public ProtectionDialog {
public:
    frmDecrypt(platform::Platform& platform, platform::MainWindow& main, platform::Window& document,
               files::Files& files = files::systemFiles());

private:
    bool accepts(const std::string& typed) override;
    std::optional<std::string> outputPathFor(const std::string& chosen) const override;
    WorkResult work(const std::string& path, std::string_view password,
                    files::ProgressSink& progress, files::ExistingOutput existing) override;
};

}  // namespace kestrelle::dialogs
