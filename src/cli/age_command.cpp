// SPDX-License-Identifier: MIT
#include "cli/age_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "age/age_files.h"
#include "age/messages.h"
#include "age/passphrase_rules.h"
#include "age/secure_bytes.h"
#include "cli/password_prompt.h"
#include "cli/progress_bar.h"
#include "cli/report.h"

namespace kestrelle::cli {

namespace {

constexpr std::string_view kPassphrasePrompt = "Enter a Passphrase: ";
constexpr std::string_view kConfirmationPrompt = "Enter the Passphrase again: ";

// What was typed: the passphrase, then its confirmation when one was asked.
std::optional<std::vector<std::string>> typedPassphrase(const FileCommand& command) {
    if (command.passwordFromStdin) {
        // Moved in, not copied from a list: no copy is left behind unwiped.
        std::vector<std::string> typed;
        typed.push_back(readPasswordFromStdin());
        return typed;
    }
    if (command.action == Action::Encrypt)
        return readFromTerminal({kPassphrasePrompt, kConfirmationPrompt});
    return readFromTerminal({kPassphrasePrompt});
}

// Wipes what was typed however the command ends.
class WipedWhenDone {
public:
    explicit WipedWhenDone(std::vector<std::string>& typed) : typed_(typed) {}
    ~WipedWhenDone() {
        for (std::string& line : typed_) age::wipe(line);
    }
    WipedWhenDone(const WipedWhenDone&) = delete;
    WipedWhenDone& operator=(const WipedWhenDone&) = delete;

private:
    std::vector<std::string>& typed_;
};

}  // namespace

int runAgeCommand(const FileCommand& command) {
    auto typed = typedPassphrase(command);
    if (!typed) return reportNoTerminal(command.action);
    const WipedWhenDone wiped(*typed);
    const std::string& passphrase = typed->front();
    if (passphrase.empty()) return reportPassphraseRefusal(age::messages::kNoPassphrase);
    if (passphrase.size() > kLongestTypedLine) return reportPassphraseTooLong();
    if (typed->size() > 1 && typed->back() != passphrase)
        return reportPassphraseRefusal(age::messages::kPassphrasesDiffer);

    const std::unique_ptr<files::ProgressSink> progress = progressFor(command.path);
    if (command.action == Action::Decrypt)
        return reportResult(command.action, command.path,
                            age::decryptFile(command.path, passphrase, *progress));
    if (age::isShortPassphrase(passphrase)) reportShortPassphrase();
    return reportResult(command.action, command.path,
                        age::encryptFile(command.path, passphrase, *progress));
}

}  // namespace kestrelle::cli
