// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "age/byte_reader.h"

namespace kestrelle::age {

inline constexpr std::string_view kArmorBegin = "-----BEGIN AGE ENCRYPTED FILE-----";
inline constexpr std::string_view kArmorEnd = "-----END AGE ENCRYPTED FILE-----";

// The age file that an ASCII armor stands for, decoded line by line as it is read. The armor is
// strict PEM (RFC 7468, section 3) with the label AGE ENCRYPTED FILE: padded Base64 in lines of
// 64 characters, the last one shorter or as long, LF or CR LF line ends, nothing but white space
// before the first line and after the last. Anything else throws AgeError (Damaged), since a
// lenient reader would let the same file be written many ways.
class ArmorSource final : public ByteSource {
public:
    explicit ArmorSource(ByteReader& armored);
    std::size_t read(std::span<unsigned char> buffer) override;

private:
    bool decodeNextLine();
    void expectEnd();

    ByteReader& armored_;
    std::array<unsigned char, 48> decoded_{};  // one line's worth
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool lastLineRead_ = false;
};

// True for the white space that may stand around the armor.
bool isArmorSpace(unsigned char c);
// The bytes from where an armor would begin: past the white space that may stand before it.
std::string_view withoutArmorSpaceBefore(std::string_view bytes);

}  // namespace kestrelle::age
