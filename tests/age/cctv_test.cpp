// SPDX-License-Identifier: MIT
// The whole public age test kit (C2SP CCTV, cctv/, with its licence; cctv/README.md tells its
// form). Every vector has its expected outcome in the table below, checked against the kit's
// own "expect" line: every success decrypts to its payload's SHA-256, to a file and in memory;
// every failure is refused with nothing written. The hybrid vectors are read with their
// post-quantum identities like any other.
#include <zlib.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "age/key_files.h"
#include "age/keys.h"
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

namespace fs = std::filesystem;

// Drives the decryption tests from one table of vector names and expected outcomes. Before the
// tests run, allVectors loads the file behind each row, and each loaded vector becomes the
// parameter of one CctvTest. That test picks the vector's passphrases or identities and gives
// expectOutcome two callables, one decrypting to a file and one in memory, whose outcomes must
// agree. A separate test holds the table against the folder and the kit's own wording, so neither
// can drift from the other unnoticed.
enum Expect {
    Success,
    HeaderFailure,
    PayloadFailure,
    ArmorFailure,
    HmacFailure,
    NoMatch,
};

// Holds a plain pointer to a literal rather than a std::string, which lets the whole table be
// constexpr.
struct Row {
    const char* name;
    Expect expect;
};

// clang-format off
constexpr Row kTable[] = {
    {"armor_crlf", Success},
    {"armor_empty", HeaderFailure},
    {"armor_empty_last_line", ArmorFailure},
    {"armor_empty_line_begin", ArmorFailure},
    {"armor_empty_line_end", ArmorFailure},
    {"armor_eol_between_padding", ArmorFailure},
    {"armor_full_last_line", Success},
    {"armor_garbage_encoded", PayloadFailure},
    {"armor_garbage_leading", ArmorFailure},
    {"armor_garbage_trailing", ArmorFailure},
    {"armor_header_crlf", HeaderFailure},
    {"armor_headers", ArmorFailure},
    {"armor_hybrid", Success},
    {"armor_invalid_character_header", ArmorFailure},
    {"armor_invalid_character_payload", ArmorFailure},
    {"armor_long_line", ArmorFailure},
    {"armor_lowercase", ArmorFailure},
    {"armor_no_end_line", ArmorFailure},
    {"armor_no_eol", Success},
    {"armor_no_match", NoMatch},
    {"armor_no_padding", ArmorFailure},
    {"armor_not_canonical", ArmorFailure},
    {"armor_pgp_checksum", ArmorFailure},
    {"armor_scrypt", Success},
    {"armor_short_line", ArmorFailure},
    {"armor_whitespace_begin", ArmorFailure},
    {"armor_whitespace_end", ArmorFailure},
    {"armor_whitespace_eol", ArmorFailure},
    {"armor_whitespace_last_line", ArmorFailure},
    {"armor_whitespace_line_start", ArmorFailure},
    {"armor_whitespace_outside", Success},
    {"armor_wrong_type", ArmorFailure},
    {"armor_x25519", Success},
    {"empty", HeaderFailure},
    {"header_crlf", HeaderFailure},
    {"hmac_bad", HmacFailure},
    {"hmac_extra_space", HeaderFailure},
    {"hmac_garbage", HeaderFailure},
    {"hmac_missing", HeaderFailure},
    {"hmac_no_space", HeaderFailure},
    {"hmac_not_canonical", HeaderFailure},
    {"hmac_trailing_space", HeaderFailure},
    {"hmac_truncated", HeaderFailure},
    {"hybrid", Success},
    {"hybrid_and_x25519", Success},
    {"hybrid_bad_tag", NoMatch},
    {"hybrid_currupted_enc_mlkem", NoMatch},
    {"hybrid_currupted_enc_x25519", NoMatch},
    {"hybrid_extra_argument", HeaderFailure},
    {"hybrid_grease", Success},
    {"hybrid_identity", HeaderFailure},
    {"hybrid_long_file_key", HeaderFailure},
    {"hybrid_long_share", HeaderFailure},
    {"hybrid_low_order", HeaderFailure},
    {"hybrid_multiple_recipients", Success},
    {"hybrid_no_match", NoMatch},
    {"hybrid_not_canonical_body", HeaderFailure},
    {"hybrid_not_canonical_enc", HeaderFailure},
    {"hybrid_short_share", HeaderFailure},
    {"hybrid_uppercase", NoMatch},
    {"hybrid_x25519_arg", HeaderFailure},
    {"scrypt", Success},
    {"scrypt_and_x25519", HeaderFailure},
    {"scrypt_bad_tag", NoMatch},
    {"scrypt_double", HeaderFailure},
    {"scrypt_extra_argument", HeaderFailure},
    {"scrypt_long_file_key", HeaderFailure},
    {"scrypt_no_match", NoMatch},
    {"scrypt_not_canonical_body", HeaderFailure},
    {"scrypt_not_canonical_salt", HeaderFailure},
    {"scrypt_salt_long", HeaderFailure},
    {"scrypt_salt_missing", HeaderFailure},
    {"scrypt_salt_short", HeaderFailure},
    {"scrypt_uppercase", NoMatch},
    {"scrypt_work_factor_23", HeaderFailure},
    {"scrypt_work_factor_hex", HeaderFailure},
    {"scrypt_work_factor_leading_garbage", HeaderFailure},
    {"scrypt_work_factor_leading_plus", HeaderFailure},
    {"scrypt_work_factor_leading_zero_decimal", HeaderFailure},
    {"scrypt_work_factor_leading_zero_octal", HeaderFailure},
    {"scrypt_work_factor_missing", HeaderFailure},
    {"scrypt_work_factor_negative", HeaderFailure},
    {"scrypt_work_factor_overflow", HeaderFailure},
    {"scrypt_work_factor_trailing_garbage", HeaderFailure},
    {"scrypt_work_factor_wrong", NoMatch},
    {"scrypt_work_factor_zero", HeaderFailure},
    {"stanza_bad_start", HeaderFailure},
    {"stanza_base64_padding", HeaderFailure},
    {"stanza_empty_argument", HeaderFailure},
    {"stanza_empty_body", Success},
    {"stanza_empty_last_line", Success},
    {"stanza_invalid_character", HeaderFailure},
    {"stanza_long_line", HeaderFailure},
    {"stanza_missing_body", HeaderFailure},
    {"stanza_missing_final_line", HeaderFailure},
    {"stanza_multiple_short_lines", HeaderFailure},
    {"stanza_no_arguments", HeaderFailure},
    {"stanza_not_canonical", HeaderFailure},
    {"stanza_spurious_cr", HeaderFailure},
    {"stanza_valid_characters", Success},
    {"stream_257_chunks", Success},
    {"stream_257_chunks_full", Success},
    {"stream_258_chunks", Success},
    {"stream_bad_tag", PayloadFailure},
    {"stream_bad_tag_second_chunk", PayloadFailure},
    {"stream_bad_tag_second_chunk_full", PayloadFailure},
    {"stream_empty_payload", Success},
    {"stream_last_chunk_empty", PayloadFailure},
    {"stream_last_chunk_full", Success},
    {"stream_last_chunk_full_second", Success},
    {"stream_missing_tag", PayloadFailure},
    {"stream_no_chunks", PayloadFailure},
    {"stream_no_final", PayloadFailure},
    {"stream_no_final_full", PayloadFailure},
    {"stream_no_final_two_chunks", PayloadFailure},
    {"stream_no_final_two_chunks_full", PayloadFailure},
    {"stream_no_nonce", HeaderFailure},
    {"stream_short_chunk", PayloadFailure},
    {"stream_short_nonce", HeaderFailure},
    {"stream_short_second_chunk", PayloadFailure},
    {"stream_three_chunks", Success},
    {"stream_trailing_garbage_long", PayloadFailure},
    {"stream_trailing_garbage_short", PayloadFailure},
    {"stream_two_chunks", Success},
    {"stream_two_final_chunks", PayloadFailure},
    {"stream_two_final_chunks_full", PayloadFailure},
    {"stream_two_final_chunks_second", PayloadFailure},
    {"stream_two_final_chunks_short", PayloadFailure},
    {"version_unsupported", HeaderFailure},
    {"x25519", Success},
    {"x25519_bad_tag", NoMatch},
    {"x25519_extra_argument", HeaderFailure},
    {"x25519_grease", Success},
    {"x25519_identity", HeaderFailure},
    {"x25519_long_file_key", HeaderFailure},
    {"x25519_long_share", HeaderFailure},
    {"x25519_low_order", HeaderFailure},
    {"x25519_lowercase", NoMatch},
    {"x25519_multiple_recipients", Success},
    {"x25519_no_match", NoMatch},
    {"x25519_not_canonical_body", HeaderFailure},
    {"x25519_not_canonical_share", HeaderFailure},
    {"x25519_short_share", HeaderFailure},
};
// clang-format on

