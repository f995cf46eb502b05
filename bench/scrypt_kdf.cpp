// SPDX-License-Identifier: MIT
// The three scrypt candidates for a passphrase's key at age's work factor (N = 2^18, r = 8,
// p = 1, 256 MiB): libsodium's, OpenSSL 3's EVP_KDF "SCRYPT" and our own Salsa20/8 cores
// (SSE2, and the portable one for the record). Each must first give RFC 7914's vectors and open
// the stanza of the age test kit's "scrypt" file; then each is timed in turns, best of
// BENCH_REPEATS (default 5) rounds.
//   scrypt_kdf
// Exit status 1 when a candidate misses a vector, or when the key derivation the program uses
// is not the fastest of those that pass (within 3 %, the noise of a shared machine).

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "age/internal/scrypt.h"
#include "age/key_derivation.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Derive = std::function<bool(std::string_view passphrase, std::span<const unsigned char> salt,
                                  std::uint64_t cost, std::uint32_t r, std::uint32_t p,
                                  std::span<unsigned char> key)>;
namespace internal = kestrelle::age::internal;

constexpr int kAgeWorkFactor = 18;
constexpr std::uint32_t kAgeBlockSize = 8;
constexpr std::uint32_t kAgeParallelism = 1;
// A factor on the time of the fastest passing candidate: against 0.600 s the program's derivation
// may take up to 0.618 s.
constexpr double kFastestSlack = 1.03;

// A view, not a copy: the text must outlive the span.
std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Two digits make a byte, so a vector's 128 digits give 64 bytes; `length` is what was really
// decoded, and the result is cut to it.
Bytes fromHex(std::string_view hex) {
    Bytes bytes(hex.size() / 2);
    std::size_t length = 0;
    sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length, nullptr);
    bytes.resize(length);
    return bytes;
}

Bytes fromBase64(std::string_view text) {
    // Four characters carry three bytes, so the text's own length is always room enough: the 22
    // characters of the stanza's salt decode to 16 bytes.
    Bytes bytes(text.size());
    std::size_t length = 0;
    sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                      nullptr, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    bytes.resize(length);
    return bytes;
}

// `derive` fills the whole of the key span it is given, whose size sets the length asked for, and
// returns false when it refuses or fails.
struct Candidate {
    const char* name;
    Derive derive;
};

bool sodiumScrypt(std::string_view passphrase, std::span<const unsigned char> salt,
                  std::uint64_t cost, std::uint32_t r, std::uint32_t p,
                  std::span<unsigned char> key) {
    // An empty view or span may hold a null pointer; this gives the call a real address to go with
    // the length 0.
    static constexpr unsigned char kNothing = 0;
    const auto* typed = passphrase.empty() ? &kNothing : bytesOf(passphrase).data();
    const auto* salted = salt.empty() ? &kNothing : salt.data();
    // The low-level call takes N, r and p as they are, where libsodium's usual one picks them from
    // operation and memory limits. It returns 0 on success.
    return crypto_pwhash_scryptsalsa208sha256_ll(typed, passphrase.size(), salted, salt.size(),
                                                 cost, r, p, key.data(), key.size()) == 0;
}

bool opensslScrypt(std::string_view passphrase, std::span<const unsigned char> salt,
                   std::uint64_t cost, std::uint32_t r, std::uint32_t p,
                   std::span<unsigned char> key) {
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_SCRYPT, nullptr);
    EVP_KDF_CTX* context = EVP_KDF_CTX_new(kdf);
    // The context keeps its own reference to the algorithm, so this one can go at once. A failed
    // fetch ends in a null context too, which the one check below catches.
    EVP_KDF_free(kdf);
    if (context == nullptr) return false;
    // OpenSSL refuses a derivation that needs more than its limit, and its default of 32 MiB is
    // too little for age's work factor. At N = 2^18, r = 8, p = 1 the product is 256 MiB and 2
    // KiB; the extra MiB leaves room for the smaller working blocks. `cost` is 64 bits wide, so
    // the product is computed in 64 bits.
    std::uint64_t memoryLimit = (cost + 2) * 128 * r * p + (std::uint64_t{1} << 20);
    // The parameters take pointers to non-const data, hence the copies. The array stores only
    // addresses, of these as of `cost`, `r`, `p` and `memoryLimit`, so they must all live until
    // the derivation is done.
    std::string typed(passphrase);
    Bytes salted(salt.begin(), salt.end());
    const std::array params{
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, typed.data(), typed.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salted.data(), salted.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &cost),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &memoryLimit),
        OSSL_PARAM_construct_end()};
    const bool derived = EVP_KDF_derive(context, key.data(), key.size(), params.data()) == 1;
    EVP_KDF_CTX_free(context);
    return derived;
}

