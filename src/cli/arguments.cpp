// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <optional>

#include "engine/password_rules.h"

namespace kestrelle::cli {

namespace {

std::optional<Action> actionNamed(std::string_view word) {
    if (word == "protect") return Action::Protect;
    if (word == "unprotect") return Action::Unprotect;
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
    // The limit comes from the password rule itself; the text goes round it.
    constexpr std::string_view beforeLimit =
        "Usage: kestrelle-cli protect [--password-stdin] FILE\n"
        "       kestrelle-cli unprotect [--password-stdin] FILE\n"
        "       kestrelle-cli --help\n"
        "\n"
        "  protect    writes the protected copy of the text FILE next to it: the file name\n"
        "             cut at its first \".\", then \".kst\" (letter.txt gives letter.kst)\n"
        "  unprotect  writes the text of the protected FILE next to it: the file name cut\n"
        "             at its first \".\", then \".txt\" (letter.kst gives letter.txt)\n"
        "\n"
        "The password is asked on the terminal, without echo, after \"Enter a Password:\";\n"
        "with --password-stdin it is the first line of standard input instead. It is never\n"
        "taken from the command line or the environment. A password is UTF-8 text without\n"
        "control characters (such as tabs) of at most ";
    constexpr std::string_view afterLimit =
        " characters; trailing spaces count\n"
        "toward them but are not compared, and upper and lower case differ.\n"
        "\n"
        "Exit status: 0 completed, 1 failed, 2 password refused (empty, too long, not UTF-8,\n"
        "holding a control character, or incorrect), 64 wrong usage.\n";
    return std::string(beforeLimit) + std::to_string(engine::kMaxPasswordCharacters) +
           std::string(afterLimit);
}

}  // namespace kestrelle::cli
