// SPDX-License-Identifier: MIT
// Files damaged or cut short after they were written: each is refused for what it is, and
// nothing is written, an older text of the same name left as it was.
#include <functional>
#include <ostream>

#include "age/header.h"
#include "age/key_derivation.h"
#include "age/payload.h"
#include "age/scrypt_stanza.h"
#include "age_test_support.h"
#include "files/bytes.h"

namespace kestrelle::age::testing {
namespace {

// Where the payload's nonce begins: after the MAC line.
std::size_t payloadStart(const std::string& file) {
    // The search for the line end starts one past the newline in front of "--- ". Starting on that
    // newline would find it again and return the start of the MAC line instead. The header must
    // still be whole: without a MAC line the inner find gives npos, npos + 1 wraps to 0, and the
    // result is the end of the first line.
    return file.find('\n', file.find("\n--- ") + 1) + 1;
}

// Only the nonce lies between the header and the first sealed chunk, so chunk n, counted from 0,
// starts n * kSealedChunkSize further on. The rows that swap or cut chunks rely on this.
std::size_t firstChunkStart(const std::string& file) {
    return payloadStart(file) + kPayloadNonceSize;
}

// Swaps one Base64 character for another, keeping the text canonical (not the last one).
void changeBase64At(std::string& file, std::size_t at) {
    // The test for 'A' makes sure that something changes whichever character is there: 'Q' becomes
    // 'A', and 'A' becomes 'B'.
    file[at] = file[at] == 'A' ? 'B' : 'A';
}

// One way to harm a good file. The function edits the complete encrypted file in place, and
// reasonPart is a piece of the message that tells this refusal from others with the same outcome.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Damage {
    const char* name;
    std::size_t textSize;
    std::function<void(std::string& file)> damage;
    Outcome outcome;
    const char* reasonPart;
};
// GoogleTest finds this by its name and prints the row with it when a case fails; otherwise it
// would show the raw bytes of the struct.
void PrintTo(const Damage& row, std::ostream* out) {
    *out << row.name;
}

class DamagedFileTest : public ::testing::TestWithParam<Damage> {
protected:
    // GoogleTest makes a new fixture for each row, so no row sees the files of another.
    TempFolder folder_;
};

// encryptedFile leaves a good "letter.age" behind as well as returning its bytes. The damaged
// bytes then replace it, and "letter", the name that decrypting would write, is taken by an older
// text.
TEST_P(DamagedFileTest, IsRefusedWithNothingWritten) {
    std::string file = encryptedFile(folder_, "letter", textOfSize(GetParam().textSize));
    GetParam().damage(file);
    writeFile(folder_.path("letter.age"), file);
    writeFile(folder_.path("letter"), "older text");

    NoProgress progress;
    const Result result = decryptFile(folder_.path("letter.age"), kPassphrase, progress);
    EXPECT_EQ(result.outcome, GetParam().outcome) << result.reason;
    // The space after the path shows that the reason opens with the file's full name and goes on
    // as a sentence.
    EXPECT_TRUE(result.reason.starts_with(folder_.path("letter.age") + " ")) << result.reason;
    EXPECT_NE(result.reason.find(GetParam().reasonPart), std::string::npos) << result.reason;
    EXPECT_EQ(readFile(folder_.path("letter")), "older text");
    // The exact list also catches a temporary file left beside the two.
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"letter", "letter.age"}));

    // The same bytes decrypted in memory must end in the same outcome. The text must be empty even
    // where earlier chunks passed their check, as when only the last of three is changed.
    const DecryptedText fromBytes =
        decryptBytes(bytesOf(file), folder_.path("letter.age"), kPassphrase);
    EXPECT_EQ(fromBytes.result.outcome, GetParam().outcome);
    EXPECT_TRUE(fromBytes.text.empty());
}

// Three chunks: two full ones and a short last one of 1000 bytes. This lets a row harm the first,
// swap two of equal size, or cut exactly between chunks.
constexpr std::size_t kTwoChunksAndABit = 2 * kChunk + 1000;

