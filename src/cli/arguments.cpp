// SPDX-License-Identifier: MIT
#include "cli/arguments.h"

#include <optional>

#include "cli/password_prompt.h"
#include "engine/password_rules.h"
#include "passphrases/passphrase_generator.h"
#include "passphrases/passphrase_strength.h"

namespace kestrelle::cli {

namespace {

// Turns the words of the command line into one Arguments value: a file command, a request for help
// or version, or the first usage error met. parseArguments finds the command with actionNamed,
// then walks the other words once and fills a FileCommand, looking up options that take a value in
// kValueOptions. Rules that join several options are checked after the walk, so the order in which
// options were typed does not matter to them. No file is looked at here; a path is only text.
// usageText describes the same commands and options for the user, so a change to one calls for a
// change to the other.
std::optional<Action> actionNamed(std::string_view word) {
    if (word == "protect") return Action::Protect;
    if (word == "unprotect") return Action::Unprotect;
    if (word == "encrypt") return Action::Encrypt;
    if (word == "decrypt") return Action::Decrypt;
    if (word == "keygen") return Action::Keygen;
    return std::nullopt;
}

bool isHelp(std::string_view word) {
    return word == "--help" || word == "-h";
}

// Names the option without a value joined to it ("--password=x", "-px"): that may be a
// password, which must not be shown again. The option itself also catches an attempt to pass
// the password on the command line, where other users can read it.
UsageError unknownOption(std::string_view word) {
    // Cuts "-px" down to "-p"; what is joined to a short option never reaches the message.
    constexpr std::size_t kShortOptionLength = 2;  // "-p"
    // "--password=x" has its "=" at index 10, so the first 10 characters, "--password", are kept.
    // Without an "=" find gives npos and substr keeps the whole word.
    const std::string_view name = word.starts_with("--") ? word.substr(0, word.find('='))
                                                         : word.substr(0, kShortOptionLength);
    return UsageError{"unknown option \"" + std::string(name) + "\""};
}

// An option that takes a value: "-r VALUE", "--recipient VALUE" or "--recipient=VALUE".
struct ValueOption {
    std::string_view shortName;
    std::string_view longName;
    Action action;  // the one command that takes it
    // What the message calls the value when it is missing, as in "-r needs a RECIPIENT after it".
    std::string_view valueName;
};

// A new row for encrypt or decrypt also needs its line in valuesOf, which takes any option it does
// not know for -i. A second row for keygen would need its own branch in parseArguments, where each
// keygen value goes to outputPath.
constexpr ValueOption kValueOptions[] = {
    {"-r", "--recipient", Action::Encrypt, "RECIPIENT"},
    {"-R", "--recipients-file", Action::Encrypt, "FILE"},
    {"-i", "--identity", Action::Decrypt, "FILE"},
    {"-o", "--output", Action::Keygen, "FILE"},
};

// The pointer is into the constant table, so it stays valid for the whole run; null means that the
// word is no option with a value.
const ValueOption* valueOptionNamed(std::string_view word) {
    for (const ValueOption& option : kValueOptions) {
        // The character after the long name must be "=", since one name begins another:
        // "--recipients-file=x" starts with "--recipient", but an "s" follows at index 11, so the
        // first row is passed over and the second one matches. Short names match only as a whole
        // word: "-rVALUE" is not found here and ends as an unknown option.
        if (word == option.shortName || word == option.longName ||
            (word.starts_with(option.longName) && word.substr(option.longName.size(), 1) == "="))
            return &option;
    }
    return nullptr;
}

// The reverse of actionNamed; the two must agree on the words. There is no default case, so a
// compiler that warns of unhandled enumerators can point out a new Action here.
std::string_view commandName(Action action) {
    switch (action) {
        case Action::Protect:
            return "protect";
        case Action::Unprotect:
            return "unprotect";
        case Action::Encrypt:
            return "encrypt";
        case Action::Decrypt:
            return "decrypt";
        case Action::Keygen:
            break;
    }
    return "keygen";
}

// Gives the list inside the command itself, so that the caller's append lands there. It must not
// be called for -o, which would end up among the identity files; parseArguments keeps keygen's
// value away from it.
std::vector<std::string>& valuesOf(FileCommand& command, const ValueOption& option) {
    if (option.shortName == "-r") return command.recipients;
    if (option.shortName == "-R") return command.recipientFiles;
    return command.identityFiles;
}

// What the options of keys ask that the command cannot give; empty when nothing.
std::optional<UsageError> keyOptionsProblem(const FileCommand& command) {
    // The walk accepts -a, -f, -y and --pq for every command, so this is where they are refused
    // for a command that has no use for them.
    if (command.armored && command.action != Action::Encrypt)
        return UsageError{"-a is for encrypt only"};
    if (command.replaceOutput && command.action == Action::Keygen)
        return UsageError{"-f is not for keygen: it never replaces a file"};
    if (command.recipientsOfIdentities && command.action != Action::Keygen)
        return UsageError{"-y is for keygen only"};
    if (command.postQuantum && command.action != Action::Keygen)
        return UsageError{"--pq is for keygen only"};
    // Only encrypt can get here with recipients, because the walk refuses -r and -R for other
    // commands; the message can therefore name encrypt. Identity files with --password-stdin are
    // let through: standard input then answers for the passphrase of the identity file.
    if (command.forKeys() && (command.passwordFromStdin || command.generatePassphrase)) {
        return UsageError{
            "encrypt takes recipients or a passphrase, not both: the age format does not mix "
            "them"};
    }
    return std::nullopt;
}

}  // namespace

// The views need to live only during the call, because whatever the result keeps is copied into
// its own strings.
Arguments parseArguments(const std::vector<std::string_view>& words) {
    if (words.empty()) return UsageError{"no command given"};
    // As the first word, help must stand alone: "--help encrypt" is an error. After a command it
    // wins over the words behind it, so "encrypt --help x" gives help.
    if (isHelp(words.front())) {
        if (words.size() > 1) return UsageError{"--help takes nothing after it"};
        return HelpRequest{};
    }
    if (words.front() == "--version") {
        if (words.size() > 1) return UsageError{"--version takes nothing after it"};
        return VersionRequest{};
    }
    const std::optional<Action> action = actionNamed(words.front());
    // A leading dash is tested apart from other unknown words, so that "--password=x" in the first
    // place is cut by unknownOption and not quoted whole.
    if (!action && words.front().starts_with("-")) return unknownOption(words.front());
    if (!action) return UsageError{"unknown command \"" + std::string(words.front()) + "\""};

    FileCommand command;
    command.action = *action;
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (auto word = words.begin() + 1; word != words.end(); ++word) {
        // A lone "-" counts as a file name, and so does everything after "--": "encrypt --
        // -notes.txt" names the file "-notes.txt". Because optionsEnded is tested first, a second
        // "--" is a file name too.
        if (optionsEnded || !word->starts_with("-") || *word == "-") {
            files.push_back(*word);
        } else if (*word == "--") {
            optionsEnded = true;
        } else if (*word == "--password-stdin") {
            command.passwordFromStdin = true;
        } else if (*word == "-f" || *word == "--force") {
            command.replaceOutput = true;
        } else if (*word == "-a" || *word == "--armor") {
            command.armored = true;
        } else if (*word == "-y") {
            command.recipientsOfIdentities = true;
        } else if (*word == "--pq" || *word == "-pq") {
            command.postQuantum = true;
        } else if (const ValueOption* option = valueOptionNamed(*word)) {
            // The option without a joined value, for the messages: "--recipient=age1x" gives
            // "--recipient", and "-r" has no "=" and stays whole.
            const std::string name(word->substr(0, word->find('=')));
            // Tested before the value is taken, so "decrypt -r" is told that -r is for encrypt,
            // not that its value is missing.
            if (option->action != *action) {
                return UsageError{name + " is for " + std::string(commandName(option->action)) +
                                  " only"};
            }
            std::string_view value;
            // Only the first "=" separates, so "--identity=a=b" names the file "a=b".
            if (const auto equals = word->find('='); equals != std::string_view::npos) {
                value = word->substr(equals + 1);
            } else if (word + 1 != words.end()) {
                // Steps the walk itself onward, so the value is not read again as a file or an
                // option. The next word is taken whatever it looks like: "-i --force" names an
                // identity file "--force" and does not set -f.
                value = *++word;
            }
            // Catches three cases at once: an option at the end of the line, "--output=" with
            // nothing behind it, and an empty word as the value.
            if (value.empty())
                return UsageError{name + " needs a " + std::string(option->valueName) +
                                  " after it"};
            if (option->action == Action::Keygen) {
                // A path that is not empty shows that -o came before. This works because empty
                // values were refused above.
                if (!command.outputPath.empty()) return UsageError{"-o is given once"};
                command.outputPath = value;
            } else {
                valuesOf(command, *option).emplace_back(value);
            }
        } else if (*word == "--generate" && *action == Action::Encrypt) {
            // For other commands this branch does not match, and "decrypt --generate" ends as an
            // unknown option.
            command.generatePassphrase = true;
        } else if (isHelp(*word)) {
            return HelpRequest{};
        } else {
            return unknownOption(*word);
        }
    }
    // Waits for the end of the walk, so "-r X --generate" and "--generate -r X" are refused alike.
    if (const auto problem = keyOptionsProblem(command)) return *problem;
    if (*action == Action::Keygen) {
        // The walk takes no value for -y; its FILE arrives as an ordinary file name, so "keygen
        // FILE -y" means the same as "keygen -y FILE".
        if (command.recipientsOfIdentities) {
            if (!command.outputPath.empty()) return UsageError{"keygen -y takes no -o"};
            if (command.postQuantum) return UsageError{"keygen -y takes no --pq"};
            if (files.empty()) return UsageError{"keygen -y needs the identity FILE"};
        } else if (!files.empty()) {
            return UsageError{"keygen takes no FILE: -o FILE names the new identity file"};
        }
        if (files.size() > 1) return UsageError{"one FILE at a time"};
        // Without -y there is no file by now and the path stays empty; runKeygen looks at
        // recipientsOfIdentities, not at the path, to tell the two uses apart.
        if (!files.empty()) command.path = files.front();
        return command;
    }
    // With recipients either option was already refused above, so this concerns encrypting with a
    // passphrase alone.
    if (command.generatePassphrase && command.passwordFromStdin)
        return UsageError{"--generate and --password-stdin cannot be used together"};
    if (files.empty()) return UsageError{"no FILE given"};
    if (files.size() > 1) return UsageError{"one FILE at a time"};
    command.path = files.front();
    return command;
}

// The compiler joins neighbouring literals, so the text is broken only where a number goes in. The
// limit on guesses is cast to int because it is shown as an exponent: a value of 7.5 would read
// "10^7".
std::string usageText() {
    // The limits come from the rules themselves; the text goes round them.
    return "Usage: kestrelle-cli protect [-f] [--password-stdin] FILE\n"
           "       kestrelle-cli unprotect [-f] [--password-stdin] FILE\n"
           "       kestrelle-cli encrypt [-f] [-a] [--password-stdin | --generate] FILE\n"
           "       kestrelle-cli decrypt [-f] [--password-stdin] FILE.age\n"
           "       kestrelle-cli encrypt [-f] [-a] (-r RECIPIENT | -R FILE)... FILE\n"
           "       kestrelle-cli decrypt [-f] [--password-stdin] -i FILE... FILE.age\n"
           "       kestrelle-cli keygen [--pq] [-o FILE]\n"
           "       kestrelle-cli keygen -y FILE\n"
           "       kestrelle-cli --help\n"
           "       kestrelle-cli --version\n"
           "\n"
           "  protect    writes the protected copy of the text FILE next to it: the file name\n"
           "             cut at its first \".\", then \".kst\" (letter.txt gives letter.kst)\n"
           "  unprotect  writes the text of the protected FILE next to it: the file name cut\n"
           "             at its first \".\", then \".txt\" (letter.kst gives letter.txt)\n"
           "  encrypt    writes FILE encrypted with a passphrase next to it: the whole name,\n"
           "             then \".age\" (letter.txt gives letter.txt.age); with --generate\n"
           "             under a new passphrase of " +
           std::to_string(passphrases::generatedPassphraseWords()) +
           " common words, shown on standard error\n"
           "  decrypt    writes the text of the encrypted FILE.age next to it: the name\n"
           "             without \".age\" (letter.txt.age gives letter.txt)\n"
           "  keygen     writes a new age identity (a secret key) to standard output, or to\n"
           "             the new file FILE of -o (its owner's alone; an existing file is not\n"
           "             replaced), and tells its public key, the recipient; with --pq a\n"
           "             post-quantum one (AGE-SECRET-KEY-PQ-1..., recipient age1pq1...)\n"
           "\n"
           "A file already at the output's name is not replaced: the command fails before it\n"
           "asks anything, unless -f (--force) is given.\n"
           "\n"
           "Options of the age keys, as the standard age tools take them:\n"
           "  -r, --recipient RECIPIENT    encrypt for the public key RECIPIENT: age1...,\n"
           "                               age1pq1... (a plugin's age1NAME1... too) or an\n"
           "                               \"ssh-ed25519 AAAA...\" line; repeatable\n"
           "  -R, --recipients-file FILE   encrypt for every recipient in FILE, one a line,\n"
           "                               \"#\" comments and blank lines; repeatable\n"
           "  -a, --armor                  write the encrypted file as ASCII text (PEM)\n"
           "  -i, --identity FILE          decrypt with the identities in FILE: as\n"
           "                               age-keygen writes them, an OpenSSH Ed25519 private\n"
           "                               key, or either encrypted with a passphrase\n"
           "                               (asked); repeatable\n"
           "  -y FILE                      print the recipient of each identity in FILE\n"
           "Recipients and a passphrase do not mix in one file, nor post-quantum recipients\n"
           "and classical ones. ssh-rsa keys are refused. A plugin's key runs its program,\n"
           "age-plugin-NAME, found on PATH; what it asks is asked on the terminal.\n"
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
           std::to_string(kLongestTypedLine) +
           " bytes; a new one must be UTF-8 text without control\n"
           "characters, and one that could be guessed in fewer than 10^" +
           std::to_string(static_cast<int>(passphrases::kWeakBelowLog10Guesses)) +
           " tries is taken\n"
           "with a warning.\n"
           "\n"
           "Exit status: 0 completed, 1 failed (a damaged or cut short file too, or a key\n"
           "refused), 2 password or passphrase refused (empty, too long, not UTF-8, holding\n"
           "a control character, the two passphrases typed differing, or incorrect) or no\n"
           "identity matching, 64 wrong usage.\n";
}

}  // namespace kestrelle::cli
