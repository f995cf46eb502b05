// SPDX-License-Identifier: MIT
#include "secret_prompts/passphrase_rules.h"

#include <string>

#include "age/messages.h"
#include "passphrases/passphrase_strength.h"
#include "platform/message_box.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::secret_prompts {

namespace {

// Checks typed passphrases and explains each refusal in a message box. newPassphraseAccepted tests
// for emptiness through passphraseTyped, then for a differing confirmation, then for weakness, and
// stops at the first test that fails, so the user sees one message at a time. The first two refuse
// outright, while a weak passphrase is left to the user's answer.
constexpr const char* kWeakPassphraseTitle = "Passphrase Warning";

std::string passphrasesDiffer() {
    return std::string(age::messages::kPassphrasesDiffer) +
           "  Type the same Passphrase in both boxes.";
}

std::string weakPassphraseQuestion(const passphrases::PassphraseStrength& strength) {
    return passphrases::weakPassphraseWarning(strength) + "  Use it anyway?";
}

}  // namespace

bool passphraseTyped(platform::Platform& platform, std::string_view passphrase) {
    // Emptiness is the only test here: a single space counts as typed.
    if (!passphrase.empty()) return true;
    platform.msgBox(age::messages::kNoPassphrase, platform::MessageStyle::Exclamation,
                    kPassphraseErrorTitle);
    return false;
}

bool newPassphraseAccepted(platform::Platform& platform, const platform::TypedPassphrase& typed) {
    // Two empty boxes match each other, so the comparison below would not catch them.
    if (!passphraseTyped(platform, typed.passphrase)) return false;
    if (typed.confirmation != typed.passphrase) {
        platform.msgBox(passphrasesDiffer(), platform::MessageStyle::Exclamation,
                        kPassphraseErrorTitle);
        return false;
    }
    const passphrases::PassphraseStrength strength =
        passphrases::estimateStrength(typed.passphrase);
    if (!passphrases::isWeak(strength)) return true;
    // Enter keeps the user from a weak passphrase: using it takes a choice of their own.
    return platform.msgBox(weakPassphraseQuestion(strength),
                           platform::MessageStyle::WarningYesNoDefaultNo,
                           kWeakPassphraseTitle) == platform::Answer::Yes;
}

}  // namespace kestrelle::secret_prompts
