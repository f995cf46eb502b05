// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrelle::app {

namespace {

constexpr int kUsageError = 64;  // EX_USAGE, as kestrelle-cli answers a wrong usage

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The word the parser took for the file, as the bytes it came in: a name that is not UTF-8
// would not come back from a QString. The program's options take no value, so the file is the
// first word that is no option, or the first after "--".
std::string fileWord(int argc, char* argv[]) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !word.starts_with('-') || word == "-") {
            return std::string(word);
        }
    }
    return {};
}

}  // namespace

Invocation readCommandLine(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A plain-text editor that also protects and encrypts text files."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption newInstance(
        QStringLiteral("new-instance"),
        QStringLiteral("Starts a program of its own instead of handing the file to the one "
                       "already running on this display."));
    parser.addOption(newInstance);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A file to open once the program has started."),
                                 QStringLiteral("[FILE]"));
    if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
        const QString why = parser.errorText().isEmpty() ? QStringLiteral("Only one file opens.")
                                                         : parser.errorText();
        print(stderr, why + QStringLiteral("\n\n") + parser.helpText());
        return {.exitStatus = kUsageError, .fileToOpen = {}};
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {.exitStatus = 0, .fileToOpen = {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return {.exitStatus = 0, .fileToOpen = {}};
    }
    return {.exitStatus = std::nullopt,
            .fileToOpen =
                parser.positionalArguments().isEmpty()
                    ? std::string()
                    : std::filesystem::absolute(fileWord(argc, argv)).lexically_normal().string(),
            .newInstance = parser.isSet(newInstance)};
}

}  // namespace kestrelle::app
