// SPDX-License-Identifier: MIT
// Post-quantum files exchanged both ways with typage, the TypeScript age that speaks
// mlkem768x25519 (npm package age-encryption): the test installs it into the build folder
// with npm the first time, and skips, saying why, only when npm cannot install it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "age/key_files.h"
#include "age/keys.h"
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

namespace fs = std::filesystem;

// The release the tests were written against; its install scripts are not run.
constexpr const char* kTypagePackage = "age-encryption@0.3.1";

struct ProgramRun {
    int status = -1;  // the exit status, -1 when killed or out of time
    std::string output;
};

// Runs the program with its words, no shell between, its standard output and error kept;
// killed when it takes longer than `bound`.
ProgramRun run(const std::vector<std::string>& words, std::chrono::seconds bound) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::fcntl(out[0], F_SETFL, O_NONBLOCK);
    ProgramRun result;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    for (;;) {
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(out[0], buffer, sizeof buffer)) > 0)
            result.output.append(buffer, count);
        if (::waitpid(child, &status, WNOHANG) == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            result.output += "\n(killed: it took longer than the bound)";
            ::close(out[0]);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    char buffer[4096];
    for (ssize_t count; (count = ::read(out[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, count);
    ::close(out[0]);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// typage's node_modules folder in the build folder, installed once for all the tests (the
// lock keeps test processes run side by side from installing it together); empty, with the
// reason, when it cannot be had.
struct Installed {
    std::string modules;
    std::string whyNot;
};
Installed installTypage() {
    if (std::string(KESTRELLE_NODE_PROGRAM).empty() || std::string(KESTRELLE_NPM_PROGRAM).empty())
        return {{}, "Node.js or npm is not installed"};
    const fs::path folder = KESTRELLE_TYPAGE_FOLDER;
    fs::create_directories(folder);
    const int lock = ::open((folder / "install.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ::flock(lock, LOCK_EX);
    const fs::path modules = folder / "node_modules";
    // A failed install is kept with its reason, so that the other tests skip at once instead
    // of each waiting on the network again; a new build folder tries anew.
    const fs::path failed = folder / "install-failed.txt";
    Installed installed{modules.string(), {}};
    if (fs::exists(failed)) {
        installed = {{}, readFile(failed)};
    } else if (!fs::exists(modules / "age-encryption" / "package.json")) {
        const ProgramRun npm = run({KESTRELLE_NPM_PROGRAM, "install", "--prefix", folder.string(),
                                    "--no-audit", "--no-fund", "--ignore-scripts",
                                    "--fetch-retries=1", "--fetch-timeout=30000", kTypagePackage},
                                   std::chrono::seconds(120));
        if (npm.status != 0) {
            installed = {
                {}, "npm could not install " + std::string(kTypagePackage) + ":\n" + npm.output};
            writeFile(failed, installed.whyNot);
        }
    }
    ::close(lock);
    return installed;
}

struct Case {
    const char* name;
    std::size_t size;
    bool armored;
};
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class TypageTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { installed_ = new Installed(installTypage()); }
    static void TearDownTestSuite() {
        delete installed_;
        installed_ = nullptr;
    }
    void SetUp() override {
        if (installed_->modules.empty()) GTEST_SKIP() << installed_->whyNot;
    }

    ProgramRun typage(std::vector<std::string> words) {
        words.insert(words.begin(),
                     {KESTRELLE_NODE_PROGRAM, KESTRELLE_TYPAGE_SCRIPT, installed_->modules});
        return run(words, std::chrono::seconds(60));
    }

    static Installed* installed_;
    TempFolder folder_;
};
Installed* TypageTest::installed_ = nullptr;

TEST_P(TypageTest, TypagesFileForOurRecipientOpensWithUs) {
    const std::string text = textOfSize(GetParam().size);
    writeFile(folder_.path("letter"), text);
    const Identity identity = Identity::generatePostQuantum();
    const ProgramRun encrypted =
        typage({"encrypt", identity.recipient().text, folder_.path("letter"),
                folder_.path("letter.age"), GetParam().armored ? "armor" : "binary"});
    ASSERT_EQ(encrypted.status, 0) << encrypted.output;
    const std::string file = readFile(folder_.path("letter.age"));
    EXPECT_EQ(file.starts_with("-----BEGIN AGE ENCRYPTED FILE-----"), GetParam().armored);
    if (!GetParam().armored) {
        EXPECT_NE(file.find("\n-> mlkem768x25519 "), std::string::npos);
    }
    fs::remove(folder_.path("letter"));

    Identities identities;
    identities.push_back(Identity::postQuantum(identity.secret().span()));
    NoProgress progress;
    const Result decrypted = decryptFile(folder_.path("letter.age"), identities, progress);
    ASSERT_EQ(decrypted.outcome, Outcome::Completed) << decrypted.reason;
    EXPECT_TRUE(sameBytes(readFile(folder_.path("letter")), text));
}

TEST_P(TypageTest, OurFileForTypagesRecipientOpensWithTypage) {
    const std::string text = textOfSize(GetParam().size);
    writeFile(folder_.path("letter"), text);
    const ProgramRun keygen = typage({"keygen", folder_.path("typage.key")});
    ASSERT_EQ(keygen.status, 0) << keygen.output;
    const ProgramRun recipient = typage({"recipient", folder_.path("typage.key")});
    ASSERT_EQ(recipient.status, 0) << recipient.output;
    const std::vector<Recipient> recipients = {parseRecipient(recipient.output)};
    ASSERT_EQ(recipients.front().kind, KeyKind::PostQuantum);

    NoProgress progress;
    EncryptOptions options;
    options.armored = GetParam().armored;
    const Result encrypted =
        encryptFile(folder_.path("letter"), recipients, progress, files::systemFiles(), options);
    ASSERT_EQ(encrypted.outcome, Outcome::Completed) << encrypted.reason;
    const ProgramRun decrypted =
        typage({"decrypt", folder_.path("typage.key"), encrypted.outputPath, folder_.path("back")});
    ASSERT_EQ(decrypted.status, 0) << decrypted.output;
    EXPECT_TRUE(sameBytes(readFile(folder_.path("back")), text));
}

INSTANTIATE_TEST_SUITE_P(SizesAndArmor, TypageTest,
                         ::testing::Values(Case{"Empty", 0, false}, Case{"OneByte", 1, false},
                                           Case{"ExactlyOneChunk", kChunk, false},
                                           Case{"ThreeMiBAndABit", 3 * 1024 * 1024 + 123, false},
                                           Case{"ArmoredEmpty", 0, true},
                                           Case{"ArmoredTwoChunksAndABit", 2 * kChunk + 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrelle::age::testing
