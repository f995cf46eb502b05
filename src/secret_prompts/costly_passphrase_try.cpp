// SPDX-License-Identifier: MIT
#include "secret_prompts/costly_passphrase_try.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "age/age_files.h"
#include "age/scrypt_cost.h"
#include "platform/message_box.h"

namespace kestrelle::secret_prompts {

namespace {

// Puts a Yes/No question before a passphrase is tried where one try is expensive. costlyTryAgreed
// works out the cost from a file's leading bytes, such as fileStart returns, and asks only when
// the work factor lies above the usual one and within the reader's limit. costlyIdentityTryAgreed
// gets its cost already worded and asks at every call.
constexpr const char* kCostTitle = "Decrypt";
constexpr const char* kIdentityCostTitle = "Open an Identity File";

std::string costQuestion(const std::string& file, const std::string& cost) {
    return "Each Passphrase tried on " + file + " takes " + cost +
           ", far more than usual.  Try a Passphrase on it?";
}

// Any answer but Yes counts as a refusal, and No is the default button, so Enter alone starts no
// costly try.
bool agreed(platform::Platform& platform, const std::string& question, const char* title) {
    return platform.msgBox(question, platform::MessageStyle::QuestionYesNoDefaultNo, title) ==
           platform::Answer::Yes;
}

}  // namespace

bool costlyTryAgreed(platform::Platform& platform, std::string_view fileStart) {
    const std::optional<int> workFactor = age::scryptWorkFactorOf(fileStart);
    // Beyond the most the reader takes, the file is refused before any work.
    if (!workFactor || *workFactor <= age::kUsualWorkFactor ||
        *workFactor > age::kMaxReadWorkFactor)
        return true;
    return agreed(platform,
                  costQuestion("this file", age::describeCost(age::scryptCost(*workFactor))),
                  kCostTitle);
}

bool costlyIdentityTryAgreed(platform::Platform& platform, const std::string& path,
                             const std::string& cost) {
    return agreed(
        platform,
        costQuestion("the identity file " + std::filesystem::path(path).filename().string(), cost),
        kIdentityCostTitle);
}

std::string fileStart(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string start(age::kScryptLookAhead, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    // gcount() tells how many bytes arrived even when read() stops early at the end of a short
    // file; a file that did not open gives 0, hence an empty string.
    start.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return start;
}

}  // namespace kestrelle::secret_prompts