// The kit's X25519 identity, for the vectors that name none.
constexpr std::string_view kKitIdentity =
    "AGE-SECRET-KEY-1EGTZVFFV20835NWYV6270LXYVK2VKNX2MMDKWYKLMGR48UAWX40Q2P2LM0";
// The one of its "no match" vectors.
constexpr std::string_view kOtherKitIdentity =
    "AGE-SECRET-KEY-143WN7DCXU4G8R5AXQSSYD9AEPYDNT3HXSLWSPK36CDU6E8M59SSSAGZ3KG";

// A vector split into its header fields and its age file. The file is already inflated here when
// the kit stores it compressed, so tests use it as it stands.
struct TestVector {
    Row row;
    std::multimap<std::string, std::string> fields;  // "passphrase", "identity" may repeat
    std::string file;

    // Gives an empty string for a key that is absent, so callers can compare optional fields such
    // as "compressed" without a check first. It yields one value only; keys that may repeat go
    // through all().
    std::string field(const std::string& key) const {
        const auto found = fields.find(key);
        return found == fields.end() ? std::string() : found->second;
    }
    // Values come back in the order of the header lines, because a multimap keeps equal keys in
    // insertion order. An absent key gives an empty vector.
    std::vector<std::string> all(const std::string& key) const {
        std::vector<std::string> values;
        for (auto [at, end] = fields.equal_range(key); at != end; ++at)
            values.push_back(at->second);
        return values;
    }
};
// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// TestVector. Failure messages then show the vector's name.
void PrintTo(const TestVector& vector, std::ostream* out) {
    *out << vector.row.name;
}

