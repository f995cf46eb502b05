// SPDX-License-Identifier: MIT
#include "secret_prompts/passphrase_suggestion.h"

#include "passphrases/passphrase_generator.h"
#include "platform/message_box.h"

namespace kestrelle::secret_prompts {

namespace {

// Generates a passphrase, shows it in a message box and returns the same string, so that what the
// caller receives is what the user was told to write down.
constexpr const char* kSuggestionTitle = "Suggested Passphrase";

std::string suggestionMessage(const std::string& passphrase) {
    return "Your new Passphrase is:\n\n" + passphrase +
           "\n\nWrite it down now and keep it somewhere safe.  It is not shown again, and "
           "without it nobody can open the file.";
}

}  // namespace

std::string suggestPassphrase(platform::Platform& platform) {
    std::string passphrase = passphrases::generatePassphrase();
    platform.msgBox(suggestionMessage(passphrase), platform::MessageStyle::Information,
                    kSuggestionTitle);
    // The box's answer is not looked at: the passphrase is returned however the message was
    // closed.
    return passphrase;
}

}  // namespace kestrelle::secret_prompts
