// SPDX-License-Identifier: MIT
// Files come back as they came: Save writes the text in the form of the file Open read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "main_window_fixture.h"
#include "platform/message_box.h"
#include "text/text_form.h"
#include "text/utf8.h"

namespace kestrelle::editor_test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// Opens files in many encodings and line ends, saves them from the same window and compares the
// bytes on disk. The main form keeps a document form beside the text, which Open sets from the
// file, New resets and Save writes by; the tests watch it through documentForm and the status bar.
// Where a save would lose something, such as a character or formatting, they answer the further
// question and check both outcomes. The fixture's open, typeAtEnd and saveAs carry most tests, and
// a document left changed would make the next open ask first.
const fake::Message kPlainTextQuestion{"Save as plain text? The formatting will be lost.", 36,
                                       "Save File"};

// Big files are compared by size and hash, so that a failure does not print them.
struct Digest {
    std::size_t size;
    std::size_t hash;
    // EXPECT_EQ compares two digests with this; equal size and equal hash count as equal files.
    bool operator==(const Digest&) const = default;
};

void PrintTo(const Digest& digest, std::ostream* out) {
    *out << digest.size << " bytes, hash " << std::hex << digest.hash;
}

Digest digestOf(const std::string& bytes) {
    return {bytes.size(), std::hash<std::string>{}(bytes)};
}

// The two sample helpers differ only in their folder, each given by a macro that the build must
// define.
std::string sample(const std::string& name) {
    return test_support::readFile(std::string(KESTRELLE_TEST_DATA) + "/" + name);
}

std::string textSample(const std::string& name) {
    return test_support::readFile(std::string(KESTRELLE_TEXT_TEST_DATA) + "/" + name);
}

