// SPDX-License-Identifier: MIT
// encrypt and decrypt from a script. Every run derives its key as `age -p` does (scrypt, work
// factor 18: about a second and 256 MiB), so the cases share their runs where they can.
#include <ostream>
#include <string>

#include "cli_fixture.h"

namespace kestrelle::cli_test {
namespace {

namespace fs = std::filesystem;

// Runs kestrelle-cli's encrypt and decrypt commands in a temporary work folder and checks the exit
// status, both output streams and the files left behind. RoundTrip rows encrypt a text, delete it
// and decrypt it back; Refusal rows must fail and leave the folder's names as they were. The
// CliTest cases between them encrypt once and work from that one file. The statuses expected are 0
// for success, 1 for a fault of the file, 2 for a fault of the passphrase and 64 for wrong usage.
constexpr bool kWarned = true;

// The weak-passphrase warning, whatever the estimate it gives.
bool isWeakWarning(const std::string& shown) {
    // Matching both ends, the final newline included, also shows that nothing else was printed
    // before or after the warning.
    return shown.starts_with("Warning: This Passphrase is ") &&
           shown.ends_with(" guesses, which makes the file easier to break into.\n");
}

std::string binaryBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // Each byte is 138 more than the one before, modulo 251 (0, 138, 25, ...), so the pattern
    // repeats only every 251 bytes and takes in NUL, line ends and bytes that are not UTF-8. As
    // 251 does not divide 65536, one 64 KiB chunk does not start like the next, and swapped chunks
    // would show.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
    return bytes;
}

struct RoundTrip {
    const char* name;
    std::string text;
    // Holds its own line ending, since it is sent as it stands on standard input to both commands.
    std::string passphraseLine;
    bool warned = false;  // of a weak passphrase, on standard error when encrypting
};
// GoogleTest finds this by the argument's type and prints the name in place of the row's raw
// bytes.
void PrintTo(const RoundTrip& row, std::ostream* out) {
    *out << row.name;
}

using CliEncryptionRoundTripTest = CliTableTest<RoundTrip>;

TEST_P(CliEncryptionRoundTripTest, TextComesBackByteForByte) {
    const fs::path text = work() / "letter.txt";
    const fs::path encrypted = work() / "letter.txt.age";
    writeFile(text, GetParam().text);

    const CliRun encryptRun = encrypt(text, GetParam().passphraseLine);
    EXPECT_EQ(encryptRun.exitStatus, 0) << encryptRun.err;
    // ".age" is added to the whole name, so "letter.txt" gives "letter.txt.age" and decrypting can
    // restore the extension.
    EXPECT_EQ(encryptRun.out, "Encryption Complete!\n" + encrypted.string() + "\n");
    if (GetParam().warned) {
        EXPECT_TRUE(isWeakWarning(encryptRun.err)) << encryptRun.err;
    } else {
        EXPECT_EQ(encryptRun.err, "");
    }

    // decrypt runs without -f here, so the name must be free; it also means that the text read at
    // the end can only come from the decryption.
    fs::remove(text);
    const CliRun decryptRun = decrypt(encrypted, GetParam().passphraseLine);
    EXPECT_EQ(decryptRun.exitStatus, 0) << decryptRun.err;
    EXPECT_EQ(decryptRun.out, "Decryption Complete!\n" + text.string() + "\n");
    // Holds for the weak row too: the warning belongs to encrypting alone.
    EXPECT_EQ(decryptRun.err, "");
    EXPECT_EQ(readFile(text), GetParam().text);
}

// The binary row is 65537 bytes, one more than an age chunk, so its payload needs a second chunk
// holding a single byte. Its passphrase line ends in "\r\n", which must count as a line ending and
// not as part of the passphrase.
INSTANTIATE_TEST_SUITE_P(Texts, CliEncryptionRoundTripTest,
                         ::testing::Values(
                             // No twelve-character limit, and no trailing space ignored.
                             RoundTrip{"LetterUnderALongPassphrase",
                                       "Dear Sir,\r\n\r\n\tThe 3 boxes arrive.\r\n",
                                       "A passphrase of forty-one characters, ok \n", !kWarned},
                             RoundTrip{"BinaryUnderAWeakPassphraseWithAWarning",
                                       binaryBytes(64 * 1024 + 1), "Sesame1\r\n", kWarned}),
                         RowName{});

TEST_F(CliTest, WrongPassphraseThenTheRightOne) {
    writeFile(work() / "note.txt", "new text\r\n");
    ASSERT_EQ(encrypt(work() / "note.txt", "Correct horse\n").exitStatus, 0);
    // Differs from the encrypted text, so that the checks below can tell an untouched file from a
    // replaced one.
    writeFile(work() / "note.txt", "older text");

    // The passphrase differs only in the case of its first letter. With -f given, the existing
    // file is no reason to refuse, so the wrong passphrase alone must protect it.
    const CliRun wrong = decrypt(work() / "note.txt.age", "correct horse\n", Existing::Replaced);
    EXPECT_EQ(wrong.exitStatus, 2);
    EXPECT_EQ(wrong.err, "kestrelle-cli: " + (work() / "note.txt.age").string() +
                             ": incorrect passphrase\nPassphrase Incorrect!\n");
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(readFile(work() / "note.txt"), "older text");

    // Success here also shows that the failed attempt left the encrypted file usable.
    const CliRun right = decrypt(work() / "note.txt.age", "Correct horse\n", Existing::Replaced);
    EXPECT_EQ(right.exitStatus, 0) << right.err;
    EXPECT_EQ(readFile(work() / "note.txt"), "new text\r\n");
}

// A damaged file and a cut one fail as the file's fault, each with its reason, and write nothing.
TEST_F(CliTest, DamagedOrCutShortFileFailsWithItsReason) {
    // 100000 bytes make two chunks, a full one of 65536 and a last one of 34464.
    writeFile(work() / "note.txt", std::string(100000, 'x'));
    ASSERT_EQ(encrypt(work() / "note.txt", "Correct horse\n").exitStatus, 0);
    fs::remove(work() / "note.txt");
    const std::string whole = readFile(work() / "note.txt.age");

    // The first row flips the lowest bit of the last byte, which lies in the last chunk's 16-byte
    // tag. The second drops 34464 + 16 = 34480 bytes, the whole last chunk with its tag. The file
    // then ends on a chunk boundary with an intact first chunk, and the cut shows only because
    // that chunk was not sealed as the last.
    const struct {
        std::string bytes;
        std::string reasonPart;
    } rows[] = {
        {whole.substr(0, whole.size() - 1) + static_cast<char>(whole.back() ^ 1),
         "last chunk fails its check"},
        {whole.substr(0, whole.size() - (100000 - 65536) - 16), "is cut short"},
    };
    for (const auto& row : rows) {
        // Each row is built from the whole file and overwrites the one before, so the damage does
        // not add up.
        writeFile(work() / "note.txt.age", row.bytes);
        const CliRun run = decrypt(work() / "note.txt.age", "Correct horse\n");
        EXPECT_EQ(run.exitStatus, 1);
        const ProgramLine line = splitProgramLine(run.err);
        EXPECT_NE(line.what.find(row.reasonPart), std::string::npos) << run.err;
        EXPECT_TRUE(line.rest.starts_with(decryptFailure)) << run.err;
        EXPECT_EQ(workNames(), std::vector<std::string>{"note.txt.age"});
    }
}

// The passphrase made for the user is shown on standard error alone, and opens the file.
TEST_F(CliTest, GeneratedPassphraseIsShownOnceOnStandardErrorAndOpensTheFile) {
    writeFile(work() / "note.txt", "new text\r\n");
    // The name is relative to the work folder, and the output is reported in the same form.
    const CliRun made = run({"encrypt", "--generate", "note.txt"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    EXPECT_EQ(made.out, "Encryption Complete!\nnote.txt.age\n");
    const std::string prefix = "Passphrase: ";
    ASSERT_TRUE(made.err.starts_with(prefix)) << made.err;
    // Takes what stands between the prefix and the first line end, leaving out the advice that
    // follows.
    const std::string passphrase =
        made.err.substr(prefix.size(), made.err.find('\n') - prefix.size());
    // Nine spaces separate ten words.
    EXPECT_EQ(std::count(passphrase.begin(), passphrase.end(), ' '), 9) << passphrase;
    EXPECT_NE(made.err.find("Write it down"), std::string::npos);
    EXPECT_EQ(made.err.find("Warning"), std::string::npos);

    fs::remove(work() / "note.txt");
    const CliRun back = decrypt(work() / "note.txt.age", passphrase + "\n");
    EXPECT_EQ(back.exitStatus, 0) << back.err;
    EXPECT_EQ(readFile(work() / "note.txt"), "new text\r\n");
}

struct Refusal {
    const char* name;
    std::vector<std::string> words;
    std::string input;
    int exitStatus;
    // Only the beginning is compared, so a row can stop before the rest of a longer message.
    std::string errorStart;
};
void PrintTo(const Refusal& row, std::ostream* out) {
    *out << row.name;
}

using CliEncryptionRefusalTest = CliTableTest<Refusal>;

// Each is refused before any key is derived, and nothing is written.
TEST_P(CliEncryptionRefusalTest, WritesNothing) {
    writeFile(work() / "note.txt", "text\r\n");
    writeFile(work() / "note.age", "age-encryption.org/v1\n");
    // Decrypting "loop.age" would write to "loop", which this link leads back to "loop.age". The
    // link may be made before its target exists.
    fs::create_symlink("loop.age", work() / "loop");
    writeFile(work() / "loop.age", "age-encryption.org/v1\n");
    // Taken after the setup, so the link and the input files count as already there.
    const auto before = workNames();

    // The local variable hides the member function of the same name even in its own initialiser,
    // hence this->.
    const CliRun run = this->run(GetParam().words, GetParam().input);
    EXPECT_EQ(run.exitStatus, GetParam().exitStatus);
    EXPECT_TRUE(run.err.starts_with(GetParam().errorStart)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(workNames(), before);
}

// An empty line and no input at all both count as no passphrase. 4097 bytes is one over the bound.
// The row with a NUL gives its length, 20, because a string built from the bare literal would stop
// after "open". In the last row the input goes unused: without --password-stdin the passphrase is
// asked for on a terminal, and runCli starts the program in a session that has none.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CliEncryptionRefusalTest,
    ::testing::Values(
        Refusal{"EncryptWithoutPassphrase",
                {"encrypt", "--password-stdin", "note.txt"},
                "\n",
                2,
                "No Passphrase Entered!\n"},
        Refusal{"DecryptWithoutPassphrase",
                {"decrypt", "--password-stdin", "note.age"},
                "",
                2,
                "No Passphrase Entered!\n"},
        Refusal{"PassphraseBeyondTheBound",
                {"encrypt", "--password-stdin", "note.txt"},
                std::string(4097, 'p') + "\n",
                2,
                "The passphrase is too long: a passphrase has at most 4096 bytes.\n"},
        Refusal{"DecryptNameWithoutAge",
                {"decrypt", "--password-stdin", "note.txt"},
                "pw\n",
                1,
                "kestrelle-cli: note.txt: name does not end in \".age\"\n" + decryptFailure +
                    "The file name \"note.txt\" does not end in \".age\""},
        Refusal{"DecryptOverTheFileItself",
                {"decrypt", "--password-stdin", "loop.age"},
                "pw\n",
                1,
                "kestrelle-cli: loop.age: would be written over itself\n" + decryptFailure +
                    "The text file \"loop\" would be \"loop.age\" itself."},
        Refusal{"EncryptMissingFile",
                {"encrypt", "--password-stdin", "absent.txt"},
                "pw\n",
                1,
                "kestrelle-cli: absent.txt: No such file or directory\n" + encryptFailure +
                    "There is no file \"absent.txt\"."},
        Refusal{"PassphraseWithATab",
                {"encrypt", "--password-stdin", "note.txt"},
                "open\tsesame, please\n",
                2,
                "The Passphrase holds a control character (such as a tab)"},
        Refusal{"PassphraseWithANul",
                {"encrypt", "--password-stdin", "note.txt"},
                std::string("open\0sesame, please\n", 20),
                2,
                "The Passphrase holds a control character (such as a tab)"},
        Refusal{"PassphraseWithAnEscape",
                {"encrypt", "--password-stdin", "note.txt"},
                "open sesame\x1b[0m, please\n",
                2,
                "The Passphrase holds a control character (such as a tab)"},
        Refusal{"PassphraseNotUtf8",
                {"encrypt", "--password-stdin", "note.txt"},
                "ouvre-toi, s\xe9same\n",
                2,
                "The Passphrase is not UTF-8 text"},
        Refusal{"GenerateWithStdin",
                {"encrypt", "--generate", "--password-stdin", "note.txt"},
                "",
                64,
                "kestrelle-cli: --generate and --password-stdin cannot be used together"},
        Refusal{"GenerateToDecrypt",
                {"decrypt", "--generate", "note.age"},
                "",
                64,
                "kestrelle-cli: unknown option \"--generate\""},
        Refusal{"EncryptWithoutTerminal",
                {"encrypt", "note.txt"},
                "pw\n",
                64,
                "kestrelle-cli: there is no terminal to ask the passphrase on"}),
    RowName{});

}  // namespace
}  // namespace kestrelle::cli_test
