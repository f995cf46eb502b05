// SPDX-License-Identifier: MIT
#include "dialogs/costly_passphrase_try.h"

#include <fstream>
#include <optional>

#include "age/age_files.h"
#include "age/scrypt_cost.h"
#include "platform/message_box.h"

namespace kestrelle::dialogs {

namespace {

// Asks before a Passphrase is tried on a file whose scrypt work factor makes each try unusually
// slow. fileStart reads the first bytes of the file, and costlyTryAgreed finds the work factor in
// such bytes. It answers true without a question when there is no work factor, when it is no
// higher than usual, or when it is beyond what the reader takes.
constexpr const char* kCostTitle = "Decrypt";

std::string costQuestion(const age::ScryptCost& cost) {
    return "Each Passphrase tried on this file takes " + age::describeCost(cost) +
           ", far more than usual.  Try a Passphrase on it?";
}

}  // namespace

bool costlyTryAgreed(platform::Platform& platform, std::string_view fileStart) {
    const std::optional<int> workFactor = age::scryptWorkFactorOf(fileStart);
    // Beyond the most the reader takes, the file is refused before any work.
    if (!workFactor || *workFactor <= age::kUsualWorkFactor ||
        *workFactor > age::kMaxReadWorkFactor)
        return true;
    // Only an explicit Yes agrees; No is the default button.
    return platform.msgBox(costQuestion(age::scryptCost(*workFactor)),
                           platform::MessageStyle::QuestionYesNoDefaultNo,
                           kCostTitle) == platform::Answer::Yes;
}

std::string fileStart(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string start(age::kScryptLookAhead, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // Cuts off the zeros that a short file left unfilled; a file that cannot be opened gives an
    // empty string.
    start.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return start;
}

}  // namespace kestrelle::dialogs
