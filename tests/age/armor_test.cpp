// SPDX-License-Identifier: MIT
// ASCII-armored age files, as `age -a` writes them: read when the armor is strict, refused
// otherwise, since a lenient reader lets one file be written many ways.
#include <functional>
#include <ostream>

#include "age/base64.h"
#include "age_test_support.h"

namespace kestrelle::age::testing {
namespace {

// Checks which armored files decryptFile accepts. Each row of the table gives a text size, a
// function that wraps the encrypted bytes in armor and may then spoil it, and the expected
// outcome. The one test encrypts a text, puts the row's armor in place of the binary file,
// decrypts that and looks at both the outcome and the folder, so a refusal has to leave no output
// behind.
const std::string kBegin = "-----BEGIN AGE ENCRYPTED FILE-----";
const std::string kEnd = "-----END AGE ENCRYPTED FILE-----";

// The armor with lines ending as given: 48 bytes to each full line.
std::string armored(const std::string& file, const std::string& lineEnd = "\n") {
    std::string armor = kBegin + lineEnd;
    // 48 bytes make 64 base64 characters with no padding, so padding can appear in the last line
    // only. A file of 193 bytes gives four full lines and one that holds a single byte, as two
    // characters and "==".
    for (std::size_t start = 0; start < file.size(); start += 48)
        armor += encodeBase64(
                     bytesOf(file).subspan(start, std::min<std::size_t>(48, file.size() - start)),
                     Padding::Required) +
                 lineEnd;
    return armor + kEnd + lineEnd;
}

// One case of the table. `textSize` settles how full the last armor line is; `armor` takes the
// binary age file and returns the bytes to be read in its place.
struct Armor {
    const char* name;
    std::size_t textSize;
    std::function<std::string(const std::string& file)> armor;
    Outcome outcome;
};
// googletest finds this by argument-dependent lookup and prints the row's name instead of a dump
// of its bytes.
void PrintTo(const Armor& row, std::ostream* out) {
    *out << row.name;
}

class ArmorTest : public ::testing::TestWithParam<Armor> {
protected:
    TempFolder folder_;
};

TEST_P(ArmorTest, IsReadOnlyWhenStrict) {
    const std::string text = textOfSize(GetParam().textSize);
    const std::string armor = GetParam().armor(encryptedFile(folder_, "letter", text));
    // Overwrites the binary file that encryptedFile left under this same name.
    writeFile(folder_.path("letter.age"), armor);

    NoProgress progress;
    const Result result = decryptFile(folder_.path("letter.age"), kPassphrase, progress);
    EXPECT_EQ(result.outcome, GetParam().outcome) << result.reason;
    if (GetParam().outcome == Outcome::Completed) {
        EXPECT_TRUE(sameBytes(readFile(folder_.path("letter")), text));
    } else {
        // The input must be the only file left: neither an output nor a partial one may remain
        // after a refusal.
        EXPECT_EQ(folder_.names(), std::vector<std::string>{"letter.age"});
    }
}

// The binary file is 181 bytes longer than its text: 11 bytes of text fill four lines exactly.
constexpr std::size_t kFullLastLine = 11;
// 193 bytes in the file, one more than four full lines, so that the last line ends in "==" and the
// padding rows have something to spoil.
constexpr std::size_t kShortLastLine = 12;
// Three full chunks of text make more than 4096 lines, so the rows that spoil the first lines do
// so far from the end, where a short line would be allowed.
constexpr std::size_t kManyLines = 3 * kChunk;

// Changes the first occurrence only. `what` must occur in the text: otherwise the position is npos
// and std::string::replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    return text.replace(text.find(what), what.size(), with);
}

// The last argument names each test after its row, so row names must be unique and made of
// characters that googletest allows in a test name.
INSTANTIATE_TEST_SUITE_P(
    Armors, ArmorTest,
    ::testing::Values(
        Armor{"AsAgeWritesIt", kShortLastLine, [](const auto& file) { return armored(file); },
              Outcome::Completed},
        Armor{"FullLastLine", kFullLastLine, [](const auto& file) { return armored(file); },
              Outcome::Completed},
        Armor{"ManyLines", kManyLines, [](const auto& file) { return armored(file); },
              Outcome::Completed},
        Armor{"CrLfLineEnds", kShortLastLine,
              [](const auto& file) { return armored(file, "\r\n"); }, Outcome::Completed},
        Armor{"WhiteSpaceAround", kShortLastLine,
              [](const auto& file) { return " \n\t\r\n" + armored(file) + "\n \n"; },
              Outcome::Completed},
        Armor{"NoLineEndAfterTheEnd", kShortLastLine,
              [](const auto& file) {
                  std::string armor = armored(file);
                  // One character is enough, since armored ends its lines with "\n" here.
                  armor.pop_back();
                  return armor;
              },
              Outcome::Completed},
        Armor{"TextAfterTheEnd", kShortLastLine,
              [](const auto& file) { return armored(file) + "more\n"; }, Outcome::Damaged},
        Armor{"TextBeforeTheBeginning", kShortLastLine,
              [](const auto& file) { return "Subject: hello\n" + armored(file); },
              Outcome::Damaged},
        Armor{"NoEndLine", kShortLastLine,
              [](const auto& file) { return replaced(armored(file), kEnd + "\n", ""); },
              Outcome::Damaged},
        Armor{"LowerCaseLabel", kShortLastLine,
              [](const auto& file) {
                  // The first match is in the beginning line, so the end line keeps its capitals
                  // and the two no longer agree.
                  return replaced(armored(file), "AGE ENCRYPTED FILE-----\n",
                                  "age encrypted file-----\n");
              },
              Outcome::Damaged},
        Armor{"OtherLabel", kShortLastLine,
              [](const auto& file) {
                  return replaced(armored(file), "BEGIN AGE ENCRYPTED FILE", "BEGIN PGP MESSAGE");
              },
              Outcome::Damaged},
        Armor{"ShortLineInTheMiddle", kManyLines,
              [](const auto& file) {
                  const std::string armor = armored(file);
                  // kBegin.size() is the offset of the first line end, so the search starts in the
                  // first base64 line, and `second` is where the line after it starts.
                  const std::size_t second = armor.find('\n', kBegin.size() + 1) + 1;
                  // `second - 5` is 60 characters into the 64-character line, which splits it into
                  // 60 and 4. Both are whole base64 groups, so only the line length is wrong.
                  return armor.substr(0, second - 5) + "\n" + armor.substr(second - 5);
              },
              Outcome::Damaged},
        Armor{"LongLine", kManyLines,
              [](const auto& file) {
                  const std::string armor = armored(file);
                  const std::size_t firstEnd = armor.find('\n', kBegin.size() + 1);
                  // Leaves out the line end between the first two base64 lines, which makes one
                  // line of 128 characters.
                  return armor.substr(0, firstEnd) + armor.substr(firstEnd + 1);
              },
              Outcome::Damaged},
        Armor{"EmptyLine", kShortLastLine,
              [](const auto& file) { return replaced(armored(file), kEnd, "\n" + kEnd); },
              Outcome::Damaged},
        Armor{"SpaceAtALineEnd", kShortLastLine,
              [](const auto& file) {
                  const std::string armor = armored(file);
                  const std::size_t firstEnd = armor.find('\n', kBegin.size() + 1);
                  return armor.substr(0, firstEnd) + " " + armor.substr(firstEnd);
              },
              Outcome::Damaged},
        Armor{"PaddingLeftOut", kShortLastLine,
              [](const auto& file) { return replaced(armored(file), "=\n", "\n"); },
              Outcome::Damaged},
        Armor{"NonCanonicalPadding", kShortLastLine,
              [](const auto& file) {
                  // The character before the padding carries unused bits.
                  std::string armor = armored(file);
                  const std::size_t before = armor.find('=') - 1;
                  // The last group holds one byte, so this character is A, Q, g or w, with its low
                  // four bits zero. A becomes B because 'A' ^ 1 is '@', which is not base64; the
                  // others become P, f or v, whose low four bits are all set.
                  armor[before] = armor[before] == 'A' ? 'B' : static_cast<char>(armor[before] ^ 1);
                  return armor;
              },
              Outcome::Damaged}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrelle::age::testing
