// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/temp_folder.h"

namespace kestrelle::cli_test {

using test_support::readFile;
using test_support::TempFolder;
using test_support::writeFile;

// Gives the command-line tests their common ground: the exact failure texts, a folder to run the
// program in and a way to take its error output apart. CliFolder is a base of both CliTest and
// CliTableTest, and GoogleTest builds a new fixture for each test, so tests share no CliFolder
// object. A test writes its files into work(), calls run or one of the shorthands built on it,
// then looks at the returned CliRun and at what is left in the folder.
inline const std::string protectFailure =
    "An error was encountered while attempting to Protect the file.  Ensure it is a valid (.TXT) "
    "file and is currently not in use by another program.\n";
inline const std::string unprotectFailure =
    "An error was encountered while attempting to UNProtect the file.  Ensure it is a valid "
    "(.KST) file created by Kestrelle and is currently not in use by another program.\n";

inline const std::string encryptFailure =
    "An error was encountered while attempting to Encrypt the file.  Ensure it is a valid (.TXT) "
    "file and is currently not in use by another program.\n";
inline const std::string decryptFailure =
    "An error was encountered while attempting to Decrypt the file.  Ensure it is a whole (.AGE) "
    "file encrypted with a Passphrase and is currently not in use by another program.\n";
// After the reason a key given is refused.
inline const std::string recipientRefused =
    "The file was not Encrypted: a recipient given with -r or -R cannot be used.\n";
inline const std::string identityRefused =
    "The file was not Decrypted: an identity file given with -i cannot be used.\n";
inline const std::string identityFileRefused = "The identity file cannot be used.\n";

// Whether the command is told to replace a file at its output's name (-f).
enum class Existing { Refused, Replaced };
inline std::vector<std::string> withForce(std::vector<std::string> words, Existing existing) {
    if (existing == Existing::Replaced) words.insert(words.begin() + 1, "-f");
    return words;
}

// A temporary folder with the files a test works on in "work/", and kestrelle-cli run in
// there as a script would run it.
class CliFolder {
public:
    // folder_ is already built when this body runs, so root() can be used here.
    CliFolder() { std::filesystem::create_directory(work()); }

    std::filesystem::path work() const { return folder_.root() / "work"; }
    // The names in work(), hidden ones included, sorted.
    std::vector<std::string> workNames() const;

    CliRun run(const std::vector<std::string>& words, const std::string& input = {},
               StandardOutput output = StandardOutput::Caught) const {
        return runCli(words, input, work(), folder_.root() / "io", output);
    }
    CliRun protect(const std::filesystem::path& file, const std::string& passwordLine,
                   Existing existing = Existing::Refused) const {
        return run(withForce({"protect", "--password-stdin", file.string()}, existing),
                   passwordLine);
    }
    CliRun unprotect(const std::filesystem::path& file, const std::string& passwordLine,
                     Existing existing = Existing::Refused) const {
        return run(withForce({"unprotect", "--password-stdin", file.string()}, existing),
                   passwordLine);
    }
    CliRun encrypt(const std::filesystem::path& file, const std::string& passphraseLine,
                   Existing existing = Existing::Refused) const {
        return run(withForce({"encrypt", "--password-stdin", file.string()}, existing),
                   passphraseLine);
    }
    CliRun decrypt(const std::filesystem::path& file, const std::string& passphraseLine,
                   Existing existing = Existing::Refused) const {
        return run(withForce({"decrypt", "--password-stdin", file.string()}, existing),
                   passphraseLine);
    }

private:
    TempFolder folder_;
};

inline std::vector<std::string> CliFolder::workNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator has no fixed order; unsorted, two listings of the same folder could
    // compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

class CliTest : public ::testing::Test, protected CliFolder {};

template <typename Row>
class CliTableTest : public ::testing::TestWithParam<Row>, protected CliFolder {};

// A failure's first line, as the core tools write one: "kestrelle-cli: WHAT".
struct ProgramLine {
    std::string what;  // empty when the first line is not of that form
    std::string rest;  // what follows that line
};
inline ProgramLine splitProgramLine(const std::string& err) {
    const std::string prefix = "kestrelle-cli: ";
    const auto end = err.find('\n');
    // Text of another form goes into rest whole, with what left empty. Otherwise "kestrelle-cli:
    // a.kst: is cut short\nAn error" splits into "a.kst: is cut short" and "An error".
    if (!err.starts_with(prefix) || end == std::string::npos) return {{}, err};
    return {err.substr(prefix.size(), end - prefix.size()), err.substr(end + 1)};
}

// Names the generated test after the row.
struct RowName {
    // Works for any row type with a member called name. GoogleTest wants these names unique within
    // a suite and made of letters, digits and underscores.
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};

}  // namespace kestrelle::cli_test
