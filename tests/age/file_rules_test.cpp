// SPDX-License-Identifier: MIT
// What the file work refuses before it writes, the permissions it gives, and the progress it
// shows.

#include <filesystem>

#include "age_test_support.h"
#include "support/permissions_bind_root.h"

namespace kestrelle::age::testing {
namespace {

namespace fs = std::filesystem;

// Each test works on real files in a folder of its own. The helpers take bare names and add the
// folder, and encrypting uses the quick work factor unless a test passes other options.
class FileRulesTest : public ::testing::Test {
protected:
    Result encrypt(const std::string& name, std::string_view passphrase = kPassphrase,
                   EncryptOptions options = kQuick) {
        return encryptFile(folder_.path(name), passphrase, progress_, files::systemFiles(),
                           options);
    }
    Result decrypt(const std::string& name) {
        return decryptFile(folder_.path(name), kPassphrase, progress_);
    }
    // Links are followed, so this gives the permissions of the file behind one. A missing file
    // gives perms::unknown, which equals none of the modes expected below.
    fs::perms permissionsOf(const std::string& name) const {
        return fs::status(folder_.path(name)).permissions();
    }

    TempFolder folder_;
    NoProgress progress_;
};

TEST_F(FileRulesTest, RefusalsWriteNothing) {
    writeFile(folder_.path("letter.txt"), "text");
    // All six calls run, in this order, while the array is being filled, before any check. The one
    // list of names at the end therefore covers them all. Work factors 0 and 23 are refused as too
    // low and too high.
    const struct {
        const char* name;
        Result result;
        const char* reasonPart;
    } rows[] = {
        {"NoPassphrase", encrypt("letter.txt", ""), "no passphrase"},
        {"WorkFactorZero", encrypt("letter.txt", kPassphrase, {.workFactor = 0}), "work factor 0"},
        {"WorkFactorTooHigh", encrypt("letter.txt", kPassphrase, {.workFactor = 23}),
         "work factor 23"},
        {"MissingText", encrypt("absent.txt"), "absent.txt"},
        {"DecryptingANameWithoutAge", decrypt("letter.txt"), "does not end in \".age\""},
        {"MissingAgeFile", decrypt("absent.age"), "absent.age"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.result.outcome, Outcome::Failed) << row.name;
        EXPECT_NE(row.result.reason.find(row.reasonPart), std::string::npos)
            << row.name << ": " << row.result.reason;
    }
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"letter.txt"});
}

// "letter.age" a link to "letter": decrypting would write the file it reads.
TEST_F(FileRulesTest, DecryptingOverTheFileItselfIsRefused) {
    // Both names become links to "real.age". The input and output paths differ as text, so
    // comparing names would not show that they are one file. The link targets are relative and
    // resolve within the folder.
    encryptedFile(folder_, "letter", "text");
    fs::rename(folder_.path("letter.age"), folder_.path("real.age"));
    fs::create_symlink("real.age", folder_.path("letter"));
    fs::create_symlink("real.age", folder_.path("letter.age"));
    const std::string before = readFile(folder_.path("real.age"));

    const Result result = decrypt("letter.age");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_NE(result.reason.find("would replace the chosen file"), std::string::npos)
        << result.reason;
    EXPECT_EQ(readFile(folder_.path("real.age")), before);
}

TEST_F(FileRulesTest, OutputNameTakenByAFolderFails) {
    writeFile(folder_.path("letter"), "text");
    fs::create_directory(folder_.path("letter.age"));
    EXPECT_EQ(encrypt("letter").outcome, Outcome::Failed);

    // fs::remove throws on a folder that is not empty, so this also shows that the failed
    // encryption put nothing inside it.
    fs::remove(folder_.path("letter.age"));
    encryptedFile(folder_, "note", "text");
    // encryptedFile leaves no plain "note", so the name is free for a folder to block the other
    // direction.
    fs::create_directory(folder_.path("note"));
    const Result result = decrypt("note.age");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(folder_.names(), (std::vector<std::string>{"letter", "note", "note.age"}));
}

