// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as an age file, binary or armored, with a fixed passphrase, in a folder
// in memory:
//   - every run ends in one of its outcomes, with a reason unless it completed;
//   - the text file appears exactly when the run completed, and nothing else is ever left;
//   - reading to memory agrees with reading to a file, outcome and text.
// The seeds are files of that passphrase with work factors 1 and 2, so that the fuzzer gets
// past the header into the payload; a work factor above 4 is refused here, before any work, so
// that no run waits for scrypt. (The program's own limit is 22.)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "age/age_files.h"
#include "age/no_progress.h"
#include "age_outcomes.h"
#include "support/memory_files.h"

namespace {

namespace age = kestrelle::age;
namespace files = kestrelle::files;
using kestrelle::test_support::Bytes;
using kestrelle::test_support::MemoryFiles;

constexpr std::string_view kPassphrase = "password";
constexpr age::DecryptOptions kCheapWorkFactors{.maxWorkFactor = 4};

const std::string kEncrypted = "in memory/letter.age";
const std::string kText = "in memory/letter";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFiles folder;
    folder.put(kEncrypted,
               {std::make_shared<const Bytes>(data, data + size), std::filesystem::perms(0644)});
    age::NoProgress progress;
    const age::Result result =
        age::decryptFile(kEncrypted, kPassphrase, progress, folder, kCheapWorkFactors);
    kestrelle::fuzz::requireOneOutcome(
        folder, result, age::decryptBytes({data, size}, kEncrypted, kPassphrase, kCheapWorkFactors),
        kEncrypted, kText);
    return 0;
}
