// SPDX-License-Identifier: MIT
#include "age/sealed_text.h"

#include <algorithm>

#include "age/age_writer.h"
#include "age/byte_reader.h"

namespace kestrelle::age {

namespace {

// An output whose bytes stay in a string: there is nothing to commit.
class StringOutput final : public files::OutputFile {
public:
    explicit StringOutput(std::string& bytes) : bytes_(bytes) {}
    void write(std::span<const unsigned char> bytes) override {
        bytes_.append(bytes.begin(), bytes.end());
    }
    // Overwrites in place and never grows the string, so offset plus length must stay within what
    // write has already appended: after 100 bytes, offset 90 takes at most 10.
    void writeAt(std::uint64_t offset, std::span<const unsigned char> bytes) override {
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    void commit() override {}

private:
    std::string& bytes_;
};

}  // namespace

std::string sealWithKey(std::span<const unsigned char> text, const OpenedKey& key) {
    requireSodium();
    std::string sealed;
    // Holds sealed by reference, so what the writer puts out lands directly in the string returned
    // below.
    StringOutput output(sealed);
    MemorySource source(text);
    writeAgeFileWithKey(source, key, output);
    return sealed;
}

}  // namespace kestrelle::age
