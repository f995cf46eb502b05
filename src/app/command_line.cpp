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

// Reads the desktop program's arguments and answers help, the version or a wrong usage on the
// terminal. readCommandLine returns an Invocation that holds either the status to end with, once
// the answer is printed, or the file to open, if one was named. main calls it before it creates
// the QApplication, so it must not need a display.
constexpr int kUsageError = 64;  // EX_USAGE, as kestrelle-cli answers a wrong usage

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// The words the parser took for files, as the bytes they came in, made absolute: a name that is
// not UTF-8 would not come back from a QString. The program's options take no value, so the
// files are the words that are no option, and every word after "--".
std::vector<std::string> fileWords(int argc, char* argv[]) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (optionsEnded || !word.starts_with('-') || word == "-") {
            files.push_back(
                std::filesystem::absolute(std::string(word)).lexically_normal().string());
        }
    }
    return files;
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
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Files to open once the program has started, each in a tab of its own."),
        QStringLiteral("[FILE...]"));
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QStringLiteral("\n\n") + parser.helpText());
        return {.exitStatus = kUsageError, .filesToOpen = {}};
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {.exitStatus = 0, .filesToOpen = {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return {.exitStatus = 0, .filesToOpen = {}};
    }
    return {.exitStatus = std::nullopt,
            .filesToOpen = fileWords(argc, argv),
            .newInstance = parser.isSet(newInstance)};
}

}  // namespace kestrelle::app
