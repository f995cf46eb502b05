// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rich_text_fixtures.h"
#include "text/rtf_reader.h"

namespace kestrelle::text {
namespace {

using fixtures::documentWithBody;

// Checks what text a field contributes: a non-empty result if it has one, else, for a macro
// button, the words in its instruction. Each row's body is wrapped into a document, read with
// readRtf and compared as plain text, with `what` naming the row in a failure. A second test gives
// an instruction far longer than the reader keeps.
struct FieldRow {
    const char* what;
    std::string body;
    const char* text;
};

// A MACROBUTTON field keeps its text in its instruction and has no result; it showed nothing.
TEST(RtfFields, AMacroButtonShowsItsTextAndOtherFieldsTheirResult) {
    // The text shown is what follows the keyword and the macro's name: "MACROBUTTON M shown" gives
    // "shown", and with nothing after the name it gives nothing. Blanks around the text are
    // dropped, those inside it stay. Fields nested in a result are read by the same rule, but
    // those inside a skipped destination stay hidden.
    const std::vector<FieldRow> rows = {
        {"a macro button",
         R"(a {\field{\*\fldinst MACROBUTTON MacroName text shown}{\fldrslt }} b)",
         "a text shown b"},
        {"without a result at all", R"({\field{\*\fldinst MACROBUTTON M shown}})", "shown"},
        {"in lower case, blanks around",
         R"({\field{\*\fldinst   macrobutton  NoMacro   Click here  }{\fldrslt }})", "Click here"},
        {"an instruction in pieces, one in another code page",
         R"({\field{\*\fldinst {\b MACROBUTTON} M {caf\'e9}}{\fldrslt }})", "caf\u00E9"},
        {"a result wins over the instruction",
         R"({\field{\*\fldinst MACROBUTTON M shown}{\fldrslt result}})", "result"},
        {"no text after the macro's name", R"({\field{\*\fldinst MACROBUTTON M}{\fldrslt }})", ""},
        {"a field without the star", R"({\field{\fldinst MACROBUTTON M shown}{\fldrslt }})",
         "shown"},
        {"a link shows its result",
         R"({\field{\*\fldinst HYPERLINK "https://example.org"}{\fldrslt link}})", "link"},
        {"another field with an empty result", R"({\field{\*\fldinst PAGE}{\fldrslt }})", ""},
        {"a macro button inside a link's result",
         R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt {\field{\*\fldinst MACROBUTTON M in}}}})",
         "in"},
        {"a macro button in a skipped destination",
         R"({\*\unknown {\field{\*\fldinst MACROBUTTON M hidden}}}shown)", "shown"},
        {"an instruction outside a field", R"({\*\fldinst MACROBUTTON M hidden}shown)", "shown"},
    };
    for (const FieldRow& row : rows) {
        const Document document = readRtf(documentWithBody(row.body));
        EXPECT_EQ(plainText(document), row.text) << row.what;
        EXPECT_TRUE(fixtures::isWellFormed(document)) << row.what;
    }
}

TEST(RtfFields, ALongInstructionIsCut) {
    const std::string words(100'000, 'x');
    const Document document = readRtf(
        documentWithBody(R"({\field{\*\fldinst MACROBUTTON M )" + words + R"(}{\fldrslt }})"));
    const std::string text = plainText(document);
    // The exact bound is left open: the text must be a non-empty beginning of the words, shorter
    // than the 100,000 given.
    EXPECT_FALSE(text.empty());
    EXPECT_LT(text.size(), words.size());
    EXPECT_TRUE(words.starts_with(text));
}

}  // namespace
}  // namespace kestrelle::text
