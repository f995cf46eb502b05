// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "age/age_files.h"
#include "files/bytes.h"
#include "files/files.h"
#include "files/work.h"
#include "support/temp_folder.h"

namespace kestrelle::age::testing {

using test_support::readFile;
using test_support::TempFolder;
using test_support::writeFile;

// scrypt's cheapest work factors keep the tests fast; files as `age -p` writes them (18) are
// made where another program reads them.
inline constexpr EncryptOptions kQuick{.workFactor = 2};
inline constexpr std::string_view kPassphrase = "correct horse battery staple";

inline constexpr std::size_t kChunk = 64 * 1024;

// Bytes of every value in an order that repeats only after many chunks.
std::string textOfSize(std::size_t size);

// The SHA-256 of the bytes, in lower-case hexadecimal.
std::string sha256Hex(std::string_view bytes);

// Compares by size and hash and, when they differ, names the first differing offset.
::testing::AssertionResult sameBytes(std::string_view actual, std::string_view expected);

using files::bytesOf;

// Records what a progress bar would be told.
class RecordingProgress final : public files::ProgressSink {
public:
    void range(std::int64_t min, std::int64_t max) override;
    void value(std::int64_t value) override;
    std::vector<std::string> events;
    std::vector<std::int64_t> values;
};

class NoProgress final : public files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

// The text encrypted into "<name>.age" in the folder, quickly; returns the file's bytes.
std::string encryptedFile(const TempFolder& folder, const std::string& name,
                          const std::string& text);

}  // namespace kestrelle::age::testing