fs::path kitFolder() {
    return fs::path(KESTRELLE_AGE_TEST_DATA);
}

// Unpacks a complete zlib stream through a 64 KiB buffer, so the unpacked size need not be known
// beforehand.
std::string inflated(const std::string& compressed) {
    // Zeroing the structure leaves the allocator pointers null, which inflateInit takes as a
    // request for zlib's default allocation functions.
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    // next_in may be declared as a pointer to non-const bytes, hence the cast; inflate only reads
    // through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    std::vector<char> buffer(64 * 1024);
    int status = Z_OK;
    // inflate returns Z_OK while it makes progress and Z_STREAM_END once the stream is complete.
    // Input that is cut short ends the loop too, since a call that can make no progress returns
    // Z_BUF_ERROR, and the check below then fails.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
        stream.avail_out = static_cast<uInt>(buffer.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // avail_out is the space left unused. If a call leaves 65,000 of the 65,536 bytes free,
        // 536 are appended; appending the whole buffer would add stale bytes from an earlier
        // round.
        out.append(buffer.data(), buffer.size() - stream.avail_out);
    }
    EXPECT_EQ(status, Z_STREAM_END);
    inflateEnd(&stream);
    return out;
}

// The "key: value" lines, a blank line, then the age file itself, maybe compressed.
TestVector readVector(const Row& row) {
    const std::string bytes = readFile(kitFolder() / row.name);
    // The first blank line ends the fields. Searching from the front matters because the age file
    // behind it is arbitrary bytes and may contain the same pair of newlines.
    const auto blankLine = bytes.find("\n\n");
    TestVector vector{row, {}, bytes.substr(blankLine + 2)};
    std::istringstream lines(bytes.substr(0, blankLine));
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first separator, so a value may itself contain ": ". For "expect: no
        // match" the colon is at 6, the key is the first 6 characters and the value starts at 8.
        const auto colon = line.find(": ");
        vector.fields.emplace(line.substr(0, colon), line.substr(colon + 2));
    }
    // Has to come after the loop, as the field is known only once the header has been read. Only
    // the age file is compressed; the header lines are plain text.
    if (vector.field("compressed") == "zlib") vector.file = inflated(vector.file);
    return vector;
}

