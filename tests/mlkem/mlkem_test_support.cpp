// SPDX-License-Identifier: MIT
#include "mlkem_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

namespace kestrelle::mlkem::testing {

// Turns test vector files into data that tests can compare: testData reads or inflates a file,
// vectorsOf cuts its text into maps of names and values, and fromHex and toHex convert between hex
// values and bytes. The functions share no state. A file that does not open fails the running test
// and gives an empty text, from which vectorsOf makes no vectors at all, so callers check the
// count they expect.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

std::string testData(const std::string& name) {
    const std::string path = std::string(KESTRELLE_MLKEM_TEST_DATA) + "/" + name;
    if (name.ends_with(".gz")) {
        gzFile file = gzopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr) << path;
        if (file == nullptr) return {};
        std::string text;
        char buffer[64 * 1024];
        for (int count; (count = gzread(file, buffer, sizeof buffer)) > 0;)
            text.append(buffer, count);
        gzclose(file);
        return text;
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Vector> vectorsOf(const std::string& text) {
    std::vector<Vector> vectors(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find(" = ");
        if (equals == std::string::npos) {
            // A line without " = " ends a vector only if that vector holds something, so blank
            // lines at the start or in a row add no empty ones.
            if (!vectors.back().empty()) vectors.emplace_back();
            continue;
        }
        vectors.back()[line.substr(0, equals)] = line.substr(equals + 3);
    }
    if (vectors.back().empty()) vectors.pop_back();
    return vectors;
}

}  // namespace kestrelle::mlkem::testing
