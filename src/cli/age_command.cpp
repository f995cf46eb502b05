// SPDX-License-Identifier: MIT
#include "cli/age_command.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "age/age_files.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "age/messages.h"
#include "age/secure_bytes.h"
#include "cli/key_commands.h"
#include "cli/password_prompt.h"
#include "cli/plugin_prompts.h"
#include "cli/progress_bar.h"
#include "cli/report.h"
#include "passphrases/passphrase_generator.h"
#include "passphrases/typable_passphrase.h"
#include "plugins/plugin_runner.h"

namespace kestrelle::cli {

namespace {

// Encrypts or decrypts one age file, either with keys or with a passphrase. runAgeCommand picks
// the way: recipients send an encryption to encryptForRecipients, identity files send a decryption
// to decryptWithIdentities, and the rest goes on with a passphrase. On the key ways the keys are
// read before the progress display is made and the file work starts, so a refused key ends the
// command early. On the passphrase way the typed text passes its checks first. Each way ends in a
// report function, whose value becomes the exit status.
constexpr std::string_view kPassphrasePrompt = "Enter a Passphrase: ";
constexpr std::string_view kConfirmationPrompt = "Enter the Passphrase again: ";

// What was typed or made: the passphrase, then its confirmation when one was asked.
std::optional<std::vector<std::string>> typedPassphrase(const FileCommand& command) {
    // One entry only: nobody typed this passphrase, so there is no confirmation to compare it
    // with.
    if (command.generatePassphrase) {
        std::vector<std::string> made;
        made.push_back(passphrases::generatePassphrase());
        reportGeneratedPassphrase(made.front());
        return made;
    }
    if (command.passwordFromStdin) {
        // Moved in, not copied from a list: no copy is left behind unwiped.
        std::vector<std::string> typed;
        typed.push_back(readPasswordFromStdin());
        return typed;
    }
    // Only a new passphrase is typed twice. A slip while encrypting would lock the file for good,
    // while a slip while decrypting just fails.
    if (command.action == Action::Encrypt)
        return readFromTerminal({kPassphrasePrompt, kConfirmationPrompt});
    return readFromTerminal({kPassphrasePrompt});
}

// Wipes what was typed however the command ends.
class WipedWhenDone {
public:
    // Keeps a reference, since wiping a copy would leave the typed text itself in memory. The
    // vector must therefore outlive this object: declare it first, as runAgeCommand does.
    explicit WipedWhenDone(std::vector<std::string>& typed) : typed_(typed) {}
    ~WipedWhenDone() {
        for (std::string& line : typed_) age::wipe(line);
    }
    // A copy would refer to the same strings and wipe them at its own end, while the first owner
    // still needs them.
    WipedWhenDone(const WipedWhenDone&) = delete;
    WipedWhenDone& operator=(const WipedWhenDone&) = delete;

private:
    std::vector<std::string>& typed_;
};

int encryptForRecipients(const FileCommand& command) {
    std::vector<age::Recipient> recipients;
    try {
        for (const std::string& text : command.recipients) {
            // The inner handler only adds that the key came from -r. What it throws goes to the
            // outer handler, so refusals from -r and from recipients files are reported in one
            // place.
            try {
                recipients.push_back(age::parseRecipient(text));
            } catch (const age::KeyError& error) {
                throw age::KeyError("The recipient of -r is refused: " + std::string(error.what()));
            }
        }
        for (const std::string& file : command.recipientFiles) {
            for (age::Recipient& recipient : age::readRecipientsFile(file))
                recipients.push_back(std::move(recipient));
        }
    } catch (const age::KeyError& error) {
        return reportKeyRefusal(command.action, error);
    }
    const std::unique_ptr<files::ProgressSink> progress = progressFor(command.path);
    // Declared before the runner that is given it, so it is destroyed after the runner.
    TerminalPluginUser user;
    plugins::PluginRunner plugins(user);
    return reportResult(command.action, command.path,
                        age::encryptFile(command.path, recipients, *progress, files::systemFiles(),
                                         {.armored = command.armored, .plugins = &plugins},
                                         existingOutput(command)));
}

int decryptWithIdentities(const FileCommand& command) {
    // Looked at before any identity file is read, so nobody is asked for an identity's passphrase
    // when no identity could open the file.
    if (age::ageKindOf(command.path) == age::AgeKind::Passphrase) {
        return reportUnusableFile(
            command.action,
            {command.path + ": encrypted with a passphrase, not for an age key",
             command.path + " is encrypted with a passphrase, not for an age key: decrypt it "
                            "without -i."});
    }
    age::Identities identities;
    try {
        for (const std::string& file : command.identityFiles) {
            for (age::Identity& identity :
                 age::readIdentityFile(file, identityPassphraseAsker(command)))
                identities.push_back(std::move(identity));
        }
    } catch (const age::KeyError& error) {
        return reportKeyRefusal(command.action, error);
    }
    const std::unique_ptr<files::ProgressSink> progress = progressFor(command.path);
    TerminalPluginUser user;
    plugins::PluginRunner plugins(user);
    return reportResult(command.action, command.path,
                        age::decryptFile(command.path, identities, *progress, files::systemFiles(),
                                         &plugins, existingOutput(command)),
                        KeysUsed::Identities);
}

}  // namespace

int runAgeCommand(const FileCommand& command) {
    if (command.action == Action::Encrypt && command.forKeys())
        return encryptForRecipients(command);
    if (command.action == Action::Decrypt && !command.identityFiles.empty())
        return decryptWithIdentities(command);
    // Reached only when no -i was given. It stands before typedPassphrase so that no passphrase is
    // asked for a file that none can open.
    if (command.action == Action::Decrypt && age::ageKindOf(command.path) == age::AgeKind::Keys) {
        return reportUnusableFile(
            command.action,
            {command.path + ": encrypted for age keys, not with a passphrase",
             command.path + " is encrypted for age keys, not with a passphrase: give the identity "
                            "file with -i."});
    }
    auto typed = typedPassphrase(command);
    if (!typed) return reportNoTerminal(command.action);
    // Made only once there is a vector to refer to. From here on each return wipes the typed
    // lines, the refusals below included.
    const WipedWhenDone wiped(*typed);
    // A reference into the vector, not a second string that the guard would not know of.
    const std::string& passphrase = typed->front();
    // Emptiness comes before the comparison, so two empty lines are refused as no passphrase and
    // not accepted as a matching pair.
    if (passphrase.empty()) return reportPassphraseRefusal(age::messages::kNoPassphrase);
    if (passphrase.size() > kLongestTypedLine) return reportPassphraseTooLong();
    if (typed->size() > 1 && typed->back() != passphrase)
        return reportPassphraseRefusal(age::messages::kPassphrasesDiffer);

    const std::unique_ptr<files::ProgressSink> progress = progressFor(command.path);
    if (command.action == Action::Decrypt)
        return reportResult(
            command.action, command.path,
            age::decryptFile(command.path, passphrase, *progress, files::systemFiles(), {}, {},
                             existingOutput(command)));
    // Asked of new passphrases only: decrypting has returned above, so a file already encrypted
    // under such a passphrase can still be opened.
    if (const auto reason = passphrases::untypable(passphrase))
        return reportPassphraseRefusal(passphrases::untypableMessage(*reason));
    // A warning only: whatever it finds, the encryption goes on.
    reportWeakPassphrase(passphrase);
    return reportResult(
        command.action, command.path,
        age::encryptFile(command.path, passphrase, *progress, files::systemFiles(),
                         {.armored = command.armored}, {}, existingOutput(command)));
}

}  // namespace kestrelle::cli