// The UTF-8 text in another encoding, by glibc's iconv.
std::string inEncoding(std::string_view utf8, const char* encoding) {
    iconv_t converter = iconv_open(encoding, "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << encoding;
    std::string out(4 * utf8.size() + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

std::string withLoneCr(std::string text) {
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

// UTF-8 of 5,000 bytes with one byte that is no UTF-8 in it.
std::string utf8WithOneBadByte() {
    // 31 bytes but 27 characters, as each of the four accented letters takes two bytes. The loop
    // stops after 161 lines at 4,991 bytes.
    const std::string line = "Caf\xC3\xA9 cr\xC3\xA8me, cr\xC3\xAApes et th\xC3\xA9.\n";
    std::string text;
    while (text.size() + line.size() < 4999) text += line;
    // Eight more bring it to 4,999, leaving room for the one bad byte.
    text.append(4999 - text.size(), 'x');
    // FF occurs nowhere in valid UTF-8. The first line end from 2500 on is at 2510, so the byte
    // lands at 2511, at the start of a line.
    return text.insert(text.find('\n', 2500) + 1, "\xFF");
}

// An answer to a question that Save asks, and whether the file is then written.
struct SaveAnswer {
    // Labels the row in a failure, and in the rich text test also names the saved file.
    const char* what;
    platform::Answer answer;
    bool saved;
};

class FileForm : public MainWindowTest {
protected:
    void open(const std::string& name, const std::string& bytes) {
        folder.write(name, bytes);
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+O");
    }
    // Save answered Yes, `name` chosen in the save dialog, and the question that follows, if
    // one does, answered `then`.
    // Save As, its dialog's choices left as it offers them: the document's form.
    void saveAs(const std::string& name, std::optional<platform::Answer> then = std::nullopt) {
        if (then) desktop.willAnswer(*then);
        desktop.willChooseFile(folder.path(name));
        window().press("Ctrl+Shift+S");
    }
    void typeAtEnd(const std::string& typed) {
        documentBox().select(static_cast<long>(text::countCodePoints(main.document().Text())), 0);
        documentBox().typeAtCaret(typed);
    }
};

TEST_F(FileForm, AnUnchangedFileIsSavedByteForByteInEveryForm) {
    const std::string demo = sample("UTF-8-demo.txt");
    const std::string demoCrLf = sample("UTF-8-demo.crlf.txt");
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"UTF-8, LF", demo},
        {"UTF-8, CR LF", demoCrLf},
        {"UTF-8, CR", withLoneCr(demo)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + demoCrLf},
        {"UTF-16LE", "\xFF\xFE" + inEncoding(demoCrLf, "UTF-16LE")},
        {"UTF-16BE, LF", "\xFE\xFF" + inEncoding(demo, "UTF-16BE")},
        {"UTF-16LE, CR", "\xFF\xFE" + inEncoding(withLoneCr(demo), "UTF-16LE")},
        {"Windows-1252, Latin-1 text", textSample("de_die-fuerstin.iso-8859-1.txt")},
        {"Windows-1252 with its undefined bytes",
         "\x93Gr\xFC\xDF"
         "e\x94 \x80 \x81\r\nnext\r\n"},
        {"Big5", textSample("zh_guanzi.big5.txt")},
        {"ISO-2022-JP", textSample("ja_wagahai.iso-2022-jp.txt")},
        {"ISO-2022-KR", textSample("ko_hangul.iso-2022-kr.txt")},
        {"ISO-2022-CN", textSample("zh_daodejing.iso-2022-cn.txt")},
        {"ISO-2022-JP-2", textSample("mixed_cjk.iso-2022-jp-2.txt")},
        {"UTF-8 with a bad byte", utf8WithOneBadByte()},
        {"UTF-8 cut inside its last character", demo + "\xE2\x82"},
        {"no line end", "one line"},  // an empty file is blank: Save is not offered for it
    };
    start();
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        open("opened.txt", bytes);
        saveAs("saved.txt");
        EXPECT_EQ(digestOf(folder.read("saved.txt")), digestOf(bytes));
        EXPECT_EQ(main.DocDirty(), "N");
    }
    EXPECT_THAT(desktop.messages(), testing::IsEmpty());
}

// A few bad bytes no longer make the whole file Windows-1252: the text reads as UTF-8, the bad
// byte shows as U+FFFD and goes back as it was, also when the text around it changed.
// The status bar says the form the document will be saved in.
TEST_F(FileForm, TheStatusBarNamesTheEncodingAndTheLineEnds) {
    start();
    // Before any file is opened the window shows the form of a new document.
    EXPECT_EQ(window().formText(), "UTF-8  CRLF");
    const struct {
        const char* name;
        std::string bytes;
        const char* shown;
    } cases[] = {
        {"lf.txt", "one\ntwo\n", "UTF-8  LF"},
        {"utf16.txt", "\xFF\xFE" + inEncoding("one\r\n", "UTF-16LE"), "UTF-16LE BOM  CRLF"},
        {"latin.txt", textSample("de_die-fuerstin.iso-8859-1.txt"), "Windows-1252  CRLF"},
        {"bad.txt", utf8WithOneBadByte(), "UTF-8  LF  invalid bytes kept"},
    };
    for (const auto& row : cases) {
        open(row.name, row.bytes);
        EXPECT_EQ(window().formText(), row.shown) << row.name;
    }
    desktop.willAnswer(platform::Answer::No);
    window().press("Ctrl+N");
    // New must drop the form of the last file, with its LF and its kept bytes.
    EXPECT_EQ(window().formText(), "UTF-8  CRLF");
}

// Save As offers the encoding and the line ends, set to the document's form; Save does not.
TEST_F(FileForm, SaveAsWritesTheEncodingAndLineEndsChosenInItsDialog) {
    start();
    open("latin.txt", textSample("de_die-fuerstin.iso-8859-1.txt"));
    desktop.willChooseFile(folder.path("again.txt"));
    window().choose("mnuFileSaveAs");
    const std::vector<platform::DialogChoice>& offered = desktop.fileDialogs().back().Choices;
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].options,
              (std::vector<std::string>{"UTF-8", "UTF-8 with BOM", "UTF-16LE with BOM",
                                        "UTF-16BE with BOM", "Windows-1252"}));
    EXPECT_EQ(offered[0].selected, 4u);
    EXPECT_EQ(offered[1].options, (std::vector<std::string>{"CR LF", "LF", "CR"}));
    EXPECT_EQ(offered[1].selected, 0u);
    EXPECT_EQ(digestOf(folder.read("again.txt")),
              digestOf(textSample("de_die-fuerstin.iso-8859-1.txt")));

    desktop.willChooseFile(folder.path("unicode.txt"));
    desktop.willPickChoices({2, 1});  // UTF-16LE with its mark, LF
    window().choose("mnuFileSaveAs");
    const std::string expected =
        "\xFF\xFE" + inEncoding(main.document().Text(), "UTF-16LE");  // "\n" as LF
    EXPECT_EQ(digestOf(folder.read("unicode.txt")), digestOf(expected));
    EXPECT_EQ(window().formText(), "UTF-16LE BOM  LF");

    // Save writes it again where it is, in the form last chosen, with no dialog.
    const std::size_t dialogs = desktop.fileDialogs().size();
    typeAtEnd("!");
    window().press("Ctrl+S");
    EXPECT_EQ(desktop.fileDialogs().size(), dialogs);
    EXPECT_EQ(digestOf(folder.read("unicode.txt")),
              digestOf("\xFF\xFE" + inEncoding(main.document().Text(), "UTF-16LE")));
}

