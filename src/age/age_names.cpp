// SPDX-License-Identifier: MIT

#include "age/age_files.h"
#include "age/armor.h"
#include "age/header.h"

namespace kestrelle::age {
namespace {

constexpr std::string_view kExtension = ".age";

// The header's lines end in LF; the armor's may end in CR LF as well.
enum class LineEnds { Lf, LfOrCrLf };

bool beginsWithLine(std::string_view bytes, std::string_view line, LineEnds ends) {
    if (!bytes.starts_with(line)) return false;
    bytes.remove_prefix(line.size());
    return bytes.starts_with('\n') || (ends == LineEnds::LfOrCrLf && bytes.starts_with("\r\n"));
}

}  // namespace

bool looksLikeAgeFile(std::span<const unsigned char> firstBytes) {
    std::string_view bytes(reinterpret_cast<const char*>(firstBytes.data()), firstBytes.size());
    if (beginsWithLine(bytes, kVersionLine, LineEnds::Lf)) return true;
    // The armor may stand after white space, as its reader allows.
    return beginsWithLine(withoutArmorSpaceBefore(bytes), kArmorBegin, LineEnds::LfOrCrLf);
}

std::string encryptedPath(const std::string& plainPath) {
    return plainPath + std::string(kExtension);
}

std::string decryptedPath(const std::string& agePath) {
    const auto slash = agePath.rfind('/');
    const std::size_t nameLength =
        slash == std::string::npos ? agePath.size() : agePath.size() - slash - 1;
    // ".age" alone is a hidden file's whole name, which leaves no name to write.
    if (!agePath.ends_with(kExtension) || nameLength <= kExtension.size()) return {};
    return agePath.substr(0, agePath.size() - kExtension.size());
}

}  // namespace kestrelle::age
