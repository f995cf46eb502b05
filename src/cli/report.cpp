// SPDX-License-Identifier: MIT
#include "cli/report.h"

#include <iostream>
#include <string_view>

#include "cli/exit_status.h"
#include "engine/messages.h"

namespace kestrelle::cli {

namespace {

std::string_view failureText(Action action) {
    return action == Action::Protect ? engine::messages::kProtectFailure
                                     : engine::messages::kUNProtectFailure;
}

std::string_view completionText(Action action) {
    return action == Action::Protect ? engine::messages::kProtectionComplete
                                     : engine::messages::kUNProtectionComplete;
}

int reportFailure(Action action, std::string_view reason) {
    std::cerr << failureText(action) << '\n';
    if (!reason.empty()) std::cerr << reason << '\n';
    return exitFailed;
}

}  // namespace

int reportHelp() {
    std::cout << usageText();
    return exitCompleted;
}

int reportUsageError(const UsageError& error) {
    std::cerr << "kestrelle-cli: " << error.problem << "\n\n" << usageText();
    return exitWrongUsage;
}

int reportNoTerminal() {
    std::cerr << "kestrelle-cli: there is no terminal to ask the password on; give it as the "
                 "first line of standard input with --password-stdin.\n";
    return exitWrongUsage;
}

int reportUnusableFile(Action action, const std::string& problem) {
    return reportFailure(action, problem);
}

int reportRefusal(engine::PasswordRefusal refusal) {
    std::cerr << engine::messages::passwordRefusal(refusal) << '\n';
    return exitPasswordRefused;
}

int reportResult(Action action, const engine::Result& result) {
    switch (result.outcome) {
        case engine::Outcome::Completed:
            std::cout << completionText(action) << '\n' << result.outputPath << '\n';
            return exitCompleted;
        case engine::Outcome::WrongPassword:
            std::cerr << engine::messages::kPasswordIncorrect << '\n';
            return exitPasswordRefused;
        case engine::Outcome::Failed:
            break;
    }
    return reportFailure(action, result.reason);
}

}  // namespace kestrelle::cli
