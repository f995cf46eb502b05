// SPDX-License-Identifier: MIT
#include "dialogs/passphrase_rules.h"

#include <string>

#include "age/messages.h"
#include "age/passphrase_rules.h"
#include "dialogs/password_texts.h"
#include "platform/message_box.h"

namespace kestrelle::dialogs {

namespace {

// Checks a typed passphrase and tells the user in a message box why it is not taken. An empty one
// is refused in both functions; a new one must also match its confirmation, and a short one needs
// the user's consent.
constexpr const char* kShortPassphraseTitle = "Passphrase Warning";

std::string passphrasesDiffer() {
    return std::string(age::messages::kPassphrasesDiffer) +
           "  Type the same Passphrase in both boxes.";
}

// The number comes from the constant of the age rules, so the warning follows when the limit
// changes.
std::string shortPassphraseWarning() {
    return "This Passphrase has fewer than " + std::to_string(age::kShortPassphraseCharacters) +
           " characters, which makes the file easier to break into.  Use it anyway?";
}

}  // namespace

bool passphraseTyped(platform::Platform& platform, std::string_view passphrase) {
    if (!passphrase.empty()) return true;
    platform.msgBox(age::messages::kNoPassphrase, platform::MessageStyle::Exclamation,
                    kPassphraseErrorTitle);
    return false;
}

bool newPassphraseAccepted(platform::Platform& platform, const platform::TypedPassphrase& typed) {
    if (!passphraseTyped(platform, typed.passphrase)) return false;
    // Compared before the length, so that the question about a short passphrase is put only once
    // both boxes agree.
    if (typed.confirmation != typed.passphrase) {
        platform.msgBox(passphrasesDiffer(), platform::MessageStyle::Exclamation,
                        kPassphraseErrorTitle);
        return false;
    }
    if (!age::isShortPassphrase(typed.passphrase)) return true;
    // Any answer but Yes refuses the passphrase.
    return platform.msgBox(shortPassphraseWarning(), platform::MessageStyle::WarningYesNo,
                           kShortPassphraseTitle) == platform::Answer::Yes;
}

}  // namespace kestrelle::dialogs
