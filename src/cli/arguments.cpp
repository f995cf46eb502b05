#include "cli/arguments.h"

#include <optional>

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

}  // namespace

Arguments parseArguments(const std::vector<std::string_view>& words) {
    if (words.empty()) return UsageError{"no command given"};
    if (isHelp(words.front())) {
        if (words.size() > 1) return UsageError{"--help takes nothing after it"};
        return HelpRequest{};
    }
    const std::optional<Action> action = actionNamed(words.front());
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
            // Also catches an attempt to pass the password itself: other users can read argv.
            return UsageError{"unknown option \"" + std::string(*word) + "\""};
        }
    }
    if (files.empty()) return UsageError{"no FILE given"};
    if (files.size() > 1) return UsageError{"one FILE at a time"};
    command.path = files.front();
    return command;
}

std::string_view usageText() {
    return "Usage: kestrelle-cli protect [--password-stdin] FILE\n"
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
           "taken from the command line or the environment. A password has at most 12\n"
           "characters; upper and lower case differ.\n"
           "\n"
           "Exit status: 0 completed, 1 failed, 2 password refused (empty, too long or\n"
           "incorrect), 64 wrong usage.\n";
}

}  // namespace kestrelle::cli
