// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/protection_dialog.h"

namespace kestrelle::dialogs {

// Encrypts a text file of the user's choice under a passphrase typed twice, writing the
// ".age" file next to it, which the standard age tool opens as well.
class frmEncrypt : public ProtectionDialog {
public:
    frmEncrypt(platform::Platform& platform, platform::MainWindow& main, platform::Window& document,
               files::Files& files = files::systemFiles());

    void txtPassphrase_Change();
    void cmdSuggest_Click();

private:
    void bind(platform::ControlSpec& control) override;
    bool accepts(const std::string& typed) override;
    WorkResult work(const std::string& path, std::string_view password,
                    files::ProgressSink& progress) override;
};

}  // namespace kestrelle::dialogs
