// SPDX-License-Identifier: MIT
// keygen, encrypt for recipients and decrypt with identities from a script: the identity file
// as age-keygen writes it and as no one else may read it, round trips for several recipients
// and in the armor, and every refusal with its reason, exit status and nothing written.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace kestrelle::cli_test {
namespace {

namespace fs = std::filesystem;

// Title line at the head of standard error when none of the identities given fits the file. The
// reason follows it, and the exit status is 2.
const std::string kNoIdentityMatches = "No Identity Matches!\n";

// The public key line keygen prints.
std::string publicKeyOf(const std::string& out) {
    // The key runs from behind the 12 characters of the label to the end of that line. In "Public
    // key: age1x\n" the label is at 0 and the line end at 17, so 17 - 0 - 12 = 5 characters are
    // kept, "age1x". The search minds case: the "# public key: " line of an identity file does not
    // match.
    const auto at = out.find("Public key: ");
    // Without the label the key is empty, which the "age1" check in the test of standard output
    // would catch.
    if (at == std::string::npos) return {};
    return out.substr(at + 12, out.find('\n', at) - at - 12);
}

class CliKeysTest : public CliTest {
protected:
    // A new identity file in work(); its recipient.
    std::string keygen(const std::string& name) {
        // The local variable hides the member function of the same name even in its own
        // initializer, so the call needs this->.
        const CliRun run = this->run({"keygen", "-o", name});
        // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in
        // a function that returns a string.
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return publicKeyOf(run.out);
    }
};

TEST_F(CliKeysTest, KeygenWritesANewIdentityFileItsOwnersAlone) {
    const CliRun run = this->run({"keygen", "-o", "me.key"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string recipient = publicKeyOf(run.out);
    // The recipient was cut out of this same output, so the comparison fixes the text around the
    // key and proves nothing of the key itself. That comes below, where the same recipient must
    // stand in the file and be printed by keygen -y.
    EXPECT_EQ(run.out, "Identity Created!\nme.key\nPublic key: " + recipient + "\n");
    EXPECT_EQ(run.err, "");
    // The mask keeps the nine permission bits, which must be exactly read and write for the owner.
    // A single bit for group or others fails the test.
    EXPECT_EQ(fs::status(work() / "me.key").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string file = readFile(work() / "me.key");
    EXPECT_TRUE(file.starts_with("# created: ")) << file;
    // Searching for both lines as one string also fixes their order: the secret key follows
    // directly on its recipient.
    EXPECT_NE(file.find("\n# public key: " + recipient + "\nAGE-SECRET-KEY-1"), std::string::npos)
        << file;

    // A second keygen to the same name must refuse. Replacing the file would lose the key, and
    // with it whatever was encrypted for that key alone.
    const CliRun again = this->run({"keygen", "-o", "me.key"});
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_NE(again.err.find("\"me.key\" exists already"), std::string::npos) << again.err;
    EXPECT_EQ(readFile(work() / "me.key"), file);

    const CliRun publicKey = this->run({"keygen", "-y", "me.key"});
    EXPECT_EQ(publicKey.exitStatus, 0) << publicKey.err;
    EXPECT_EQ(publicKey.out, recipient + "\n");
}

TEST_F(CliKeysTest, KeygenWithoutAFileWritesTheIdentityToStandardOutput) {
    const CliRun run = this->run({"keygen"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("# created: ")) << run.out;
    EXPECT_NE(run.out.find("\nAGE-SECRET-KEY-1"), std::string::npos);
    // With the identity on standard output, the line for the user goes to standard error, so
    // redirected output holds the identity text alone.
    const std::string recipient = publicKeyOf(run.err);
    EXPECT_NE(run.out.find("# public key: " + recipient + "\n"), std::string::npos);
    EXPECT_TRUE(recipient.starts_with("age1")) << run.err;
    EXPECT_EQ(workNames(), std::vector<std::string>{});
}

TEST_F(CliKeysTest, SeveralRecipientsEachOpenTheFileBinaryAndArmored) {
    const std::string mine = keygen("me.key");
    const std::string theirs = keygen("them.key");
    writeFile(work() / "team.txt", "# the team\n\n" + theirs + "\n");
    const std::string text = "Dear all,\r\n\r\nthe 3 boxes arrive.\r\n";
    for (const bool armored : {false, true}) {
        SCOPED_TRACE(armored ? "armored" : "binary");
        writeFile(work() / "letter.txt", text);
        std::vector<std::string> words = {"encrypt", "-f",       "-r",        mine,
                                          "-R",      "team.txt", "letter.txt"};
        if (armored) words.insert(words.begin() + 1, "--armor");
        const CliRun encrypted = run(words);
        EXPECT_EQ(encrypted.exitStatus, 0) << encrypted.err;
        EXPECT_EQ(encrypted.out, "Encryption Complete!\nletter.txt.age\n");
        EXPECT_EQ(readFile(work() / "letter.txt.age").starts_with("-----BEGIN AGE ENCRYPTED FILE"),
                  armored);
        for (const std::string key : {"me.key", "them.key"}) {
            fs::remove(work() / "letter.txt");
            const CliRun decrypted = run({"decrypt", "-i", key, "letter.txt.age"});
            EXPECT_EQ(decrypted.exitStatus, 0) << decrypted.err;
            EXPECT_EQ(decrypted.out, "Decryption Complete!\nletter.txt\n");
            EXPECT_EQ(readFile(work() / "letter.txt"), text);
        }
    }
}

TEST_F(CliKeysTest, KeygenPqMakesAPostQuantumIdentityWhoseFilesOpenWithIt) {
    // Both spellings: -pq is age-keygen's.
    for (const std::string option : {"--pq", "-pq"}) {
        SCOPED_TRACE(option);
        fs::remove(work() / "pq.key");
        const CliRun made = run({"keygen", option, "-o", "pq.key"});
        ASSERT_EQ(made.exitStatus, 0) << made.err;
        const std::string recipient = publicKeyOf(made.out);
        EXPECT_TRUE(recipient.starts_with("age1pq1")) << made.out;
        EXPECT_NE(readFile(work() / "pq.key")
                      .find("\n# public key: " + recipient + "\nAGE-SECRET-KEY-PQ-1"),
                  std::string::npos);
        EXPECT_EQ(run({"keygen", "-y", "pq.key"}).out, recipient + "\n");

        writeFile(work() / "letter.txt", "post-quantum\r\n");
        ASSERT_EQ(run({"encrypt", "-r", recipient, "letter.txt"}).exitStatus, 0);
        EXPECT_NE(readFile(work() / "letter.txt.age").find("\n-> mlkem768x25519 "),
                  std::string::npos);
        fs::remove(work() / "letter.txt");
        const CliRun decrypted = run({"decrypt", "-i", "pq.key", "letter.txt.age"});
        EXPECT_EQ(decrypted.exitStatus, 0) << decrypted.err;
        EXPECT_EQ(readFile(work() / "letter.txt"), "post-quantum\r\n");
        fs::remove(work() / "letter.txt.age");
    }
}

TEST_F(CliKeysTest, PostQuantumAndClassicalRecipientsTogetherAreRefused) {
    const std::string classical = keygen("me.key");
    const CliRun made = run({"keygen", "--pq", "-o", "pq.key"});
    ASSERT_EQ(made.exitStatus, 0) << made.err;
    writeFile(work() / "team.txt", publicKeyOf(made.out) + "\n");
    writeFile(work() / "letter.txt", "text\r\n");
    const CliRun refused = run({"encrypt", "-R", "team.txt", "-r", classical, "letter.txt"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find("cannot be mixed with classical ones"), std::string::npos)
        << refused.err;
    EXPECT_EQ(workNames(),
              (std::vector<std::string>{"letter.txt", "me.key", "pq.key", "team.txt"}));
}

TEST_F(CliKeysTest, AFileForOtherKeysFailsWithThatReasonAndWritesNothing) {
    const std::string mine = keygen("me.key");
    keygen("other.key");
    keygen("third.key");
    writeFile(work() / "letter.txt", "text\r\n");
    ASSERT_EQ(run({"encrypt", "-r", mine, "letter.txt"}).exitStatus, 0);
    fs::remove(work() / "letter.txt");

    const CliRun run =
        this->run({"decrypt", "-i", "other.key", "-i", "third.key", "letter.txt.age"});
    // Status 2, as for a wrong passphrase. The missing -i further down gives 1.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, kNoIdentityMatches +
                           "letter.txt.age is not encrypted for any of the identities given (no "
                           "identity matches)\n");
    EXPECT_EQ(run.out, "");
    // The complete list, so a partial file under some other name fails the test too, as does a
    // letter.txt that came back.
    EXPECT_EQ(workNames(),
              (std::vector<std::string>{"letter.txt.age", "me.key", "other.key", "third.key"}));

    // Without -i, before any passphrase is asked.
    const CliRun withoutKey = this->run({"decrypt", "letter.txt.age"});
    EXPECT_EQ(withoutKey.exitStatus, 1);
    EXPECT_EQ(withoutKey.err,
              "kestrelle-cli: letter.txt.age: encrypted for age keys, not with a passphrase\n" +
                  decryptFailure +
                  "letter.txt.age is encrypted for age keys, not with a passphrase: give the "
                  "identity file with -i.\n");
}

TEST_F(CliKeysTest, APassphraseFileIsNotDecryptedWithAnIdentity) {
    keygen("me.key");
    writeFile(work() / "letter.txt", "text\r\n");
    ASSERT_EQ(encrypt(work() / "letter.txt", "a long passphrase\n").exitStatus, 0);
    fs::remove(work() / "letter.txt");
    const CliRun run = this->run({"decrypt", "-i", "me.key", "letter.txt.age"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("is encrypted with a passphrase, not for an age key"), std::string::npos)
        << run.err;
}

TEST_F(CliKeysTest, AnEncryptedIdentityFileTakesItsPassphraseFromStandardInput) {
    const std::string mine = keygen("me.key");
    ASSERT_EQ(encrypt(work() / "me.key", "the key's passphrase\n").exitStatus, 0);
    // From here the secret key is left in its encrypted form alone, so success below means that
    // me.key.age was opened.
    fs::remove(work() / "me.key");
    writeFile(work() / "letter.txt", "text\r\n");
    ASSERT_EQ(run({"encrypt", "-r", mine, "letter.txt"}).exitStatus, 0);
    fs::remove(work() / "letter.txt");

    // The line on standard input is for the identity file; letter.txt.age itself has no
    // passphrase.
    const CliRun wrong =
        run({"decrypt", "--password-stdin", "-i", "me.key.age", "letter.txt.age"}, "wrong\n");
    EXPECT_EQ(wrong.exitStatus, 2);
    // The message must name the identity file and not the letter, since its passphrase was the
    // wrong one.
    EXPECT_TRUE(wrong.err.starts_with("Passphrase Incorrect!\nme.key.age ")) << wrong.err;
    EXPECT_FALSE(fs::exists(work() / "letter.txt"));

    const CliRun right = run({"decrypt", "--password-stdin", "-i", "me.key.age", "letter.txt.age"},
                             "the key's passphrase\n");
    EXPECT_EQ(right.exitStatus, 0) << right.err;
    EXPECT_EQ(readFile(work() / "letter.txt"), "text\r\n");

    const CliRun publicKey =
        run({"keygen", "--password-stdin", "-y", "me.key.age"}, "the key's passphrase\n");
    EXPECT_EQ(publicKey.out, mine + "\n");
}

struct Refusal {
    const char* name;
    std::vector<std::string> words;
    // Searched for within the first line, so a piece of the reason is enough.
    std::string reasonPart;
};
// googletest finds this overload by the type of its argument and shows a row by its name. Without
// it, a failure would print the bytes of the struct.
void PrintTo(const Refusal& row, std::ostream* out) {
    *out << row.name;
}

using CliKeyRefusalTest = CliTableTest<Refusal>;

TEST_P(CliKeyRefusalTest, FailsWithItsReasonAndWritesNothing) {
    writeFile(work() / "letter.txt", "text\r\n");
    writeFile(work() / "rsa.pub", "ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQDGJIzRY65g rsa\n");
    writeFile(work() / "pq.txt",
              "# post-quantum\nage1pq1cd9wqy9d2vr4s3kcw2s9xj3gflk2p3r5msn8ltcad2nw3qfs6mkgq3e\n");
    const CliRun run = this->run(GetParam().words);
    EXPECT_EQ(run.exitStatus, 1);
    // The reason on the first line, as the core tools write it, then that a recipient is what
    // cannot be used.
    const ProgramLine line = splitProgramLine(run.err);
    EXPECT_NE(line.what.find(GetParam().reasonPart), std::string::npos) << run.err;
    EXPECT_EQ(line.rest, recipientRefused) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(work() / "letter.txt.age"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CliKeyRefusalTest,
    ::testing::Values(
        Refusal{"SshRsa",
                {"encrypt", "-R", "rsa.pub", "letter.txt"},
                "rsa.pub, line 1: it is an ssh-rsa key"},
        Refusal{"BrokenPostQuantum",
                {"encrypt", "-R", "pq.txt", "letter.txt"},
                "pq.txt, line 2: it is not a valid post-quantum age recipient"},
        Refusal{"NotARecipient", {"encrypt", "-r", "bob", "letter.txt"}, "is not an age recipient"},
        Refusal{"MissingFile", {"encrypt", "-R", "nobody.txt", "letter.txt"}, "nobody.txt"}),
    RowName{});

// An identity file that cannot be used: the reason, then that the identity file is what cannot
// be used, never the failure text of a damaged encrypted file.
TEST_F(CliKeysTest, AnIdentityFileRefusedSaysWhyAndNothingOfTheEncryptedFile) {
    const std::string mine = keygen("me.key");
    writeFile(work() / "letter.txt", "text\r\n");
    ASSERT_EQ(run({"encrypt", "-r", mine, "letter.txt"}).exitStatus, 0);
    fs::remove(work() / "letter.txt");
    writeFile(work() / "me.pub", mine + "\n");
    writeFile(work() / "id_rsa", "-----BEGIN RSA PRIVATE KEY-----\nMIIE\n");
    struct Row {
        std::vector<std::string> words;
        std::string reason;
        const std::string& told;
    };
    const Row rows[] = {
        {{"decrypt", "-i", "me.pub", "letter.txt.age"},
         "me.pub, line 1: it is a public key (a recipient), not an identity",
         identityRefused},
        {{"decrypt", "-i", "id_rsa", "letter.txt.age"},
         "id_rsa is an ssh-rsa key: Kestrelle takes ssh-ed25519 keys only",
         identityRefused},
        {{"decrypt", "-i", "nobody.key", "letter.txt.age"},
         "Cannot read \"nobody.key\": No such file or directory.",
         identityRefused},
        {{"keygen", "-y", "me.pub"},
         "me.pub, line 1: it is a public key (a recipient), not an identity",
         identityFileRefused},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words.back());
        const CliRun refused = run(row.words);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.err, "kestrelle-cli: " + row.reason + "\n" + row.told);
        EXPECT_EQ(refused.out, "");
    }
    EXPECT_FALSE(fs::exists(work() / "letter.txt"));
}

struct WrongUsage {
    const char* name;
    std::vector<std::string> words;
    // Unlike reasonPart above, this is the complete text between the program's name and the line
    // end.
    std::string problem;
};
void PrintTo(const WrongUsage& row, std::ostream* out) {
    *out << row.name;
}

using CliKeyUsageTest = CliTableTest<WrongUsage>;

TEST_P(CliKeyUsageTest, ExitsWithTheProblemAndUsage) {
    writeFile(work() / "letter.txt", "text\r\n");
    const CliRun run = this->run(GetParam().words, "passphrase\n");
    EXPECT_EQ(run.exitStatus, 64);
    EXPECT_TRUE(run.err.starts_with("kestrelle-cli: " + GetParam().problem + "\n")) << run.err;
    EXPECT_NE(run.err.find("kestrelle-cli keygen [--pq] [-o FILE]"), std::string::npos);
    EXPECT_EQ(workNames(), std::vector<std::string>{"letter.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CliKeyUsageTest,
    ::testing::Values(
        WrongUsage{"RecipientsAndPassphrase",
                   {"encrypt", "--password-stdin", "-r", "age1x", "letter.txt"},
                   "encrypt takes recipients or a passphrase, not both: the age format does not "
                   "mix them"},
        WrongUsage{"RecipientToDecrypt",
                   {"decrypt", "-r", "age1x", "letter.txt"},
                   "-r is for encrypt only"},
        WrongUsage{"IdentityToEncrypt",
                   {"encrypt", "--identity=me.key", "letter.txt"},
                   "--identity is for decrypt only"},
        WrongUsage{"RecipientWithoutValue",
                   {"encrypt", "letter.txt", "-r"},
                   "-r needs a RECIPIENT after it"},
        WrongUsage{"ArmorToDecrypt", {"decrypt", "-a", "letter.txt"}, "-a is for encrypt only"},
        WrongUsage{"KeygenWithAFile",
                   {"keygen", "letter.txt"},
                   "keygen takes no FILE: -o FILE names the new identity file"},
        WrongUsage{"PublicKeysWithoutAFile", {"keygen", "-y"}, "keygen -y needs the identity FILE"},
        WrongUsage{"PostQuantumToEncrypt",
                   {"encrypt", "--pq", "-r", "age1x", "letter.txt"},
                   "--pq is for keygen only"},
        WrongUsage{"PublicKeysPostQuantum",
                   {"keygen", "-y", "--pq", "me.key"},
                   "keygen -y takes no --pq"}),
    RowName{});

}  // namespace
}  // namespace kestrelle::cli_test
