// SPDX-License-Identifier: MIT
// Reads arbitrary bytes as an age file for keys, binary or armored, with a fixed X25519
// identity and a fixed SSH Ed25519 one, in a folder in memory:
//   - every run ends in one of its outcomes, with a reason unless it completed;
//   - the text file appears exactly when the run completed, and nothing else is ever left;
//   - reading to memory agrees with reading to a file, outcome and text.
// The seeds are files for those two keys (and for others), so that the fuzzer gets past the
// X25519 and ssh-ed25519 stanzas into the payload.
#include <sodium.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "age/key_files.h"
#include "age/keys.h"
#include "age/no_progress.h"
#include "age_outcomes.h"
#include "support/memory_files.h"

namespace {

namespace age = kestrelle::age;
namespace files = kestrelle::files;
using kestrelle::test_support::Bytes;
using kestrelle::test_support::MemoryFiles;

const std::string kEncrypted = "in memory/letter.age";
const std::string kText = "in memory/letter";

// The X25519 secret key 0x01 0x02 …, and the Ed25519 seed 0x21 0x22 …: the seeds' keys.
const age::Identities& identities() {
    static const age::Identities keys = [] {
        std::array<unsigned char, 32> x25519{};
        std::array<unsigned char, 32> seed{};
        for (std::size_t i = 0; i < x25519.size(); ++i) {
            x25519[i] = static_cast<unsigned char>(i + 1);
            seed[i] = static_cast<unsigned char>(i + 0x21);
        }
        age::Identities made;
        made.push_back(age::Identity::x25519(x25519));
        std::array<unsigned char, 32> publicKey{};
        std::array<unsigned char, 64> signing{};
        crypto_sign_seed_keypair(publicKey.data(), signing.data(), seed.data());
        made.push_back(age::Identity::sshEd25519(seed, publicKey));
        return made;
    }();
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryFiles folder;
    folder.put(kEncrypted,
               {std::make_shared<const Bytes>(data, data + size), std::filesystem::perms(0644)});
    age::NoProgress progress;
    const age::Result result = age::decryptFile(kEncrypted, identities(), progress, folder);
    kestrelle::fuzz::requireOneOutcome(folder, result,
                                       age::decryptBytes({data, size}, kEncrypted, identities()),
                                       kEncrypted, kText);
    return 0;
}
