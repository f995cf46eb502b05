// SPDX-License-Identifier: MIT
#include "cli/key_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "age/created_time.h"
#include "age/keys.h"
#include "age/messages.h"
#include "cli/exit_status.h"
#include "cli/password_prompt.h"
#include "cli/report.h"
#include "files/whole_file.h"

namespace kestrelle::cli {

namespace {

// Makes a new age identity, or with -y prints the recipients of the identities in a file.
// runKeygen chooses between the two and sends the new identity either to standard output through
// writeAll or to a new file through writeNewFile. The secret text is held in SecureBytes and
// bypasses the output streams, which carry only recipients and messages. identityPassphraseAsker
// serves -y here and also decrypting with identities.
bool writeAll(int fd, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A signal came before anything was written: the same bytes are tried again.
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as failure too, as going on without progress could loop for ever.
        if (written <= 0) return false;
        // write may take only a part: if 120 of 200 bytes went out, the next round starts at byte
        // 120 with 80 left.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file, its owner's alone, written whole or not at all; an existing name is refused.
std::string writeNewFile(const std::string& path, std::span<const unsigned char> bytes) {
    try {
        files::writeNewWholeFile(
            files::systemFiles(), path, bytes,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    } catch (const files::FileExists&) {
        return "\"" + path + "\" exists already: keygen does not replace a file.";
    } catch (const files::FileError& error) {
        return std::string(error.what()) + ".";
    }
    // Empty means written; anything else is the sentence to show.
    return {};
}

int printRecipients(const FileCommand& command) {
    try {
        // The whole file is read before the first line is printed, so a refused file prints no
        // recipients at all.
        for (const age::Identity& identity :
             age::readIdentityFile(command.path, identityPassphraseAsker(command)))
            std::cout << identity.recipient().text << '\n';
    } catch (const age::KeyError& error) {
        return reportKeyRefusal(command.action, error);
    }
    return exitCompleted;
}

}  // namespace

age::PassphraseAsker identityPassphraseAsker(const FileCommand& command) {
    // Holds the command by reference, so the asker must not outlive it. No value is returned when
    // the terminal gives no answer, which differs from an empty passphrase.
    return [&command](const std::string& name) -> std::optional<std::string> {
        if (command.passwordFromStdin) return readPasswordFromStdin();
        auto typed = readFromTerminal({"Enter the Passphrase of the identity file " + name + ": "});
        if (!typed) return std::nullopt;
        return std::move(typed->front());
    };
}

int runKeygen(const FileCommand& command) {
    if (command.recipientsOfIdentities) return printRecipients(command);
    const age::Identity identity =
        command.postQuantum ? age::Identity::generatePostQuantum() : age::Identity::generate();
    const std::string recipient = identity.recipient().text;
    const age::SecureBytes text =
        age::identityFileText(identity, age::createdTime(std::time(nullptr)));
    if (command.outputPath.empty()) {
        // As age-keygen: the identity file on standard output, the public key beside it.
        // Straight to the descriptor: no stream buffer keeps a copy of the secret.
        std::cout.flush();
        if (!writeAll(STDOUT_FILENO, text.span())) {
            std::cerr << age::messages::kKeygenFailure << '\n'
                      << "Cannot write to standard output: " << std::strerror(errno) << ".\n";
            return exitFailed;
        }
        // Goes to standard error so that redirected standard output holds the identity file and
        // nothing else.
        std::cerr << "Public key: " << recipient << '\n';
        return exitCompleted;
    }
    // The success message below is reached only after the file was written, so a public key is not
    // announced for an identity that was not saved.
    if (const std::string problem = writeNewFile(command.outputPath, text.span());
        !problem.empty()) {
        std::cerr << age::messages::kKeygenFailure << '\n' << problem << '\n';
        return exitFailed;
    }
    // Standard output is free here, as the secret went to the file, so the public key can be shown
    // on it.
    std::cout << age::messages::kIdentityComplete << '\n'
              << command.outputPath << '\n'
              << "Public key: " << recipient << '\n';
    return exitCompleted;
}

}  // namespace kestrelle::cli
