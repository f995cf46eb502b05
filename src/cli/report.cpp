// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <iostream>
#include <string_view>

#include "age/messages.h"
#include "cli/exit_status.h"
#include "cli/password_prompt.h"
#include "engine/messages.h"
#include "passphrases/passphrase_strength.h"

namespace kestrelle::cli {

namespace {

// What the user is told when the work on a file completes, and when it fails.
struct ActionTexts {
    // Goes to standard output, followed by the path of the output.
    std::string_view completion;
    // Goes to standard error, after the line that names the reason.
    std::string_view failure;
};

// Decrypt leaves the switch for the return below, so every path returns a value. Without a default
// label, compilers can warn of an Action that is not listed; such an action would get the texts of
// Decrypt.
ActionTexts textsFor(Action action) {
    switch (action) {
        case Action::Protect:
            return {engine::messages::kProtectionComplete, engine::messages::kProtectFailure};
        case Action::Unprotect:
            return {engine::messages::kUNProtectionComplete, engine::messages::kUNProtectFailure};
        case Action::Encrypt:
            return {age::messages::kEncryptionComplete, age::messages::kEncryptFailure};
        case Action::Keygen:
            return {age::messages::kIdentityComplete, age::messages::kKeygenFailure};
        case Action::Decrypt:
            break;
    }
    return {age::messages::kDecryptionComplete, age::messages::kDecryptFailure};
}

// What follows the reason a key is refused: no file was read or written yet.
std::string_view keyRefusalText(Action action) {
    // Keygen takes the identity file text after the switch. Protect and Unprotect are listed with
    // it so that the switch names each action.
    switch (action) {
        case Action::Encrypt:
            return age::messages::kRecipientRefused;
        case Action::Decrypt:
            return age::messages::kIdentityRefused;
        case Action::Protect:
        case Action::Unprotect:
        case Action::Keygen:
            break;
    }
    return age::messages::kIdentityFileRefused;
}

constexpr std::string_view kProgramName = "kestrelle-cli";

// The first line of a failure, in one place so that its form stays the same for scripts:
// "kestrelle-cli: " and then the reason.
void coreToolLine(std::string_view what) {
    std::cerr << kProgramName << ": " << what << '\n';
}

// The reason of a failed work already names its file ("cannot write letter.kst: ...").
int reportFailure(Action action, const std::string& path, std::string_view reason) {
    // Without a reason the path stands in for it, so that the line still names a file:
    // "kestrelle-cli: letter.kst".
    coreToolLine(reason.empty() ? path : reason);
    std::cerr << textsFor(action).failure << '\n';
    return exitFailed;
}

// Unlike a failure's reason, `what` names no file, so the path is put before it: "kestrelle-cli:
// letter.kst: incorrect password". The exit status differs from that of a failure, so a script can
// tell a wrong password from a file that could not be worked on.
int reportIncorrect(const std::string& path, std::string_view what, std::string_view message) {
    coreToolLine(path + ": " + std::string(what));
    std::cerr << message << '\n';
    return exitPasswordRefused;
}

// Two lines, the text and then the output's path, so that the last line of standard output is the
// path alone.
int reportCompletion(Action action, const std::string& outputPath) {
    std::cout << textsFor(action).completion << '\n' << outputPath << '\n';
    return exitCompleted;
}

}  // namespace

int reportHelp() {
    std::cout << usageText();
    return exitCompleted;
}

int reportVersion() {
    std::cout << kProgramName << ' ' << KESTRELLE_VERSION << '\n';
    return exitCompleted;
}

int reportUsageError(const UsageError& error) {
    std::cerr << kProgramName << ": " << error.problem << "\n\n" << usageText();
    return exitWrongUsage;
}

// main comes here when no password could be read from the terminal. The status is that of wrong
// usage, because another way of calling, with --password-stdin, gets past it.
int reportNoTerminal(Action action) {
    std::cerr << kProgramName << ": there is no terminal to ask the "
              << (worksOnAgeFiles(action) ? "passphrase" : "password")
              << " on; give it as the first line of standard input with --password-stdin.\n";
    return exitWrongUsage;
}

// The brief line must come first, as scripts expect; the dialog's text and the longer explanation
// follow for the user.
int reportUnusableFile(Action action, const FileProblem& problem) {
    coreToolLine(problem.brief);
    std::cerr << textsFor(action).failure << '\n' << problem.explanation << '\n';
    return exitFailed;
}

// main calls this before it asks for a password, so nobody types one for a run that cannot write
// its output.
int reportOutputExists(const std::string& outputPath) {
    coreToolLine(outputPath + ": File exists; use -f to replace it");
    return exitFailed;
}

// Only turns the refusal into its text; the printing and the status are shared with refused
// passphrases.
int reportRefusal(engine::PasswordRefusal refusal) {
    return reportPassphraseRefusal(engine::messages::passwordRefusal(refusal));
}

int reportPassphraseRefusal(std::string_view message) {
    std::cerr << message << '\n';
    return exitPasswordRefused;
}

// The line reader keeps up to 4097 bytes, one more than kLongestTypedLine, so a line that is too
// long can be told from one of exactly 4096. The text takes its number from the same constant and
// so follows a change of it.
int reportPassphraseTooLong() {
    std::cerr << "The passphrase is too long: a passphrase has at most " << kLongestTypedLine
              << " bytes.\n";
    return exitPasswordRefused;
}

// Returns no status, since a weak passphrase is not refused; for one that is not weak nothing is
// printed.
void reportWeakPassphrase(std::string_view passphrase) {
    const passphrases::PassphraseStrength strength = passphrases::estimateStrength(passphrase);
    if (!passphrases::isWeak(strength)) return;
    std::cerr << "Warning: " << passphrases::weakPassphraseWarning(strength) << '\n';
}

void reportGeneratedPassphrase(std::string_view passphrase) {
    std::cerr << "Passphrase: " << passphrase << '\n'
              << "Write it down and keep it safe: it is not shown again, and without it the file "
                 "cannot be opened.\n";
}

int reportResult(Action action, const std::string& path, const files::Result& result) {
    switch (result.outcome) {
        case files::Outcome::Completed:
            return reportCompletion(action, result.outputPath);
        case files::Outcome::WrongPassword:
            return reportIncorrect(path, "incorrect password",
                                   engine::messages::kPasswordIncorrect);
        case files::Outcome::Failed:
            break;
    }
    return reportFailure(action, path, result.reason);
}

int reportResult(Action action, const std::string& path, const age::Result& result, KeysUsed used) {
    switch (result.outcome) {
        case age::Outcome::Completed:
            return reportCompletion(action, result.outputPath);
        case age::Outcome::WrongPassphrase:
            // With identities this outcome means that none of them opened the file, so speaking of
            // an incorrect passphrase would mislead. The status stays the same as for a wrong
            // passphrase.
            if (used == KeysUsed::Identities) {
                std::cerr << age::messages::kNoIdentityMatches << '\n' << result.reason << '\n';
                return exitPasswordRefused;
            }
            return reportIncorrect(path, "incorrect passphrase",
                                   age::messages::kPassphraseIncorrect);
        // These three share one text and one status; only result.reason tells them apart.
        case age::Outcome::Damaged:
        case age::Outcome::Truncated:
        case age::Outcome::Failed:
            break;
    }
    return reportFailure(action, path, result.reason);
}

// A wrong passphrase here is that of an identity file, not of the age file. It has no core tool
// line: the message comes first and the error's own text after it. Other errors start with that
// line and end with the text for the action.
int reportKeyRefusal(Action action, const age::KeyError& error) {
    if (error.outcome() == age::Outcome::WrongPassphrase) {
        std::cerr << age::messages::kPassphraseIncorrect << '\n' << error.what() << '\n';
        return exitPasswordRefused;
    }
    coreToolLine(error.what());
    std::cerr << keyRefusalText(action) << '\n';
    return exitFailed;
}

}  // namespace kestrelle::cli