TEST_F(FileForm, BadBytesInUtf8AreShownAsReplacementCharactersAndKept) {
    const std::string bytes = utf8WithOneBadByte();
    start();
    open("notes.txt", bytes);

    EXPECT_EQ(main.documentForm().encoding, "UTF-8");
    EXPECT_TRUE(main.documentForm().invalidBytesKept);
    // Counts the characters before the bad byte: 81 lines of 27 make 2187, where the byte offset
    // is 2511.
    const long bad = static_cast<long>(text::countCodePoints(bytes.substr(0, bytes.find('\xFF'))));
    // Selects the line end and the character after it, so a position that is off by one shows at
    // once.
    documentBox().select(bad - 1, 2);
    EXPECT_EQ(documentBox().SelText(), "\n\xEF\xBF\xBD");
    documentBox().select(0, 0);
    // Typing in front moves the bad byte by five places; it must still be written as FF at its new
    // place.
    documentBox().typeAtCaret("Menu\n");
    saveAs("notes.txt");

    EXPECT_EQ(digestOf(folder.read("notes.txt")), digestOf("Menu\n" + bytes));
}

TEST_F(FileForm, ANewOrEmptiedDocumentIsSavedAsUtf8WithCrLf) {
    start();
    open("old.txt", "\xFF\xFE" + inEncoding("x\ny", "UTF-16LE"));
    EXPECT_EQ(main.documentForm().encoding, "UTF-16LE");
    desktop.willAnswer(platform::Answer::No);  // no save of the unchanged document
    main.setDocDirty("Y");
    window().choose("mnuFileNew");
    EXPECT_EQ(main.documentForm(), text::TextForm{});
    documentBox().typeAtCaret("caf\xC3\xA9\n");
    saveAs("new.txt");

    EXPECT_EQ(folder.read("new.txt"), "caf\xC3\xA9\r\n");
}

TEST_F(FileForm, ACharacterTheEncodingHasNoPlaceForIsNamedAndUtf8Offered) {
    const std::string windows1252 =
        "Gr\xFC\xDF"
        "e aus K\xF6ln, caf\xE9 cr\xE8me.\nZweite Zeile\n";
    const fake::Message question{
        "The character \"\xE2\x86\x92\" (U+2192) on line 3 cannot be written in WINDOWS-1252, "
        "the encoding of this file.  Save the file as UTF-8 instead?",
        35, "Save File"};
    const SaveAnswer rows[] = {
        {"Yes", platform::Answer::Yes, true},
        {"No", platform::Answer::No, false},
        {"Cancel", platform::Answer::Cancel, false},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        open("letter.txt", windows1252);
        ASSERT_EQ(main.documentForm().encoding, "WINDOWS-1252");
        typeAtEnd("\xE2\x82\xAC");  // the euro sign has its byte
        saveAs("letter.txt");
        EXPECT_EQ(folder.read("letter.txt"), windows1252 + "\x80");

        typeAtEnd("\xE2\x86\x92");
        saveAs("letter.txt", row.answer);

        EXPECT_EQ(desktop.messages().back(), question);
        EXPECT_EQ(folder.read("letter.txt"), row.saved
                                                 ? "Gr\xC3\xBC\xC3\x9F"
                                                   "e aus K\xC3\xB6ln, caf\xC3\xA9 cr\xC3\xA8me.\n"
                                                   "Zweite Zeile\n\xE2\x82\xAC\xE2\x86\x92"
                                                 : windows1252 + "\x80");
        EXPECT_EQ(main.DocDirty(), row.saved ? "N" : "Y");
        EXPECT_EQ(main.documentForm().encoding, row.saved ? "UTF-8" : "WINDOWS-1252");
        EXPECT_EQ(main.documentForm().lineEnd, text::LineEnd::Lf);
        main.setDocDirty("N");
        window().press("Ctrl+W");  // the next row opens the file afresh
    }
}

