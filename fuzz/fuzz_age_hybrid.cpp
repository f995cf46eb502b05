// SPDX-License-Identifier: MIT
// The post-quantum stanza and the hybrid KEM under hostile bytes. The first byte chooses:
//   - even: the rest is an age file for keys, read with a fixed post-quantum identity (seed
//     0x41 0x42 …) in a folder in memory, which must end in one of its outcomes as any age
//     file does (the seeds hold a file for that identity);
//   - odd: the rest, cut or padded with zeros to 1120 bytes, is an X-Wing ciphertext for the
//     same seed: decapsulating it twice gives the same secret or the same refusal, and the
//     ML-KEM part alone decapsulates to a key (implicit rejection: never a failure).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "age/key_files.h"
#include "age/keys.h"
#include "age/no_progress.h"
#include "age_outcomes.h"
#include "mlkem/ml_kem.h"
#include "mlkem/x_wing.h"
#include "support/memory_files.h"
#include "support/require.h"

namespace {

namespace age = kestrelle::age;
namespace xwing = kestrelle::mlkem::xwing;
using kestrelle::test_support::Bytes;
using kestrelle::test_support::MemoryFiles;
using kestrelle::test_support::require;

const std::string kEncrypted = "in memory/letter.age";
const std::string kText = "in memory/letter";

std::array<unsigned char, xwing::kSeedSize> fixedSeed() {
    std::array<unsigned char, xwing::kSeedSize> seed{};
    for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<unsigned char>(i + 0x41);
    return seed;
}

const age::Identities& identities() {
    static const age::Identities keys = [] {
        age::Identities made;
        made.push_back(age::Identity::postQuantum(fixedSeed()));
        return made;
    }();
    return keys;
}

void readAsAgeFile(const std::uint8_t* data, std::size_t size) {
    MemoryFiles folder;
    folder.put(kEncrypted,
               {std::make_shared<const Bytes>(data, data + size), std::filesystem::perms(0644)});
    age::NoProgress progress;
    const age::Result result = age::decryptFile(kEncrypted, identities(), progress, folder);
    kestrelle::fuzz::requireOneOutcome(folder, result,
                                       age::decryptBytes({data, size}, kEncrypted, identities()),
                                       kEncrypted, kText);
}

void decapsulate(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, xwing::kCiphertextSize> ciphertext{};
    std::copy_n(data, std::min(size, ciphertext.size()), ciphertext.begin());
    const auto seed = fixedSeed();
    std::array<std::uint8_t, xwing::kSharedSecretSize> first{}, second{};
    const bool opened = xwing::decapsulate(seed, ciphertext, first);
    require(xwing::decapsulate(seed, ciphertext, second) == opened,
            "decapsulating the same ciphertext twice ends the same way");
    require(first == second, "and gives the same secret");

    std::array<std::uint8_t, kestrelle::mlkem::kEncapsulationKeySize> ek{};
    std::array<std::uint8_t, kestrelle::mlkem::kDecapsulationKeySize> dk{};
    kestrelle::mlkem::generateKeys(std::span(seed).first<32>(), std::span(seed).first<32>(), ek,
                                   dk);
    std::array<std::uint8_t, kestrelle::mlkem::kSharedKeySize> key{}, again{};
    const auto mlkemPart = std::span(ciphertext).first<kestrelle::mlkem::kCiphertextSize>();
    kestrelle::mlkem::decapsulate(dk, mlkemPart, key);
    kestrelle::mlkem::decapsulate(dk, mlkemPart, again);
    require(key == again, "ML-KEM's decapsulation of any ciphertext is one key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        readAsAgeFile(data + 1, size - 1);
    } else {
        decapsulate(data + 1, size - 1);
    }
    return 0;
}