std::vector<TestVector> allVectors() {
    std::vector<TestVector> vectors;
    for (const Row& row : kTable) vectors.push_back(readVector(row));
    return vectors;
}

// The strings must match the kit's "expect" lines exactly, including the capitals of "HMAC
// failure". The switch has no default, so a compiler that checks enum switches can point out an
// enumerator added without a case.
std::string kitExpectFor(Expect expect) {
    switch (expect) {
        case Success:
            return "success";
        case HeaderFailure:
            return "header failure";
        case PayloadFailure:
            return "payload failure";
        case ArmorFailure:
            return "armor failure";
        case HmacFailure:
            return "HMAC failure";
        case NoMatch:
            return "no match";
    }
    return {};
}

// Builds a key file with a comment and a blank line ahead of the identities, so that
// parseIdentities has to pass over both before it reaches a key.
std::string identityFileOf(const std::vector<std::string>& identities) {
    std::string text = "# from the test kit\n\n";
    for (const std::string& identity : identities) text += identity + "\n";
    return text;
}

// GoogleTest makes a new fixture for each vector, so each starts with its own folder. Several
// passphrases of one vector share that folder, however, and expectOutcome must leave no output
// behind for the next call.
class CctvTest : public ::testing::TestWithParam<TestVector> {
protected:
    // Decrypts the vector to a file and in memory, and checks the outcome.
    template <class ToFile, class InMemory>
    void expectOutcome(Expect expect, ToFile toFile, InMemory inMemory) {
        const TestVector& vector = GetParam();
        const std::string agePath = folder_.path("vector.age");
        writeFile(agePath, vector.file);
        // Only a non-empty vector that should decrypt has to be recognised as an age file. For the
        // others either answer is accepted, since their opening bytes may be what is damaged.
        EXPECT_TRUE(looksLikeAgeFile(bytesOf(vector.file)) || vector.file.empty() ||
                    vector.row.expect != Success);
        const Result result = toFile(agePath);
        const DecryptedText memory = inMemory(agePath);
        // Checked for failures as well as successes, so the two ways of decrypting cannot disagree
        // about the same bytes.
        EXPECT_EQ(memory.result.outcome, result.outcome);
        if (expect == Success) {
            // An ASSERT, because the output file read next exists only after a completed
            // decryption. It leaves expectOutcome alone; the calling test carries on with its next
            // passphrase.
            ASSERT_EQ(result.outcome, Outcome::Completed) << result.reason;
            EXPECT_EQ(sha256Hex(readFile(folder_.path("vector"))), vector.field("payload"));
            EXPECT_EQ(sha256Hex(memory.text), vector.field("payload"));
            // Clears the output so that a later passphrase is tested against a folder without it,
            // and cannot pass by reading the earlier result.
            fs::remove(folder_.path("vector"));
        } else {
            if (expect == NoMatch) {
                // A stanza of an unknown type ("Scrypt") leaves a passphrase nothing to try.
                EXPECT_TRUE(result.outcome == Outcome::WrongPassphrase ||
                            (result.outcome == Outcome::Damaged &&
                             result.reason.ends_with("not with a passphrase")))
                    << result.reason;
            } else {
                // Outcome is coarser than the kit's wording: header, payload, armor and HMAC
                // failures all have to arrive as Damaged or Truncated, and this check does not
                // tell them apart.
                EXPECT_TRUE(result.outcome == Outcome::Damaged ||
                            result.outcome == Outcome::Truncated)
                    << result.reason;
            }
            // Comparing the whole listing catches a partly written "vector" and equally a
            // temporary file left under some other name.
            EXPECT_EQ(folder_.names(), std::vector<std::string>{"vector.age"});
            EXPECT_TRUE(memory.text.empty());
            EXPECT_NE(result.reason.find(agePath), std::string::npos) << result.reason;
        }
    }