// Truncated is expected where the cut falls in the header or between whole pieces. A cut within a
// chunk looks the same as a changed byte, so it counts as Damaged. A byte added after a full last
// chunk is data past the end, but after a short one it joins that chunk and breaks its check. The
// work factor rows search for " 2\n", so encryptedFile must go on writing factor 2; if it is not
// found, replace throws.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFileTest,
    ::testing::Values(
        Damage{"NotAnAgeFile", 10, [](std::string& file) { file[0] = 'A'; }, Outcome::Damaged,
               "is not an age file"},
        Damage{"EmptyFile", 10, [](std::string& file) { file.clear(); }, Outcome::Damaged,
               "is not an age file"},
        Damage{"OtherVersion", 10,
               [](std::string& file) { file.replace(0, 21, "age-encryption.org/v2"); },
               Outcome::Damaged, "age format v2"},
        Damage{"HeaderWithCrLf", 10,
               [](std::string& file) { file.replace(file.find('\n'), 1, "\r\n"); },
               Outcome::Damaged, "its first line is not age-encryption.org/v1"},
        Damage{"MacChanged", 10,
               [](std::string& file) { changeBase64At(file, file.find("\n--- ") + 5); },
               Outcome::Damaged, "MAC does not match"},
        Damage{"MacNotCanonical", 10,
               [](std::string& file) {
                   // The MAC's last character carries two unused bits.
                   const std::size_t last = payloadStart(file) - 2;
                   // A MAC of 32 bytes takes 43 characters, 258 bits for 256, so a canonical last
                   // character has two low bits of zero. Flipping the lowest bit of its character
                   // code sets one or both: 'E' (4) becomes 'D' (3). 'A' is set apart because the
                   // flip would give '@', which is not Base64.
                   file[last] = file[last] == 'A' ? 'B' : static_cast<char>(file[last] ^ 1);
               },
               Outcome::Damaged, "MAC"},
        Damage{"LineAddedToTheHeader", 10,
               [](std::string& file) { file.insert(file.find("\n--- ") + 1, "extra\n"); },
               Outcome::Damaged, "neither a stanza nor its MAC"},
        Damage{"StanzaForAnAgeKey", 10,
               [](std::string& file) {
                   // Only the stanza's first line is replaced, up to its newline, so the body
                   // below it stays. The MAC is not renewed, and the reason must still name the
                   // key type: the key for the MAC comes from the file key, which this stanza no
                   // longer gives to a passphrase.
                   const std::size_t start = file.find("-> scrypt");
                   file.replace(start, file.find('\n', start) - start,
                                "-> X25519 O6DLx/wDIawpUC978NSPjYvrfDtJVnZApXKp4FMPHCY");
               },
               Outcome::Damaged, "for an age key (X25519)"},
        Damage{"ManyStanzas", 10,
               [](std::string& file) {
                   std::string grease;
                   // Each stanza is 11 bytes, a first line and an empty body, so a tenth of the
                   // bound in stanzas comes to 1.1 times the bound. For 1 MiB that is 104857 * 11
                   // = 1153427 bytes. They are well formed, which leaves the length as the reason
                   // to refuse.
                   for (std::size_t i = 0; i < kLongestHeader / 10; ++i) grease += "-> grease\n\n";
                   file.insert(file.find('\n') + 1, grease);
               },
               Outcome::Damaged, "longer than 1 MiB"},
        // The header's bound was passed by one when a line filled all the room that was left,
        // and a header of any length was then read.
        Damage{"LineFillingTheHeadersBoundExactly", 10,
               [](std::string& file) {
                   const std::size_t versionLine = file.find('\n') + 1;
                   // The version line is 22 bytes and "-> " is 3, so for 1 MiB there are 1048551
                   // letters, and the line ends at byte 1048576 exactly. Its newline is the first
                   // byte past the bound, and the 20000 after it give a reader that misses the
                   // bound more to go on with.
                   file.insert(versionLine, "-> " +
                                                std::string(kLongestHeader - versionLine - 3, 'a') +
                                                "\n\n" + std::string(20000, '\n'));
               },
               Outcome::Damaged, "longer than 1 MiB"},
        Damage{"WorkFactor23", 10,
               [](std::string& file) { file.replace(file.find(" 2\n"), 3, " 23\n"); },
               Outcome::Damaged, "work factor 23"},
        Damage{"WorkFactorWithLeadingZero", 10,
               [](std::string& file) { file.replace(file.find(" 2\n"), 3, " 02\n"); },
               Outcome::Damaged, "work factor is not a number"},
        Damage{"PayloadNonceChanged", 10, [](std::string& file) { file[payloadStart(file)] ^= 1; },
               Outcome::Damaged, "last chunk fails its check"},
        Damage{"FirstChunkChanged", kTwoChunksAndABit,
               [](std::string& file) { file[firstChunkStart(file) + 100] ^= 1; }, Outcome::Damaged,
               "chunk 1 of 64 KiB fails its check"},
        Damage{"LastChunkChanged", kTwoChunksAndABit, [](std::string& file) { file.back() ^= 1; },
               Outcome::Damaged, "last chunk fails its check"},
        Damage{"ChunksSwapped", kTwoChunksAndABit,
               [](std::string& file) {
                   const std::size_t first = firstChunkStart(file);
                   // The first chunk is copied before it is overwritten. Both chunks are full and
                   // keep their own valid tags, so only their order is wrong; the chunk's number
                   // is part of what its tag is made with.
                   const std::string one = file.substr(first, kSealedChunkSize);
                   file.replace(first, kSealedChunkSize,
                                file.substr(first + kSealedChunkSize, kSealedChunkSize));
                   file.replace(first + kSealedChunkSize, kSealedChunkSize, one);
               },
               Outcome::Damaged, "chunk 1 of 64 KiB fails its check"},
        Damage{"CutInsideTheHeader", 10, [](std::string& file) { file.resize(40); },
               Outcome::Truncated, "ends inside its header"},
        Damage{"CutAfterTheHeader", 10, [](std::string& file) { file.resize(payloadStart(file)); },
               Outcome::Truncated, "ends before its text"},
        Damage{"CutAfterTheNonce", 10,
               [](std::string& file) { file.resize(firstChunkStart(file)); }, Outcome::Truncated,
               "ends before its text"},
        Damage{"CutAtAChunkBoundary", kTwoChunksAndABit,
               [](std::string& file) { file.resize(firstChunkStart(file) + 2 * kSealedChunkSize); },
               Outcome::Truncated, "ends after its chunk 2 of 64 KiB"},
        Damage{"CutInsideTheLastChunk", kTwoChunksAndABit,
               [](std::string& file) { file.resize(file.size() - 5); }, Outcome::Damaged,
               "damaged or cut short"},
        Damage{"CutInsideATag", kTwoChunksAndABit,
               [](std::string&
                      file) { file.resize(firstChunkStart(file) + 2 * kSealedChunkSize + 3); },
               Outcome::Damaged, "damaged or cut short"},
        Damage{"ByteAfterAFullLastChunk", 2 * kChunk, [](std::string& file) { file += 'x'; },
               Outcome::Damaged, "data after the end of its text"},
        Damage{"ByteAfterAShortLastChunk", kTwoChunksAndABit,
               [](std::string& file) { file += 'x'; }, Outcome::Damaged,
               "last chunk fails its check"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is whole here and only the passphrase is wrong, which has an outcome of its own, apart
// from Damaged.
TEST(WrongPassphraseTest, WritesNothingAndLeavesTheOlderTextAlone) {
    TempFolder folder;
    encryptedFile(folder, "letter", "new text");
    writeFile(folder.path("letter"), "older text");
    NoProgress progress;
    const Result result = decryptFile(folder.path("letter.age"), "not it", progress);
    EXPECT_EQ(result.outcome, Outcome::WrongPassphrase);
    EXPECT_EQ(readFile(folder.path("letter")), "older text");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"letter", "letter.age"}));

    // The right passphrase then opens the same file, so the failed try did not harm it, and this
    // time the older text is replaced.
    ASSERT_EQ(decryptFile(folder.path("letter.age"), kPassphrase, progress).outcome,
              Outcome::Completed);
    EXPECT_EQ(readFile(folder.path("letter")), "new text");
}

