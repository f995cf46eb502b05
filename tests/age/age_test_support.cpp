// SPDX-License-Identifier: MIT
#include "age_test_support.h"

#include <sodium.h>

#include <algorithm>
#include <array>

namespace kestrelle::age::testing {

// Makes repeatable test data and checks the results. textOfSize starts from a fixed seed, so a
// failing test meets the same bytes again, and encryptedFile turns a text into an age file on
// disk. sameBytes reports a mismatch as two sizes and an offset instead of printing long binary
// strings. RecordingProgress keeps range and value calls in one ordered list and the bare values
// in a second.
std::string textOfSize(std::size_t size) {
    std::string text(size, '\0');
    std::uint32_t state = 2026;
    for (char& c : text) {
        state = state * 1664525u + 1013904223u;  // a linear congruential generator
        c = static_cast<char>(state >> 24);
    }
    return text;
}

std::string sha256Hex(std::string_view bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size());
    // Two digits for each of the 32 bytes and a terminating zero, where the returned string ends.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
}

::testing::AssertionResult sameBytes(std::string_view actual, std::string_view expected) {
    if (actual.size() == expected.size() && sha256Hex(actual) == sha256Hex(expected))
        return ::testing::AssertionSuccess();
    // The four-iterator form stops at the end of the shorter text: "abc" against "abcd" reports
    // offset 3.
    const auto differ =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected; the first difference is at offset "
                                         << (differ.first - actual.begin());
}

void RecordingProgress::range(std::int64_t min, std::int64_t max) {
    events.push_back("range " + std::to_string(min) + " " + std::to_string(max));
}

void RecordingProgress::value(std::int64_t value) {
    events.push_back("value " + std::to_string(value));
    values.push_back(value);
}

std::string encryptedFile(const TempFolder& folder, const std::string& name,
                          const std::string& text) {
    const std::string path = folder.path(name + ".age");
    const Result result =
        encryptFromMemory(bytesOf(text), path, kPassphrase, files::systemFiles(), kQuick);
    EXPECT_EQ(result.outcome, Outcome::Completed) << result.reason;
    return readFile(path);
}

}  // namespace kestrelle::age::testing
