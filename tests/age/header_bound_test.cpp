// SPDX-License-Identifier: MIT
// A file for very many recipients: one whose header the reader takes is written and opens, a
// longer one is refused with its reason before anything is written.
#include <string>
#include <vector>

#include "age/header.h"
#include "age/key_files.h"
#include "age/keys.h"
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

// An X25519 stanza's lines: "-> X25519 " and its 43-character share, then its 43-character body.
constexpr std::size_t kStanzaLength = 54 + 44;
// The version line, and the MAC line that ends the header.
constexpr std::size_t kHeaderFrame = 22 + 48;

Result encryptForCopies(const TempFolder& folder, const Identity& identity, std::size_t count) {
    const std::vector<Recipient> recipients(count, identity.recipient());
    NoProgress progress;
    return encryptFile(folder.path("letter"), recipients, progress);
}

TEST(HeaderBound, TheLongestHeaderTheReaderTakesIsWrittenAndOneStanzaMoreIsRefused) {
    TempFolder folder;
    writeFile(folder.path("letter"), "Dear all,\n");
    const Identity identity = Identity::generate();
    const std::size_t fitting = (kLongestHeader - kHeaderFrame) / kStanzaLength;

    const Result written = encryptForCopies(folder, identity, fitting);
    ASSERT_EQ(written.outcome, Outcome::Completed) << written.reason;
    Identities identities;
    identities.push_back(Identity::x25519(identity.secret().span()));
    const DecryptedText back =
        decryptBytes(bytesOf(readFile(folder.path("letter.age"))), "letter.age", identities);
    ASSERT_EQ(back.result.outcome, Outcome::Completed) << back.result.reason;
    EXPECT_EQ(back.text, "Dear all,\n");

    std::filesystem::remove(folder.path("letter.age"));
    for (const std::size_t count : {fitting + 1, std::size_t{16001}}) {
        const Result refused = encryptForCopies(folder, identity, count);
        EXPECT_EQ(refused.outcome, Outcome::Failed);
        EXPECT_NE(refused.reason.find(std::to_string(count) + " recipients"), std::string::npos)
            << refused.reason;
        EXPECT_NE(refused.reason.find("1 MiB"), std::string::npos) << refused.reason;
        EXPECT_EQ(folder.names(), std::vector<std::string>{"letter"});
    }
}

}  // namespace
}  // namespace kestrelle::age::testing
