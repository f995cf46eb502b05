// SPDX-License-Identifier: MIT
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/age_command.h"
#include "cli/arguments.h"
#include "cli/file_work_run.h"
#include "cli/input_file.h"
#include "cli/key_commands.h"
#include "cli/password_prompt.h"
#include "cli/report.h"
#include "cli/signals.h"
#include "engine/password_rules.h"
#include "services/core_dumps.h"
#include "services/freed_memory.h"

using namespace kestrelle::cli;
using kestrelle::engine::PasswordUse;

namespace {

// The password from standard input or, by default, from the terminal; none without a terminal.
std::optional<std::string> typedPassword(const FileCommand& command) {
    // Standard input yields a string even when it is at its end, so only the terminal branch can
    // answer none.
    if (command.passwordFromStdin) return readPasswordFromStdin();
    const auto typed = readFromTerminal({"Enter a Password: "});
    if (!typed) return std::nullopt;
    return typed->front();
}

}  // namespace

int main(int argc, char** argv) {
    // Freed copies of the password and the text are overwritten at once.
    kestrelle::services::overwriteFreedMemory();
    // A crash or SIGQUIT must not write the typed password or the text to a core file.
    const kestrelle::services::CoreDumpsOff noCoreDumps;
    handleSignalsForTheRun();
    const Arguments arguments = parseArguments({argv + 1, argv + argc});
    if (std::holds_alternative<HelpRequest>(arguments)) return reportHelp();
    if (std::holds_alternative<VersionRequest>(arguments)) return reportVersion();
    if (const auto* error = std::get_if<UsageError>(&arguments)) return reportUsageError(*error);
    const auto& command = std::get<FileCommand>(arguments);
    if (command.action == Action::Keygen) return runKeygen(command);

    if (const auto problem = inputFileProblem(command.action, command.path)) {
        return reportUnusableFile(command.action, *problem);
    }
    if (!command.replaceOutput && outputExists(command.action, command.path))
        return reportOutputExists(outputPathOf(command.action, command.path));
    if (worksOnAgeFiles(command.action)) return runAgeCommand(command);

    const auto password = typedPassword(command);
    if (!password) return reportNoTerminal(command.action);
    const PasswordUse use =
        command.action == Action::Protect ? PasswordUse::Protecting : PasswordUse::Unprotecting;
    if (const auto refusal = kestrelle::engine::refusePassword(use, *password)) {
        return reportRefusal(*refusal);
    }
    return reportResult(command.action, command.path, runFileWork(command, *password));
}
