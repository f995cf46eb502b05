// SPDX-License-Identifier: MIT
#include "engine/output_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrelle::engine {
namespace {

// The file name starts after the last slash, so a dot in a folder name does not count. What stands
// before the first dot is kept, less its trailing spaces: "data/memo .txt" gives "data/memo.kst",
// while leading and inner spaces stay.
TEST(OutputPath, CutsTheFileNameAtItsFirstDot) {
    const struct {
        std::string chosen;
        // Empty when the file name has no dot, even if a folder has one, as in "my.docs/readme".
        std::optional<std::string> protectedPath;
        // May equal the chosen path, as it does for "data/letter.txt"; that is no error at this
        // level.
        std::optional<std::string> textPath;
    } rows[] = {
        {"data/letter.txt", "data/letter.kst", "data/letter.txt"},
        {"data/letter.kst", "data/letter.kst", "data/letter.txt"},
        {"data/my.letter.txt", "data/my.kst", "data/my.txt"},
        {"my.docs/letter.txt", "my.docs/letter.kst", "my.docs/letter.txt"},
        {"data/memo .txt", "data/memo.kst", "data/memo.txt"},
        {"data/ two  words  .kst", "data/ two  words.kst", "data/ two  words.txt"},
        {"/letter.txt", "/letter.kst", "/letter.txt"},
        {"letter.txt", "letter.kst", "letter.txt"},
        {"./letter.txt", "./letter.kst", "./letter.txt"},
        {"data/.hidden", "data/.kst", "data/.txt"},
        {"data/readme", std::nullopt, std::nullopt},
        {"my.docs/readme", std::nullopt, std::nullopt},
        {"my.docs/", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(protectedPathFor(row.chosen), row.protectedPath) << row.chosen;
        EXPECT_EQ(textPathFor(row.chosen), row.textPath) << row.chosen;
    }
}

// Here the last ending decides, not the first dot: "letter.kst.txt" is not protected. The dot is
// required, so "kst" alone fails while ".kst" passes.
TEST(OutputPath, ProtectedFileNameIsKnownByItsEndInAnyCase) {
    const struct {
        const char* path;
        bool isProtected;
    } rows[] = {
        {"data/letter.kst", true}, {"LETTER.KST", true},  {"a.Kst", true}, {".kst", true},
        {"letter.kst.txt", false}, {"letter.txt", false}, {"kst", false},  {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(isProtectedFileName(row.path), row.isProtected) << row.path;
}

TEST(OutputPath, BackslashIsPartOfTheFileName) {
    // The slash alone separates folders, so the whole of "a.b\letter.txt" is the file name and its
    // first dot follows the "a".
    EXPECT_EQ(protectedPathFor("a.b\\letter.txt"), "a.kst");
}

}  // namespace
}  // namespace kestrelle::engine