// Binds one core to the common signature, so that the same checks and timing run over both cores.
// It has no failure to report: a wrong key shows only when the checks compare it.
Derive ours(internal::SalsaCore core) {
    return
        [core](std::string_view passphrase, std::span<const unsigned char> salt, std::uint64_t cost,
               std::uint32_t r, std::uint32_t p, std::span<unsigned char> key) {
            internal::scrypt(bytesOf(passphrase), salt, cost, r, p, key, core);
            return true;
        };
}

// What the program itself derives a key with, at r = 8 and p = 1 only.
bool programScrypt(std::string_view passphrase, std::span<const unsigned char> salt,
                   std::uint64_t cost, std::uint32_t r, std::uint32_t p,
                   std::span<unsigned char> key) {
    // The program's function takes neither r nor p, so other values are refused here instead of
    // being answered with the key of different parameters.
    if (r != kAgeBlockSize || p != kAgeParallelism) return false;
    // It wants the exponent, not N: for a power of two the trailing zero bits are just that, 1024
    // giving 10 and 2^18 giving 18.
    const auto derived = kestrelle::age::scrypt(bytesOf(passphrase), salt, std::countr_zero(cost));
    // A shorter key is served from the front of the derived one; a longer one cannot be, and
    // copying it would read past the end.
    if (key.size() > derived.size()) return false;
    std::copy_n(derived.data(), key.size(), key.begin());
    return true;
}

// `key` is in hex, and its decoded length is the length the candidates are asked for; passphrase
// and salt are taken as plain bytes.
struct Vector {
    std::string_view passphrase;
    std::string_view salt;
    std::uint64_t cost;
    std::uint32_t r;
    std::uint32_t p;
    std::string_view key;
};

