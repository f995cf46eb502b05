// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "age/keys.h"
#include "dialogs/protection_dialog.h"

namespace kestrelle::dialogs {

// Encrypts a text file of the user's choice under a passphrase typed twice, or for recipients
// instead (public keys typed or pasted, or a recipients file), writing the ".age" file next to
// it, which the standard age tool opens as well.
class frmEncrypt : public ProtectionDialog {
public:
    frmEncrypt(platform::Platform& platform, platform::MainWindow& main, platform::Window& document,
               files::Files& files = files::systemFiles());

    void txtPassphrase_Change();
    void cmdSuggest_Click();
    void cmdRecipientsFile_Click();

private:
    void bind(platform::ControlSpec& control) override;
    bool accepts(const std::string& typed) override;
    std::optional<std::string> outputPathFor(const std::string& chosen) const override;
    WorkResult work(const std::string& path, std::string_view password,
                    files::ProgressSink& progress, files::ExistingOutput existing) override;
    // The recipients given, when there are any; throws age::KeyError saying why one is refused.
    std::vector<age::Recipient> givenRecipients();

    std::string recipientsFile_;
    std::vector<age::Recipient> recipients_;  // of the encryption under way; none: a passphrase
};

}  // namespace kestrelle::dialogs
