// SPDX-License-Identifier: MIT
#include "dialogs/identity_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "age/messages.h"
#include "age/secure_bytes.h"
#include "dialogs/busy_key_derivation.h"
#include "dialogs/costly_passphrase_try.h"
#include "dialogs/password_texts.h"
#include "platform/message_box.h"

namespace kestrelle::dialogs {

namespace {

// Keeps the list of identity files in the settings and reads the identities out of them, asking
// the user whatever an encrypted file needs. identitiesOf() wires the age library's prompts to
// platform windows, and ownIdentities() runs it over each listed file in turn.
constexpr const char* kIdentityCaption = "Open an Identity File";

}  // namespace

std::vector<std::string> identityFiles(platform::Settings& settings) {
    return settings.list(kIdentityFilesKey);
}

// Paths are compared as text, so two spellings of one file make two entries. A new path goes last,
// and ownIdentities() reads in that order.
void addIdentityFile(platform::Settings& settings, const std::string& path) {
    std::vector<std::string> paths = identityFiles(settings);
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) return;
    paths.push_back(path);
    settings.setList(kIdentityFilesKey, paths);
}

// The returned function holds the platform by reference, so the platform must outlive it.
age::PassphraseAsker identityPassphraseAsker(platform::Platform& platform) {
    return [&platform](const std::string& name) {
        const platform::PassphraseQuestion question{.caption = kIdentityCaption,
                                                    .prompt = passphrasePrompt(name)};
        std::optional<platform::TypedPassphrase> typed = platform.askPassphrase(question);
        // An empty optional means the user cancelled, which differs from an empty passphrase.
        if (!typed) return std::optional<std::string>();
        // A short passphrase stays in the string it is moved from.
        const age::WipedAtScopeEnd wiped(typed->passphrase);
        // The result is built before `wiped` is destroyed, so the wipe touches only what the move
        // left behind.
        return std::optional<std::string>(std::move(typed->passphrase));
    };
}

age::Identities identitiesOf(platform::Platform& platform, const std::string& path) {
    age::IdentityFilePrompts prompts(identityPassphraseAsker(platform));
    prompts.costlyTryAgreed = [&platform](const std::string& name, const std::string& cost) {
        return costlyIdentityTryAgreed(platform, name, cost);
    };
    prompts.askAgain = [&platform](const std::string&) {
        platform.msgBox(age::messages::kPassphraseIncorrect, platform::MessageStyle::Critical,
                        kPassphraseErrorTitle);
        // Another try is agreed to every time; the user stops by cancelling the passphrase window.
        return true;
    };
    prompts.deriveKey = underBusyWindow(platform, kCheckingPassphraseText);
    return age::readIdentityFile(path, prompts);
}

// An error from one file leaves this function at once, and the identities gathered so far are
// dropped.
age::Identities ownIdentities(platform::Platform& platform) {
    age::Identities identities;
    for (const std::string& path : identityFiles(platform.settings())) {
        for (age::Identity& identity : identitiesOf(platform, path))
            identities.push_back(std::move(identity));
    }
    return identities;
}

}  // namespace kestrelle::dialogs
