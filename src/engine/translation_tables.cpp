// SPDX-License-Identifier: MIT
#include "engine/translation_tables.h"

#include "engine/schemes.h"

namespace kestrelle::engine {
namespace {

constexpr int kTableCount = 4;  // no scheme, then schemes 1 to 3

constexpr ByteTable identity() {
    // Bytes that no substitution touches, such as spaces and line ends, keep these entries and
    // pass through unchanged.
    ByteTable table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    return table;
}

// Calls substitute(plain, code) for every character that a line of this kind replaces.
template <class Substitute>
constexpr void forEachSubstitution(const Scheme& scheme, LineKind kind, Substitute substitute) {
    // Under scheme 2, 'A' becomes 'I' on the password line but 'E' in the body, so a line must be
    // restored with the kind it was protected with.
    const Scheme& capitalsScheme =
        kind == LineKind::Password ? kSchemes[kPasswordCapitalsScheme - 1] : scheme;
    for (std::size_t i = 0; i < 26; ++i) {
        substitute(static_cast<unsigned char>('A' + i),
                   static_cast<unsigned char>(capitalsScheme.capitals[i]));
        substitute(static_cast<unsigned char>('a' + i), scheme.smallLetters[i]);
    }
    if (kind == LineKind::Body) {
        for (std::size_t i = 0; i < 10; ++i)
            substitute(static_cast<unsigned char>('0' + i), scheme.digits[i]);
    }
}

struct Tables {
    ByteTable protect;
    ByteTable restore;
};

constexpr Tables makeTables(int scheme, LineKind kind) {
    Tables tables{identity(), identity()};
    if (scheme >= 1 && scheme <= 3) {
        forEachSubstitution(kSchemes[scheme - 1], kind,
                            [&](unsigned char plain, unsigned char code) {
                                tables.protect[plain] = code;
                                // Under scheme 1, 'a' goes to 0xFC and 0xFC comes back as 'a'. The
                                // protect table still maps 0xFC to itself, so a source byte 0xFC
                                // would also come back as 'a'; writeProtected refuses such bytes
                                // in the body.
                                tables.restore[code] = plain;
                            });
    }
    return tables;
}

constexpr std::array<std::array<Tables, 2>, kTableCount> makeAllTables() {
    std::array<std::array<Tables, 2>, kTableCount> all{};
    for (int scheme = 0; scheme < kTableCount; ++scheme) {
        // Slot 0 is the password line and slot 1 the body; tablesFor picks by the same order.
        all[scheme][0] = makeTables(scheme, LineKind::Password);
        all[scheme][1] = makeTables(scheme, LineKind::Body);
    }
    return all;
}

// Built at compile time with static storage, so the references handed out by protectTable and
// restoreTable stay valid for the whole run.
constexpr auto kTables = makeAllTables();

const Tables& tablesFor(int scheme, LineKind kind) {
    // Any other number, such as 0 from a short scheme line, falls back to the identity tables and
    // keeps the index in bounds.
    const int index = scheme >= 1 && scheme <= 3 ? scheme : 0;
    return kTables[index][kind == LineKind::Password ? 0 : 1];
}

}  // namespace

const ByteTable& protectTable(int scheme, LineKind kind) {
    return tablesFor(scheme, kind).protect;
}

const ByteTable& restoreTable(int scheme, LineKind kind) {
    return tablesFor(scheme, kind).restore;
}

std::string translated(std::string_view line, const ByteTable& table) {
    // Sized beforehand because translate writes straight into the buffer and never grows it.
    std::string result(line.size(), '\0');
    translate(reinterpret_cast<const unsigned char*>(line.data()), line.size(),
              reinterpret_cast<unsigned char*>(result.data()), table);
    return result;
}

}  // namespace kestrelle::engine