TEST_F(FileForm, RichTextIsSavedAsPlainTextOnlyWhenTheUserAgrees) {
    const SaveAnswer rows[] = {
        {"Yes", platform::Answer::Yes, true},
        {"No", platform::Answer::No, false},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        open("letter.rtf", "{\\rtf1\\ansi\\ansicpg1252 Dear \\b Sir\\b0 ,\\par caf\\'e9}");
        main.setDocDirty("Y");
        const std::size_t before = desktop.messages().size();
        const std::string saved = std::string(row.what) + ".txt";
        saveAs(saved, row.answer);

        EXPECT_THAT(std::vector(desktop.messages().begin() + static_cast<long>(before),
                                desktop.messages().end()),
                    ElementsAre(kPlainTextQuestion));
        EXPECT_EQ(folder.exists(saved), row.saved);
        if (row.saved) {
            EXPECT_EQ(folder.read(saved), "Dear Sir,\r\ncaf\xC3\xA9");
        }
        EXPECT_EQ(main.DocDirty(), row.saved ? "N" : "Y");
    }
}

}  // namespace
}  // namespace kestrelle::editor_test

namespace kestrelle::editor_test {
namespace {

// A PNG once opened as "Windows-1252 CR" text, and a character typed and deleted made it a byte
// shorter with its header's line ends rewritten.
TEST_F(FileForm, AFileThatIsNotTextOpensOnlyWhenAskedAndAnUnchangedOneSavesByteForByte) {
    std::string png = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10"s;
    for (int byte = 0; byte < 256; ++byte) png += static_cast<char>(byte);
    png += "\xC3\xA9\r\n\n\r\xFF";
    const fake::Message question{"photo.png does not look like a text file. Open it anyway?", 292,
                                 "Open File"};
    start();
    desktop.willAnswer(platform::Answer::No);
    open("photo.png", png);
    EXPECT_THAT(desktop.messages(), ElementsAre(question));
    EXPECT_EQ(main.document().Text(), "");

    desktop.willAnswer(platform::Answer::Yes);
    open("photo.png", png);
    EXPECT_EQ(window().formText(), "UTF-8  Mixed  invalid bytes kept");
    documentBox().select(5, 0);
    documentBox().typeAtCaret("x");
    documentBox().select(5, 1);
    window().choose("mnuEditDelete");
    ASSERT_EQ(main.DocDirty(), "Y");
    window().press("Ctrl+S");

    EXPECT_EQ(digestOf(folder.read("photo.png")), digestOf(png));
    EXPECT_THAT(desktop.messages(), ElementsAre(question, question));
}

// Lines that end in CR LF and in LF keep their ends, and the status bar says they are mixed.
TEST_F(FileForm, MixedLineEndsAreKeptAsTheyAreAndTheStatusBarSaysSo) {
    start();
    open("notes.txt", "one\r\ntwo\nthree\r\n");
    EXPECT_EQ(window().formText(), "UTF-8  Mixed");
    typeAtEnd("four\n");
    window().press("Ctrl+S");

    EXPECT_EQ(folder.read("notes.txt"), "one\r\ntwo\nthree\r\nfour\n");
    EXPECT_THAT(desktop.messages(), testing::IsEmpty());
}

}  // namespace
}  // namespace kestrelle::editor_test
