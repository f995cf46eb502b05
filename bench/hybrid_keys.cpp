// SPDX-License-Identifier: MIT
// What a post-quantum recipient costs a file beyond an X25519 one: the payload is sealed the
// same way for both, so the difference is all in the stanza. Times, each the median of its
// rounds of many runs: making the stanza for one recipient (encrypt) and opening it with its
// identity (decrypt), for X25519 and for mlkem768x25519; making a post-quantum identity
// (keygen); one X-Wing decapsulation alone.
//   hybrid_keys
// Goal (exit 1 when it is missed): the post-quantum stanza costs at most 1 ms more than the
// X25519 one, to make and to open.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "age/header.h"
#include "age/key_stanzas.h"
#include "age/keys.h"
#include "age/secure_bytes.h"
#include "mlkem/x_wing.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace age = kestrelle::age;
namespace xwing = kestrelle::mlkem::xwing;

constexpr int kRounds = 7;
constexpr int kRunsPerRound = 200;
constexpr double kGoalMilliseconds = 1.0;
constexpr std::size_t kFileKeySize = 16;

// Milliseconds of one run, the median of the rounds' means.
double milliseconds(const std::function<void()>& run) {
    run();  // warm: the first run fetches OpenSSL's algorithms
    std::vector<double> means;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < kRunsPerRound; ++i) run();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        means.push_back(took.count() / kRunsPerRound);
    }
    std::sort(means.begin(), means.end());
    return means[means.size() / 2];
}

struct Kind {
    const char* name;
    age::Identity identity;
};

}  // namespace

int main() {
    const age::SecureBytes fileKey(kFileKeySize);
    Kind kinds[] = {{"X25519", age::Identity::generate()},
                    {"mlkem768x25519", age::Identity::generatePostQuantum()}};
    double wrap[2] = {}, unwrap[2] = {};
    for (int k = 0; k < 2; ++k) {
        const age::Recipient recipient = kinds[k].identity.recipient();
        const age::Stanza stanza = age::wrapFileKey(fileKey, recipient);
        wrap[k] = milliseconds([&] { age::wrapFileKey(fileKey, recipient); });
        unwrap[k] = milliseconds([&] {
            if (!age::unwrapFileKey(stanza, kinds[k].identity)) std::abort();
        });
    }
    const double keygen = milliseconds([] { age::Identity::generatePostQuantum(); });
    const age::Identity& pq = kinds[1].identity;
    const age::Stanza stanza = age::wrapFileKey(fileKey, pq.recipient());
    std::vector<std::uint8_t> ciphertext(xwing::kCiphertextSize);
    std::array<std::uint8_t, xwing::kSharedSecretSize> secret{};
    std::array<std::uint8_t, xwing::kEncapsulationRandomSize> random{};
    std::vector<std::uint8_t> publicKey = pq.hybridKey();
    if (!xwing::encapsulate(std::span(publicKey).first<xwing::kPublicKeySize>(), random,
                            std::span(ciphertext).first<xwing::kCiphertextSize>(), secret))
        return 1;
    const double decapsulation = milliseconds([&] {
        if (!xwing::decapsulate(pq.secret().span().first<xwing::kSeedSize>(),
                                std::span(ciphertext).first<xwing::kCiphertextSize>(), secret))
            std::abort();
    });

    std::printf("The stanza of one recipient, median of %d rounds of %d runs, milliseconds\n\n",
                kRounds, kRunsPerRound);
    std::printf("  %-16s %10s %10s\n", "stanza", "encrypt", "decrypt");
    for (int k = 0; k < 2; ++k)
        std::printf("  %-16s %10.3f %10.3f\n", kinds[k].name, wrap[k], unwrap[k]);
    std::printf("  %-16s %10.3f %10.3f\n", "difference", wrap[1] - wrap[0], unwrap[1] - unwrap[0]);
    std::printf("\n  post-quantum keygen          %8.3f ms\n", keygen);
    std::printf("  one X-Wing decapsulation     %8.3f ms\n\n", decapsulation);
    bool missed = false;
    for (const auto& [name, difference] :
         {std::pair{"encrypt", wrap[1] - wrap[0]}, std::pair{"decrypt", unwrap[1] - unwrap[0]}}) {
        const bool holds = difference <= kGoalMilliseconds;
        std::printf("  %-8s goal: post-quantum at most 1 ms more per file %s\n", name,
                    holds ? "holds" : "MISSED");
        missed = missed || !holds;
    }
    std::printf("\n%s\n", missed ? "Some goals do not hold." : "All goals hold.");
    return missed ? 1 : 0;
}
