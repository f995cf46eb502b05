// SPDX-License-Identifier: MIT
// The public age test vectors for passphrase files (data/README.md tells their format): every
// success decrypts to its payload's hash, every failure is refused with nothing written.
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>

#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

namespace fs = std::filesystem;

// Checks decryption against a folder of data files, one parameterised test for each file.
// readVector splits a file into its fields and the age bytes, and allVectors gathers the results
// in name order. The test writes the age bytes to a temporary folder, then decrypts them from disk
// and from memory with each passphrase listed. Both ways must give the outcome that outcomeFor
// derives from the "expect" field.
struct TestVector {
    std::string name;
    std::multimap<std::string, std::string> fields;  // "passphrase" may come more than once
    std::string file;
};
void PrintTo(const TestVector& vector, std::ostream* out) {
    *out << vector.name;
}

// The "key: value" lines, a blank line, then the age file itself.
TestVector readVector(const fs::path& path) {
    const std::string bytes = readFile(path);
    // Only the first blank line divides the file, so the age bytes may hold further pairs of
    // newlines.
    const auto blankLine = bytes.find("\n\n");
    TestVector vector{path.filename().string(), {}, bytes.substr(blankLine + 2)};
    std::istringstream lines(bytes.substr(0, blankLine));
    for (std::string line; std::getline(lines, line);) {
        // The first ": " ends the key: "expect: no match" has it at 6, giving "expect" and, from 8
        // on, "no match".
        const auto colon = line.find(": ");
        vector.fields.emplace(line.substr(0, colon), line.substr(colon + 2));
    }
    return vector;
}

std::vector<TestVector> allVectors() {
    std::vector<TestVector> vectors;
    for (const auto& entry : fs::directory_iterator(KESTRELLE_AGE_TEST_DATA)) {
        const std::string name = entry.path().filename().string();
        // Anything else in the folder is read as a vector and becomes a test.
        if (name != "LICENSE" && name != "README.md") vectors.push_back(readVector(entry.path()));
    }
    // directory_iterator gives no fixed order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(vectors.begin(), vectors.end(),
              [](const TestVector& a, const TestVector& b) { return a.name < b.name; });
    return vectors;
}

// The outcome each kind of failure must give.
Outcome outcomeFor(const std::string& expect) {
    if (expect == "success") return Outcome::Completed;
    if (expect == "no match") return Outcome::WrongPassphrase;
    return Outcome::Damaged;  // a header, armor or payload failure
}

class TestVectorTest : public ::testing::TestWithParam<TestVector> {
protected:
    TempFolder folder_;
};

TEST_P(TestVectorTest, DecryptsToItsPayloadOrIsRefusedWithNothingWritten) {
    const TestVector& vector = GetParam();
    const std::string expect = vector.fields.find("expect")->second;
    const std::string agePath = folder_.path("vector.age");
    writeFile(agePath, vector.file);
    EXPECT_TRUE(looksLikeAgeFile(bytesOf(vector.file)));

    const auto passphrases = vector.fields.equal_range("passphrase");
    // Without a passphrase the loop would run zero times and the test would pass unchecked.
    ASSERT_NE(passphrases.first, passphrases.second);
    for (auto passphrase = passphrases.first; passphrase != passphrases.second; ++passphrase) {
        SCOPED_TRACE("passphrase " + passphrase->second);
        NoProgress progress;
        const Result result = decryptFile(agePath, passphrase->second, progress);
        const DecryptedText inMemory =
            decryptBytes(bytesOf(vector.file), agePath, passphrase->second);
        EXPECT_EQ(result.outcome, outcomeFor(expect)) << result.reason;
        EXPECT_EQ(inMemory.result.outcome, result.outcome);
        if (expect == "success") {
            // The output takes the input's name without ".age". "payload" is looked up on success
            // alone, so a failure vector need not have it.
            EXPECT_EQ(sha256Hex(readFile(folder_.path("vector"))),
                      vector.fields.find("payload")->second);
            EXPECT_EQ(sha256Hex(inMemory.text), vector.fields.find("payload")->second);
        } else {
            // The input being the only name left also rules out a leftover partial output.
            EXPECT_EQ(folder_.names(), std::vector<std::string>{"vector.age"});
            EXPECT_TRUE(inMemory.text.empty());
            EXPECT_NE(result.reason.find(agePath), std::string::npos) << result.reason;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, TestVectorTest, ::testing::ValuesIn(allVectors()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrelle::age::testing
