// SPDX-License-Identifier: MIT
// Keys exchanged with Debian's age and age-keygen (1.1.1) and OpenSSH's ssh-keygen, both ways:
// their identity opens our file for their recipient and ours theirs for ours, for several
// recipients at once and in the armor; an ssh-ed25519 key made by `ssh-keygen -N ''` serves
// both; an identity file encrypted by `age -p` (typed on a pseudo-terminal) opens with us; an
// ssh-ed25519 key protected by a passphrase under each cipher ssh-keygen offers serves both, its
// passphrase typed on the terminal each asks it on.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_fixture.h"
#include "support/terminal_session.h"

namespace kestrelle::cli_test {
namespace {

namespace fs = std::filesystem;
using test_support::pseudoTerminalsAvailable;
using test_support::TerminalSession;

// Encrypts with one program and decrypts with another to show that keys and files pass between
// them. ourKey and theirKey each leave an identity file in the work folder and return its
// recipient, which the tests then put on the command lines. kestrelle-cli is started through run,
// while age, age-keygen and ssh-keygen go through shell or, where a passphrase must be typed, a
// TerminalSession. shell keeps its output in two members that the next call overwrites, so they
// have to be read in between.
const std::string kAge = KESTRELLE_AGE_PROGRAM;
const std::string kAgeKeygen = KESTRELLE_AGE_KEYGEN_PROGRAM;
const std::string kSshKeygen = KESTRELLE_SSH_KEYGEN_PROGRAM;

// Takes off all line ends at the back, so "key\r\n" becomes "key"; text that is empty or nothing
// but line ends gives an empty string.
std::string trimmedLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

class KeyInteroperabilityTest : public CliTest {
protected:
    // A fatal failure here keeps the test body from running, so a missing tool counts as a failure
    // and not as a skipped test.
    void SetUp() override {
        ASSERT_FALSE(kAge.empty() || kAgeKeygen.empty())
            << "age or age-keygen is missing: install Debian's age package (make.sh does)";
        ASSERT_FALSE(kSshKeygen.empty())
            << "ssh-keygen is missing: install Debian's openssh-client (make.sh does)";
    }

