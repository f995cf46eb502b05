// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <optional>

#include "age/passphrase_rules.h"
#include "cli/password_prompt.h"
#include "engine/password_rules.h"

namespace kestrelle::cli {

namespace {

std::optional<Action> actionNamed(std::string_view word) {
    if (word == "protect") return Action::Protect;
    if (word == "unprotect") return Action::Unprotect;
    if (word == "encrypt") return Action::Encrypt;
    if (word == "decrypt") return Action::Decrypt;
    return std::nullopt;
}

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h";
}

// Names the option without a value joined to it ("--password=x", "-px"): that may be a
// password, which must not be shown again. The option itself also catches an attempt to pass
// the password on the command line, where other users can read it.
UsageError unknownOption(std::string_view word) {
    constexpr std::size_t kShortOptionLength = 2;  // "-p"
    const std::string_view name = word.starts_with("--") ? word.substr(0, word.find('='))
                                                         : word.substr(0, kShortOptionLength);
    return UsageError{"unknown option \"" + std::string(name) + "\""};
}

}  // namespace

Arguments parseArguments(const std::vector<std::string_view>& words) {
    if (words.empty()) return UsageError{"no command given"};
    if (isHelp(words.front())) {
        if (words.size() > 1) return UsageError{"--help takes nothing after it"};
        return HelpRequest{};
    }
    if (words.front() == "--version") {
        if (words.size() > 1) return UsageError{"--version takes nothing after it"};
        return VersionRequest{};
    }
    const std::optional<Action> action = actionNamed(words.front());
    if (!action && words.front().starts_with("-")) return unknownOption(words.front());
    if (!action) return UsageError{"unknown command \"" + std::string(words.front()) + "\""};

    FileCommand command{*action, {}, false};
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        if (optionsEnded || !word->starts_with("-") || *word == "-") {
            files.push_back(*word);
        } else if (*word == "--") {
            optionsEnded = true;
        } else if (*word == "--password-stdin") {
            command.passwordFromStdin = true;
        } else if (isHelp(*word)) {
            return HelpRequest{};
        } else {
            return unknownOption(*word);
        }
    }
    if (files.empty()) return UsageError{"no FILE given"};
    if (files.size() > 1) return UsageError{"one FILE at a time"};
    command.path = files.front();
    return command;
}

std::string usageText() {
    // The limits come from the rules themselves; the text goes round them.
    return "Usage: kestrelle-cli protect [--password-stdin] FILE\n"
           "       kestrelle-cli unprotect [--password-stdin] FILE\n"
           "       kestrelle-cli encrypt [--password-stdin] FILE\n"
           "       kestrelle-cli decrypt [--password-stdin] FILE.age\n"
           "       kestrelle-cli --help\n"
           "       kestrelle-cli --version\n"
           "\n"
           "  protect    writes the protected copy of the text FILE next to it: the file name\n"
           "             cut at its first \".\", then \".kst\" (letter.txt gives letter.kst)\n"
           "  unprotect  writes the text of the protected FILE next to it: the file name cut\n"
           "             at its first \".\", then \".txt\" (letter.kst gives letter.txt)\n"
           "  encrypt    writes FILE encrypted with a passphrase next to it: the whole name,\n"
           "             then \".age\" (letter.txt gives letter.txt.age)\n"
           "  decrypt    writes the text of the encrypted FILE.age next to it: the name\n"
           "             without \".age\" (letter.txt.age gives letter.txt)\n"
           "\n"
           "A protected file keeps its text from a casual reader only: its password is inside\n"
           "it. An encrypted file keeps it from anyone without the passphrase; it is in the\n"
           "age format, which the standard age tool reads and writes too.\n"
           "\n"
           "The password is asked on the terminal, without echo, after \"Enter a Password:\";\n"
           "with --password-stdin it is the first line of standard input instead. It is never\n"
           "taken from the command line or the environment. A password is UTF-8 text without\n"
           "control characters (such as tabs) of at most " +
           std::to_string(engine::kMaxPasswordCharacters) +
           " characters; trailing spaces count\n"
           "toward them but are not compared, and upper and lower case differ.\n"
           "\n"
           "The passphrase is asked and taken the same way, after \"Enter a Passphrase:\", and\n"
           "asked a second time when encrypting on the terminal. Every character of it counts,\n"
           "spaces too, up to " +
           std::to_string(kLongestTypedLine) + " bytes; one of fewer than " +
           std::to_string(age::kShortPassphraseCharacters) +
           " characters is taken with a warning.\n"
           "\n"
           "Exit status: 0 completed, 1 failed (a damaged or cut short file too), 2 password\n"
           "or passphrase refused (empty, too long, not UTF-8, holding a control character,\n"
           "the two passphrases typed differing, or incorrect), 64 wrong usage.\n";
}

}  // namespace kestrelle::cli