    TempFolder folder_;
};

TEST(CctvTable, NamesEveryVectorOfTheKitAsTheKitExpectsIt) {
    std::set<std::string> inFolder;
    for (const auto& entry : fs::directory_iterator(kitFolder())) {
        const std::string name = entry.path().filename().string();
        // The licence and the Markdown files lie in the same folder but are not vectors; without
        // this filter the sets could not be equal.
        if (name != "LICENSE" && !name.ends_with(".md")) inFolder.insert(name);
    }
    std::set<std::string> inTable;
    for (const Row& row : kTable) {
        inTable.insert(row.name);
        const TestVector vector = readVector(row);
        EXPECT_EQ(vector.field("expect"), kitExpectFor(row.expect)) << row.name;
    }
    // Set equality works in both directions: a kit file without a row fails here just as a name
    // without a file does, so a vector added to the kit cannot go untested.
    EXPECT_EQ(inTable, inFolder);
    EXPECT_TRUE(fs::exists(kitFolder() / "LICENSE"));
}

TEST_P(CctvTest, DecryptsToItsPayloadOrIsRefusedWithNothingWritten) {
    const TestVector& vector = GetParam();
    const std::vector<std::string> passphrases = vector.all("passphrase");
    // Each passphrase is tried in a run of its own and has to give the same expected outcome.
    for (const std::string& passphrase : passphrases) {
        SCOPED_TRACE("passphrase " + passphrase);
        expectOutcome(
            vector.row.expect,
            [&](const std::string& path) {
                NoProgress progress;
                return decryptFile(path, passphrase, progress);
            },
            [&](const std::string& path) {
                return decryptBytes(bytesOf(vector.file), path, passphrase);
            });
    }
    // A vector with passphrases is finished here. Going on would try it with the default identity,
    // which is meant for vectors that name neither.
    if (!passphrases.empty()) return;

    std::vector<std::string> identityLines = vector.all("identity");
    if (identityLines.empty()) identityLines.emplace_back(kKitIdentity);
    const std::string identityFile = identityFileOf(identityLines);
    // Unlike passphrases, all identities of a vector are handed over together in one call, so a
    // vector naming two succeeds when the set as a whole opens it.
    const Identities identities = parseIdentities(bytesOf(identityFile), "kit.key", {});
    expectOutcome(
        vector.row.expect,
        [&](const std::string& path) {
            NoProgress progress;
            return decryptFile(path, identities, progress);
        },
        [&](const std::string& path) {
            return decryptBytes(bytesOf(vector.file), path, identities);
        });
}

// Bech32: the kit's identities read, and written back as they were.
TEST(CctvIdentities, ComeBackAsTheKitWritesThem) {
    // The lines carry no newline, so this also covers an identity that ends with its input.
    for (const std::string_view line : {kKitIdentity, kOtherKitIdentity}) {
        const Identities identities = parseIdentities(bytesOf(line), "kit", {});
        // An ASSERT, because front() on an empty collection would be undefined behaviour.
        ASSERT_EQ(identities.size(), 1u);
        // Kept in a variable because the string_view below points into its bytes and does not own
        // them.
        const SecureBytes text = identities.front().secretKeyText();
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), line);
    }
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and refuses duplicates. A new row in the table has to keep to that.
INSTANTIATE_TEST_SUITE_P(Kit, CctvTest, ::testing::ValuesIn(allVectors()),
                         [](const auto& info) { return std::string(info.param.row.name); });

}  // namespace
}  // namespace kestrelle::age::testing