    // Runs the command line in work(); its exit status. Standard output goes to `out`.
    int shell(const std::string& command) {
        // The output files lie beside the work folder and stay out of its listing. The command
        // goes in as it stands, so callers quote their own arguments, while the quotes around the
        // paths allow for spaces. Reading from /dev/null keeps a tool from waiting for the test
        // runner's input.
        const std::string line = "cd '" + work().string() + "' && " + command + " >'" +
                                 (work() / "../shell.out").string() + "' 2>'" +
                                 (work() / "../shell.err").string() + "' </dev/null";
        const int status = std::system(line.c_str());
        out = readFile(work() / "../shell.out");
        err = readFile(work() / "../shell.err");
        // -1 for a command ended by a signal, which no check for 0 accepts.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The checks are EXPECT because the fatal ASSERT forms return without a value and cannot stand
    // in a method that returns a string.
    std::string ourKey(const std::string& name) {
        const CliRun run = this->run({"keygen", "-o", name});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return trimmedLine(this->run({"keygen", "-y", name}).out);
    }
    std::string theirKey(const std::string& name) {
        EXPECT_EQ(shell(kAgeKeygen + " -o " + name), 0) << err;
        EXPECT_EQ(shell(kAgeKeygen + " -y " + name), 0) << err;
        // This is the output of the second call; the first one's has been overwritten.
        return trimmedLine(out);
    }

    // Standard output of the latest shell call, whatever its exit status.
    std::string out;
    std::string err;
};

TEST_F(KeyInteroperabilityTest, EachToolReadsTheOthersKeysAsItsOwn) {
    const std::string ours = ourKey("ours.key");
    const std::string theirs = theirKey("theirs.key");
    // age-keygen -y reads our identity file, and we read theirs, to the same recipients.
    ASSERT_EQ(shell(kAgeKeygen + " -y ours.key"), 0) << err;
    // Equal recipients mean that both programs read the same key out of the one file.
    EXPECT_EQ(trimmedLine(out), ours);
    EXPECT_EQ(trimmedLine(run({"keygen", "-y", "theirs.key"}).out), theirs);
}

TEST_F(KeyInteroperabilityTest, OurFileForSeveralRecipientsOpensWithAgeAndUs) {
    const std::string ours = ourKey("ours.key");
    const std::string theirs = theirKey("theirs.key");
    const std::string text = "Notes for two machines.\n";
    for (const bool armored : {false, true}) {
        SCOPED_TRACE(armored ? "armored" : "binary");
        writeFile(work() / "notes.txt", text);
        std::vector<std::string> words = {"encrypt", "-f", "-r", theirs, "-r", ours, "notes.txt"};
        if (armored) words.insert(words.begin() + 1, "-a");
        const CliRun encrypted = run(words);
        ASSERT_EQ(encrypted.exitStatus, 0) << encrypted.err;
        fs::remove(work() / "notes.txt");
        ASSERT_EQ(shell(kAge + " -d -i theirs.key -o from-age notes.txt.age"), 0) << err;
        EXPECT_EQ(readFile(work() / "from-age"), text);
        ASSERT_EQ(shell(kAge + " -d -i ours.key -o from-age-ours notes.txt.age"), 0) << err;
        EXPECT_EQ(readFile(work() / "from-age-ours"), text);
        fs::remove(work() / "from-age");
        fs::remove(work() / "from-age-ours");
    }
}

TEST_F(KeyInteroperabilityTest, AgesFileForSeveralRecipientsOpensWithUs) {
    const std::string ours = ourKey("ours.key");
    const std::string theirs = theirKey("theirs.key");
    // 200 * 1024 + 5 = 204805 bytes: three full chunks of 65536 and a last one of 8197, so the
    // text spans several chunks and ends inside one.
    const std::string text(200 * 1024 + 5, 'k');
    writeFile(work() / "notes.txt", text);
    for (const bool armored : {false, true}) {
        SCOPED_TRACE(armored ? "armored" : "binary");
        ASSERT_EQ(shell(kAge + (armored ? " -a" : "") + " -r " + theirs + " -r " + ours +
                        " -o notes.age notes.txt"),
                  0)
            << err;
        // The same file is opened with each identity in turn, so the recipient's place in the
        // file's list must not matter.
        for (const std::string key : {"ours.key", "theirs.key"}) {
            const CliRun decrypted = run({"decrypt", "-i", key, "notes.age"});
            ASSERT_EQ(decrypted.exitStatus, 0) << decrypted.err;
            EXPECT_EQ(readFile(work() / "notes"), text);
            // Clears the way for the next key, and after the last one for the check that the third
            // key writes nothing.
            fs::remove(work() / "notes");
        }
    }
    // Not for a third key.
    ourKey("third.key");
    const CliRun refused = run({"decrypt", "-i", "third.key", "notes.age"});
    // The same status as for a wrong passphrase: the file is sound, but the key does not open it.
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_FALSE(fs::exists(work() / "notes"));
}

TEST_F(KeyInteroperabilityTest, AnSshEd25519KeyServesBoth) {
    // The comment has a space in it on purpose, which the quoting and the cut at the end of this
    // test depend on.
    ASSERT_EQ(shell(kSshKeygen + " -q -t ed25519 -N '' -C 'a user' -f id_ed25519"), 0) << err;
    const std::string text = "For an SSH key.\n";
    writeFile(work() / "notes.txt", text);
    // Ours, for the public key's line, opens with age and the private key.
    const CliRun encrypted = run({"encrypt", "-R", "id_ed25519.pub", "notes.txt"});
    ASSERT_EQ(encrypted.exitStatus, 0) << encrypted.err;
    ASSERT_EQ(shell(kAge + " -d -i id_ed25519 -o from-age notes.txt.age"), 0) << err;
    EXPECT_EQ(readFile(work() / "from-age"), text);
    // Age's, armored, for the line given with -r, opens with us.
    const std::string line = trimmedLine(readFile(work() / "id_ed25519.pub"));
    // The line consists of key type, key and comment with spaces between them, so it needs quotes
    // to reach age as one argument.
    ASSERT_EQ(shell(kAge + " -a -r '" + line + "' -o theirs.age notes.txt"), 0) << err;
    const CliRun decrypted = run({"decrypt", "-i", "id_ed25519", "theirs.age"});
    ASSERT_EQ(decrypted.exitStatus, 0) << decrypted.err;
    EXPECT_EQ(readFile(work() / "theirs"), text);
    const CliRun publicKey = run({"keygen", "-y", "id_ed25519"});
    // keygen -y prints the line without its comment. Cutting at " a user" leaves the type and the
    // key, and the Base64 of the key has no space that could match earlier.
    EXPECT_EQ(publicKey.out, line.substr(0, line.find(" a user")) + "\n");
}

TEST_F(KeyInteroperabilityTest, AnIdentityFileEncryptedByAgeOpensWithItsPassphrase) {
    if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    const std::string ours = ourKey("ours.key");
    {
        // age asks for a passphrase only on a terminal, so it cannot go through shell, which gives
        // it no input.
        TerminalSession age(kAge, {"-p", "-o", "ours.key.age", "ours.key"}, work());
        // Each answer is typed only after its prompt has appeared, and both must be the same for
        // age to accept them.
        for (const char* prompt : {"Enter passphrase", "Confirm passphrase: "}) {
            age.waitFor(prompt);
            age.type("a passphrase for the key\n");
        }
        const int status = age.waitForEnd();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << age.shown();
    }
    // With the plain identity gone, the key can come only from the encrypted file.
    fs::remove(work() / "ours.key");
    writeFile(work() / "notes.txt", "text\n");
    ASSERT_EQ(shell(kAge + " -r " + ours + " -o notes.age notes.txt"), 0) << err;
    // The passphrase on standard input belongs to the identity file; notes.age itself is encrypted
    // to a recipient and has none.
    const CliRun decrypted = run({"decrypt", "--password-stdin", "-i", "ours.key.age", "notes.age"},
                                 "a passphrase for the key\n");
    ASSERT_EQ(decrypted.exitStatus, 0) << decrypted.err;
    EXPECT_EQ(readFile(work() / "notes"), "text\n");
}

// Runs the program on a terminal, types the passphrase when it is asked, and gives the wait
// status.
int typedOnTerminal(const std::string& program, const std::vector<std::string>& words,
                    const fs::path& work, std::string_view prompt, const std::string& passphrase,
                    std::string* shown = nullptr) {
    TerminalSession session(program, words, work);
    session.waitFor(prompt);
    session.type(passphrase + "\n");
    const int status = session.waitForEnd();
    if (shown) *shown = session.shown();
    return status;
}

bool exitedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

TEST_F(KeyInteroperabilityTest, AnSshKeyProtectedByAPassphraseServesBoth) {
    if (!pseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
    const std::string passphrase = "correct horse";
    const std::string text = "For a protected SSH key.\n";
    writeFile(work() / "notes.txt", text);
    struct Cipher {
        std::string name;
        bool ageReadsIt;  // age 1.1.1 reads keys under the AES ciphers without a tag alone
    };
    for (const Cipher& cipher : {Cipher{"aes256-ctr", true}, Cipher{"aes256-cbc", true},
                                 Cipher{"aes256-gcm@openssh.com", false},
                                 Cipher{"chacha20-poly1305@openssh.com", false}}) {
        SCOPED_TRACE(cipher.name);
        // Few rounds, to be quick; the cost of the usual ones is the age room's to test.
        ASSERT_EQ(shell(kSshKeygen + " -q -t ed25519 -a 2 -Z " + cipher.name + " -N '" +
                        passphrase + "' -f k"),
                  0)
            << err;
        // Age's, for the public key, opens with us, the passphrase asked on the terminal.
        ASSERT_EQ(shell(kAge + " -R k.pub -o theirs.age notes.txt"), 0) << err;
        const std::string prompt = "Enter the Passphrase of the identity file k: ";
        std::string shown;
        EXPECT_TRUE(exitedWith(typedOnTerminal(cliPath(), {"decrypt", "-i", "k", "theirs.age"},
                                               work(), prompt, "not it", &shown),
                               2));
        EXPECT_NE(shown.find("Passphrase Incorrect!"), std::string::npos) << shown;
        EXPECT_FALSE(fs::exists(work() / "theirs"));
        EXPECT_TRUE(exitedWith(typedOnTerminal(cliPath(), {"decrypt", "-i", "k", "theirs.age"},
                                               work(), prompt, passphrase, &shown),
                               0))
            << shown;
        EXPECT_EQ(readFile(work() / "theirs"), text);
        // Ours, for the public key, opens with age, which asks the passphrase on the terminal.
        const CliRun encrypted = run({"encrypt", "-R", "k.pub", "notes.txt"});
        ASSERT_EQ(encrypted.exitStatus, 0) << encrypted.err;
        if (cipher.ageReadsIt) {
            EXPECT_TRUE(exitedWith(
                typedOnTerminal(kAge, {"-d", "-i", "k", "-o", "from-age", "notes.txt.age"}, work(),
                                "passphrase", passphrase, &shown),
                0))
                << shown;
            EXPECT_EQ(readFile(work() / "from-age"), text);
        } else {
            EXPECT_EQ(shell(kAge + " -d -i k -o from-age notes.txt.age"), 1);
            EXPECT_NE(err.find("malformed SSH identity"), std::string::npos) << err;
        }
        for (const char* made : {"k", "k.pub", "theirs.age", "theirs", "notes.txt.age", "from-age"})
            fs::remove(work() / made);
    }
}

// A recipients file of one line, in each form of authorized_keys and of its mistakes: taken by
// us exactly where age takes it, but for blanks before the line, which we take off. A refusal
// names the line, never its words.
TEST_F(KeyInteroperabilityTest, RecipientLinesAreTakenWhereAgeTakesThem) {
    ASSERT_EQ(shell(kSshKeygen + " -q -t ed25519 -N '' -C 'a user' -f id_ed25519"), 0) << err;
    std::string type;
    std::string key;
    {
        const std::string line = trimmedLine(readFile(work() / "id_ed25519.pub"));
        type = line.substr(0, line.find(' '));
        key = line.substr(type.size() + 1, line.find(' ', type.size() + 1) - type.size() - 1);
    }
    const struct {
        std::string line;
        bool ageTakes;
        bool weTake;
    } rows[] = {
        {type + " " + key, true, true},
        {type + " " + key + " a user", true, true},
        {type + "\t" + key, true, true},
        {type + "  " + key, true, true},
        {type + " \t " + key + " a comment of words", true, true},
        {type + "\t\t" + key + "\tc", true, true},
        {type + " " + key + " ", true, true},
        {type + " " + key + "\r", true, true},
        {" " + type + " " + key, false, true},
        {"\t" + type + " " + key, false, true},
        {"from=\"10.0.0.1\" " + type + " " + key, false, false},
        {"restrict,command=\"a b\" " + type + " " + key, false, false},
        {type, false, false},
        {type + " " + key + "x", false, false},
        {"password=hunter2 " + type + " " + key, false, false},
        {"ssh-rsa AAAAB3NzaC1yc2EAAAADAQABAAABAQ x", false, false},
        {"ssh-dss secret-words-here", false, false},
    };
    writeFile(work() / "letter.txt", "Dear all,\n");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        writeFile(work() / "team.txt", "# the team\n" + row.line + "\n");
        EXPECT_EQ(shell(kAge + " -R team.txt -o from-age.age letter.txt") == 0, row.ageTakes)
            << err;
        const CliRun ours = run({"encrypt", "-f", "-R", "team.txt", "letter.txt"});
        EXPECT_EQ(ours.exitStatus == 0, row.weTake) << ours.err;
        if (row.weTake) continue;
        EXPECT_NE(ours.err.find("team.txt, line 2: "), std::string::npos) << ours.err;
        for (const std::string word : {"hunter2", "secret-words", "10.0.0.1", "AAAAB3"})
            EXPECT_EQ(ours.err.find(word), std::string::npos) << ours.err;
        EXPECT_EQ(ours.err.find("are not taken"), std::string::npos) << ours.err;
    }
}

}  // namespace
}  // namespace kestrelle::cli_test
