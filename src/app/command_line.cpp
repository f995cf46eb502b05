// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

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

}  // namespace

Invocation readCommandLine(int argc, char* argv[]) {
    // The program's own name stays in the list, because Qt's parser skips the first entry.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A plain-text editor that also protects and encrypts text files."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A file to open once the program has started."),
                                 QStringLiteral("[FILE]"));
    // parse() only reports, where process() would end the program itself. Errors come first, so
    // "--help" beside an unknown option still gives status 64. With two files Qt finds no error,
    // hence the text of our own.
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
    if (parser.positionalArguments().isEmpty()) return {};
    const QString file = parser.positionalArguments().constFirst();
    // encodeName gives the bytes the file system uses for the name.
    return {.exitStatus = std::nullopt,
            .fileToOpen = QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString()};
}

}  // namespace kestrelle::app