// A 0666 .age file under umask 077 once gave a plain text that everyone could read.
TEST_F(FileRulesTest, EncryptedFileTakesItsSourcesPermissionsANewTextIsItsOwnersAlone) {
    writeFile(folder_.path("letter"), "text");
    // Each step uses a mode that the other rules would not give, so that a pass shows which one
    // applied. 0640 can only come from the source. Then "letter" gets 0604 while "letter.age" has
    // 0640, and keeps it when replaced. Last, "letter" is gone and "letter.age" is 0666, yet the
    // new text gets 0600.
    fs::permissions(folder_.path("letter"), fs::perms(0640));
    ASSERT_EQ(encrypt("letter").outcome, Outcome::Completed);
    EXPECT_EQ(permissionsOf("letter.age"), fs::perms(0640));

    fs::permissions(folder_.path("letter"), fs::perms(0604));
    ASSERT_EQ(decrypt("letter.age").outcome, Outcome::Completed);
    EXPECT_EQ(permissionsOf("letter"), fs::perms(0604)) << "a replaced file keeps its own";

    fs::remove(folder_.path("letter"));
    fs::permissions(folder_.path("letter.age"), fs::perms(0666));
    ASSERT_EQ(decrypt("letter.age").outcome, Outcome::Completed);
    EXPECT_EQ(permissionsOf("letter"), fs::perms(0600));
}

TEST_F(FileRulesTest, FileFromTheEditorIsReadableByOthersAsADocumentIs) {
    encryptedFile(folder_, "note", "text");
    // Group and others may read the encrypted file, unlike a newly decrypted text, which gets
    // 0600.
    EXPECT_EQ(permissionsOf("note.age"), fs::perms(0644));
}

TEST_F(FileRulesTest, UnwritableFolderFailsAndLeavesNothing) {
    // Root passes over permission bits, so the test would prove nothing under it. This object has
    // to live until the encryption has run.
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    writeFile(folder_.path("letter"), "text");
    // The text is written first, because 0500 lets files in the folder be opened but no name be
    // added or removed.
    fs::permissions(folder_.root(), fs::perms(0500));
    const Result result = encrypt("letter");
    // Write permission comes back before any check, so that the folder can be cleared away however
    // the checks end.
    fs::permissions(folder_.root(), fs::perms(0700));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(folder_.names(), std::vector<std::string>{"letter"});
}

TEST(ProgressTest, GoesByBytesFromNoneToAll) {
    TempFolder folder;
    // Two full chunks and 10 bytes make three steps.
    const std::string text = textOfSize(2 * kChunk + 10);
    writeFile(folder.path("letter"), text);
    RecordingProgress encrypting;
    ASSERT_EQ(
        encryptFile(folder.path("letter"), kPassphrase, encrypting, files::systemFiles(), kQuick)
            .outcome,
        Outcome::Completed);
    EXPECT_EQ(encrypting.events.front(), "range 0 " + std::to_string(text.size()));
    // Encrypting counts bytes of plain text, one value after each chunk: 65536, 131072 and 131082
    // for chunks of 64 KiB.
    EXPECT_EQ(encrypting.values, (std::vector<std::int64_t>{kChunk, 2 * kChunk, 2 * kChunk + 10}));

    RecordingProgress decrypting;
    ASSERT_EQ(decryptFile(folder.path("letter.age"), kPassphrase, decrypting).outcome,
              Outcome::Completed);
    // Decrypting counts bytes of the encrypted file, with header, nonce and tags. The values
    // between depend on the header's length, so only their number, their order and the last one
    // are checked.
    const auto fileSize = static_cast<std::int64_t>(fs::file_size(folder.path("letter.age")));
    EXPECT_EQ(decrypting.events.front(), "range 0 " + std::to_string(fileSize));
    // This stops the test if values are missing, since back() on an empty vector is undefined.
    ASSERT_EQ(decrypting.values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(decrypting.values.begin(), decrypting.values.end()));
    EXPECT_EQ(decrypting.values.back(), fileSize);
}

}  // namespace
}  // namespace kestrelle::age::testing
