// SPDX-License-Identifier: MIT
#include "text/control_words.h"

#include <string>
#include <unordered_map>

#include "text/document.h"

namespace kestrelle::text {

namespace {

// RTF's own limit; anything longer is no control word that we know.
constexpr std::size_t kLongestControlWord = 32;

using Table = std::unordered_map<std::string_view, ControlWord>;

// Builds the table in three steps: the words with a meaning of their own, then the underline
// styles, then the groups to skip. A key is the bare word, without its backslash or number, so an
// entry says what to do but not how much, or whether to turn it on or off. The keys are views of
// string literals, which last for the whole run; a key made from a temporary string would dangle.
Table makeTable() {
    // Words with the same effect share an action, as \li and \lin do. Only the Action::Character
    // entries set the second member: "emdash" carries U+2014, while "b" leaves it 0. "line"
    // carries kLineSeparator and not '\n', since a run's text must not hold '\n'. "page" counts as
    // a paragraph break, so the text after it starts a new paragraph but the page break itself is
    // lost.
    Table table = {
        {"fonttbl", {Action::FontTable}},
        {"colortbl", {Action::ColourTable}},
        {"field", {Action::Field}},
        {"fldinst", {Action::FieldInstruction}},
        {"ansi", {Action::AnsiCodePage}},
        {"mac", {Action::MacCodePage}},
        {"pc", {Action::PcCodePage}},
        {"pca", {Action::PcaCodePage}},
        {"ansicpg", {Action::SetCodePage}},
        {"deff", {Action::DefaultFont}},
        {"f", {Action::Font}},
        {"fcharset", {Action::FontCharset}},
        {"cpg", {Action::FontCodePage}},
        {"red", {Action::Red}},
        {"green", {Action::Green}},
        {"blue", {Action::Blue}},
        {"plain", {Action::Plain}},
        {"fs", {Action::FontSize}},
        {"b", {Action::Bold}},
        {"i", {Action::Italic}},
        {"ulnone", {Action::UnderlineNone}},
        {"strike", {Action::Strike}},
        {"striked", {Action::Strike}},
        {"super", {Action::Superscript}},
        {"sub", {Action::Subscript}},
        {"nosupersub", {Action::NoSuperSub}},
        {"up", {Action::RaiseBy}},
        {"dn", {Action::LowerBy}},
        {"cf", {Action::ForegroundColour}},
        {"pard", {Action::ParagraphDefaults}},
        {"ql", {Action::AlignLeft}},
        {"qc", {Action::AlignCentre}},
        {"qr", {Action::AlignRight}},
        {"qj", {Action::AlignJustify}},
        {"qd", {Action::AlignJustify}},
        {"li", {Action::LeftIndent}},
        {"lin", {Action::LeftIndent}},
        {"ri", {Action::RightIndent}},
        {"rin", {Action::RightIndent}},
        {"fi", {Action::FirstLineIndent}},
        {"par", {Action::ParagraphBreak}},
        {"page", {Action::ParagraphBreak}},
        {"sect", {Action::SectionBreak}},
        {"cell", {Action::CellEnd}},
        // A nested row ends inside the skipped \*\nesttableprops, so a nested table's cells
        // run on inside their outer cell.
        {"nestcell", {Action::CellEnd}},
        {"row", {Action::RowEnd}},
        {"u", {Action::Unicode}},
        {"uc", {Action::UnicodeFallbackLength}},
        {"tab", {Action::Character, U'\t'}},
        {"line", {Action::Character, kLineSeparator}},
        {"emdash", {Action::Character, U'\u2014'}},
        {"endash", {Action::Character, U'\u2013'}},
        {"emspace", {Action::Character, U'\u2003'}},
        {"enspace", {Action::Character, U'\u2002'}},
        {"qmspace", {Action::Character, U'\u2005'}},
        {"bullet", {Action::Character, U'\u2022'}},
        {"lquote", {Action::Character, U'\u2018'}},
        {"rquote", {Action::Character, U'\u2019'}},
        {"ldblquote", {Action::Character, U'\u201C'}},
        {"rdblquote", {Action::Character, U'\u201D'}},
        {"zwj", {Action::Character, U'\u200D'}},
        {"zwnj", {Action::Character, U'\u200C'}},
        {"ltrmark", {Action::Character, U'\u200E'}},
        {"rtlmark", {Action::Character, U'\u200F'}},
    };
    // Every kind of underline is shown as one.
    for (const char* name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                             "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                             "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
        // The style is lost here: "uldb" and "ulwave" get equal entries. "ulnone" is left out of
        // this list because it has its own action above. emplace keeps an entry that is already
        // there, so a name listed in both places would keep its meaning from above.
        table.emplace(name, ControlWord{Action::Underline});
    }
    // Groups whose content is not part of the text: pictures, objects, document information,
    // styles, headers and footers, footnotes and comments, index and contents entries, list and
    // revision tables, and embedded fonts or file names.
    for (const char* name : {"pict",
                             "object",
                             "info",
                             "stylesheet",
                             "header",
                             "headerl",
                             "headerr",
                             "headerf",
                             "footer",
                             "footerl",
                             "footerr",
                             "footerf",
                             "footnote",
                             "annotation",
                             "nonshppict",
                             "falt",
                             "fontemb",
                             "fontfile",
                             "filetbl",
                             "xe",
                             "tc",
                             "txe",
                             "template",
                             "listtable",
                             "listoverridetable",
                             "revtbl",
                             "rsidtbl",
                             "pn",
                             "pgdsctbl",
                             "themedata",
                             "colorschememapping",
                             "datastore",
                             "latentstyles",
                             "nonesttables",
                             "do",
                             "private"}) {
        // A word without an entry is ignored, which is not the same as skipping its group: without
        // "pict" here, the digits of a picture could come through as text.
        table.emplace(name, ControlWord{Action::SkippedDestination});
    }
    return table;
}

}  // namespace

// Matches the whole name exactly, capitals included, so "Par" is not found although "par" is. The
// pointer leads into the table itself: it stays valid for the rest of the run, and the caller must
// not delete it. The name is only compared, so it need not outlive the call.
const ControlWord* findControlWord(std::string_view name) {
    // Built on the first call and shared by later ones; a second thread that comes in during the
    // build waits for it to finish. Nothing is added afterwards, so entries already handed out
    // stay where they are.
    static const Table table = makeTable();
    // Checked before the lookup, so that a very long name from a document is not hashed in full.
    // The longest key, "colorschememapping", has 18 letters, so the limit turns away no word in
    // the table. An empty name passes this check and is then simply not found.
    if (name.size() > kLongestControlWord) return nullptr;
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

}  // namespace kestrelle::text