// A file whose text ends in a full chunk, and then has an empty chunk flagged as the last one,
// as a careless writer could make it: the format allows an empty last chunk only when it is the
// whole text.
TEST(EmptyLastChunkTest, AfterAFullChunkIsRefused) {
    TempFolder folder;
    const SecureBytes fileKey = SecureBytes::copyOf(std::string_view("0123456789abcdef"));
    const SecureBytes passphrase = SecureBytes::copyOf(kPassphrase);
    // The MAC covers the header text as it stands at this point, so it is computed before its own
    // line end is appended.
    std::string file = headerMacInput(wrapFileKey(fileKey, passphrase, kQuick.workFactor));
    const SecureBytes macKey = hkdfSha256(fileKey.span(), {}, "header");
    file += macLineEnd(hmacSha256(macKey.span(), files::bytesOf(file)));
    const PayloadNonce nonce{};
    file.append(nonce.begin(), nonce.end());
    // The cipher counts its chunks itself, so the calls to seal must come in file order. It needs
    // the same nonce that was written to the file.
    PayloadCipher cipher(fileKey, nonce);
    std::vector<unsigned char> sealed(kSealedChunkSize);
    const std::string text = textOfSize(kChunk);
    cipher.seal(bytesOf(text), false, sealed);
    file.append(sealed.begin(), sealed.end());
    cipher.seal({}, true, sealed);
    // An empty chunk seals to its tag alone. The rest of the buffer still holds bytes of the first
    // chunk and must not be written.
    file.append(sealed.begin(), sealed.begin() + kTagSize);
    writeFile(folder.path("letter.age"), file);

    NoProgress progress;
    const Result result = decryptFile(folder.path("letter.age"), kPassphrase, progress);
    // Every tag in this file is valid, so the refusal has to come from the rule about empty
    // chunks.
    EXPECT_EQ(result.outcome, Outcome::Damaged);
    EXPECT_NE(result.reason.find("ends in an empty chunk"), std::string::npos) << result.reason;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"letter.age"});
}

}  // namespace
}  // namespace kestrelle::age::testing