// RFC 7914 section 12 (the fourth, of 1 GiB, left out: the third has the same r and p).
constexpr std::array kRfcVectors{
    Vector{"", "", 16, 1, 1,
           "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442fcd0069ded0948f8326a75"
           "3a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
    Vector{"password", "NaCl", 1024, 8, 16,
           "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b3731622eaf30d92e22a3886ff109"
           "279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
    Vector{"pleaseletmein", "SodiumChloride", 16384, 8, 1,
           "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2d5432955613f0fcf62d497"
           "05242a9af9e61e85dc0d651e40dfcf017b45575887"},
};

// With `program` set, vectors of another r or p are passed over, which leaves the one of N =
// 16384. The first miss is printed and ends the check; a derivation that returns false counts as a
// miss like a wrong key.
bool passesRfc(const Candidate& candidate, bool program) {
    for (const Vector& vector : kRfcVectors) {
        if (program && (vector.r != kAgeBlockSize || vector.p != kAgeParallelism)) continue;
        // The program gives 32 bytes, which are the first 32 of any longer key.
        Bytes expected = fromHex(vector.key);
        // The cut is sound because scrypt ends in PBKDF2, whose output blocks do not depend on the
        // length asked for.
        if (program) expected.resize(kestrelle::age::kKeySize);
        Bytes key(expected.size());
        if (!candidate.derive(vector.passphrase, bytesOf(vector.salt), vector.cost, vector.r,
                              vector.p, key) ||
            key != expected) {
            std::printf("  %s: RFC 7914 vector of N = %llu MISSED\n", candidate.name,
                        static_cast<unsigned long long>(vector.cost));
            return false;
        }
    }
    return true;
}

// The age test kit's "scrypt" file: its stanza's body is the file key sealed with the derived
// key (ChaCha20-Poly1305, zero nonce); the salt is the stanza's after age's label.
bool opensKitStanza(const Candidate& candidate) {
    constexpr std::string_view kLabel = "age-encryption.org/v1/scrypt";
    constexpr int kKitWorkFactor = 10;
    // The label's 28 bytes come first, then the 16 of the stanza, 44 in all; in another order the
    // derived key would differ and the body would not open.
    Bytes salt(kLabel.begin(), kLabel.end());
    const Bytes stanzaSalt = fromBase64("rF0/NwblUHHTpgQgRpe5CQ");
    salt.insert(salt.end(), stanzaSalt.begin(), stanzaSalt.end());
    // 32 bytes: the file key of 16 and the Poly1305 tag of 16.
    const Bytes body = fromBase64("gUjEymFKMVXQEKdMMHL24oYexjE3TIC0O0zGSqJ2aUY");
    const Bytes fileKey = fromHex("59454c4c4f57205355424d4152494e45");
    Bytes key(crypto_aead_chacha20poly1305_ietf_KEYBYTES);
    const std::array<unsigned char, crypto_aead_chacha20poly1305_ietf_NPUBBYTES> nonce{};
    // Room for the sealed size, though the text is a tag shorter; `openedSize` says how much of it
    // counts, and only that much is compared.
    Bytes opened(body.size());
    unsigned long long openedSize = 0;
    // The order matters: the key must be derived before it can open the body, and `opened` is
    // looked at only once the tag has verified. A wrong key fails at the tag.
    const bool opens =
        candidate.derive("password", salt, std::uint64_t{1} << kKitWorkFactor, kAgeBlockSize,
                         kAgeParallelism, key) &&
        crypto_aead_chacha20poly1305_ietf_decrypt(opened.data(), &openedSize, nullptr, body.data(),
                                                  body.size(), nullptr, 0, nonce.data(),
                                                  key.data()) == 0 &&
        Bytes(opened.begin(), opened.begin() + static_cast<long>(openedSize)) == fileKey;
    if (!opens) std::printf("  %s: the age test kit's scrypt stanza MISSED\n", candidate.name);
    return opens;
}

// The salt and key buffers are made before the clock starts; the time covers the whole call, with
// any memory the candidate takes and gives back inside it.
double secondsOf(const Candidate& candidate) {
    const Bytes salt(16, 0x5a);
    std::array<unsigned char, 32> key{};
    const auto start = std::chrono::steady_clock::now();
    candidate.derive("Bench passphrase 2026", salt, std::uint64_t{1} << kAgeWorkFactor,
                     kAgeBlockSize, kAgeParallelism, key);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first field only, the average over one minute: of "0.42 0.36 0.30 ..." it gives "0.42". It
// is printed with the figures, since a busy machine slows them.
std::string loadAverage() {
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) return "unknown";
    std::array<char, 64> line{};
    const bool read = std::fgets(line.data(), line.size(), file) != nullptr;
    std::fclose(file);
    return read ? std::string(line.data(), std::string_view(line.data()).find(' ')) : "unknown";
}

}  // namespace

int main() {
    // Must come before the other libsodium calls. It returns 1 when the library is already set up,
    // so only a negative value is a failure.
    if (sodium_init() < 0) return 1;
    const char* repeatsText = std::getenv("BENCH_REPEATS");
    // Text that is not a number reads as 0 and, like a negative one, becomes a single round.
    const int repeats = repeatsText != nullptr ? std::max(1, std::atoi(repeatsText)) : 5;

    std::vector<Candidate> candidates{{"libsodium", sodiumScrypt},
                                      {"OpenSSL EVP_KDF", opensslScrypt}};
    // The SSE2 core joins only where it is available; the portable one below is always measured.
    if (internal::hasSalsaCore(internal::SalsaCore::Sse2)) {
        candidates.push_back({"ours, SSE2", ours(internal::SalsaCore::Sse2)});
    }
    candidates.push_back({"ours, portable", ours(internal::SalsaCore::Portable)});
    // Kept out of the list, because it is judged against the fastest in it.
    const Candidate program{"the program's", programScrypt};

    std::printf("scrypt at age's work factor: N = 2^%d, r = %u, p = %u, best of %d, load %s\n",
                kAgeWorkFactor, kAgeBlockSize, kAgeParallelism, repeats, loadAverage().c_str());
    bool allPass = passesRfc(program, true) && opensKitStanza(program);
    std::vector<bool> passes;
    for (const Candidate& candidate : candidates) {
        // One entry per candidate, in the same order, so that `passes[i]` belongs to
        // `candidates[i]`; a miss does not stop the others from being checked.
        passes.push_back(passesRfc(candidate, false) && opensKitStanza(candidate));
        allPass = allPass && passes.back();
    }

    // The last slot is the program's; the rest follow the candidates' order. The start value is
    // above any real time, so the first round replaces it.
    std::vector<double> best(candidates.size() + 1, 1e9);
    // Taking turns spreads a spell of load over the candidates instead of charging it to one, and
    // the minimum drops the disturbed runs.
    for (int round = 0; round < repeats; ++round) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            best[i] = std::min(best[i], secondsOf(candidates[i]));
        }
        best.back() = std::min(best.back(), secondsOf(program));
    }

    double fastest = 1e9;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // A candidate with wrong keys may not set the mark, however quick. If none passes, the
        // mark stays at 1e9, but `allPass` is false by then and the exit status is still 1.
        if (passes[i]) fastest = std::min(fastest, best[i]);
    }
    std::printf("\n  %-18s %8s %8s  %s\n", "candidate", "seconds", "x best", "vectors");
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::printf("  %-18s %8.3f %8.2f  %s\n", candidates[i].name, best[i], best[i] / fastest,
                    passes[i] ? "pass" : "MISSED");
    }
    std::printf("  %-18s %8.3f %8.2f\n", program.name, best.back(), best.back() / fastest);
    const bool programFastest = best.back() <= kFastestSlack * fastest;
    std::printf(
        "\n  goal: every candidate passes the vectors %s; the program's is the fastest "
        "(within %.0f %%) %s\n",
        allPass ? "holds" : "MISSED", (kFastestSlack - 1) * 100,
        programFastest ? "holds" : "MISSED");
    return allPass && programFastest ? 0 : 1;
}
