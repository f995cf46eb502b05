// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "files/whole_file.h"
#include "modal_answer.h"
#include "platform/platform_error.h"
#include "platform/qt/document_control.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_rich_text_box.h"
#include "support/temp_folder.h"

namespace kestrelle::platform::qt {
namespace {

// The document window as the editor declares it, in a main window whose Edit menu runs the
// four edit commands; every menu command and control event is recorded in order.
class DocumentControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        MenuSpec edit;
        edit.name = "mnuEdit";
        edit.caption = "&Edit";
        for (const auto& [name, key] : {std::pair{"mnuEditCut", "Ctrl+X"},
                                        {"mnuEditCopy", "Ctrl+C"},
                                        {"mnuEditPaste", "Ctrl+V"},
                                        {"mnuEditDelete", "Del"}}) {
            MenuSpec entry;
            entry.name = name;
            entry.caption = name;
            entry.shortcut = key;
            entry.click = [this, name] { events_.push_back(name); };
            edit.entries.push_back(entry);
        }
        MainWindowSpec design;
        design.menus = {edit};
        main_ = platform_.loadMainWindow(design);

        ControlSpec control;
        control.kind = ControlKind::RichText;
        control.name = "RichTextBox1";
        control.place = {0, 0, 9000, 3000};
        control.mouseUp = [this] { events_.push_back("MouseUp"); };
        control.selChange = [this] { events_.push_back("SelChange"); };
        control.change = [this] { events_.push_back("Change"); };
        control.zoomWheeled = [this](int notches) { zooms_.push_back(notches); };
        FormSpec form;
        form.name = "RTFPrint";
        form.size = {9560, 3000};
        form.border = BorderStyle::None;
        form.controls = {control};
        window_ = platform_.loadWindow(form);
    }

    // The windows go here, the form before the main window that holds it, and not with the
    // members: events_ is declared after them and would be destroyed first, while their callbacks
    // could still write to it.
    void TearDown() override {
        window_.reset();
        main_.reset();
        qt_testing::deletePendingWidgets();
    }

    // Tests that send keys or clicks call this first. It also checks that the document has the
    // focus without being given it. A failed ASSERT leaves only this helper, not the test.
    void showActive() {
        main_->show();
        window_->show();
        mainWidget().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWidget()));
        ASSERT_EQ(QApplication::focusWidget(), &edit());
    }

    QMainWindow& mainWidget() { return static_cast<QtMainWindow&>(*main_).widget(); }
    QMdiSubWindow& subWindow() {
        return *mainWidget().findChild<QMdiArea*>()->subWindowList().first();
    }
    // The view of plain text, which a new document is; richDocument() is the rich view's.
    PlainTextView& edit() { return *subWindow().findChild<PlainTextView*>("RichTextBox1"); }
    DocumentControl& documentControl() {
        return *subWindow().findChild<DocumentControl*>("RichTextBox1");
    }
    QTextDocument& richDocument() { return *documentControl().document(); }
    RichTextBox& control() { return window_->richTextBox("RichTextBox1"); }

    // In UTF-16 units, in the view shown.
    void select(int from, int to) {
        if (documentControl().showsPlainText()) {
            edit().setSelection(from, to);
            return;
        }
        QTextCursor cursor(&richDocument());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        documentControl().setTextCursor(cursor);
    }
    // A rich text's: a plain text has no formats.
    QTextCharFormat formatAt(int position) {
        QTextCursor cursor(&richDocument());
        cursor.setPosition(position);
        return cursor.charFormat();
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }
    static int pixels(double twips) {
        return qRound(twips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440);
    }

    QtPlatform platform_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<Window> window_;
    std::vector<std::string> events_;
    std::vector<int> zooms_;  // the notches of each zoomWheeled
    test_support::TempFolder folder_;
};

// Long texts are compared by their digests, so that a mismatch prints 64 hex digits and not the
// whole text.
QByteArray sha256(const std::string& bytes) {
    return QCryptographicHash::hash(
               QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
               QCryptographicHash::Sha256)
        .toHex();
}

// Lines of x up to `size` bytes.
void fillTo(std::string& bytes, std::size_t size) {
    // The line end depends on the length of the whole string, not of its last line: from empty,
    // the newlines fall at indexes 79, 159 and so on. A string that already has the size is left
    // as it is.
    while (bytes.size() < size) {
        bytes += bytes.size() % 80 == 79 ? '\n' : 'x';
    }
}

// A text a few pieces long, as the view takes a long text in.
std::string longText() {
    std::string text;
    // Two and a half pieces. The multiplication comes first; 5 / 2 on its own would be 2 and lose
    // the half.
    fillTo(text, QtRichTextBox::kPlainTextPieceBytes * 5 / 2);
    return text;
}

// A long text goes into the view a piece at a time; what it shows is the text read, wherever
// the pieces were cut: between CR and LF, inside a character, inside a kept byte's character.
TEST_F(DocumentControlTest, ALongTextIsShownWholeWhereverItsPiecesAreCut) {
    constexpr std::size_t piece = QtRichTextBox::kPlainTextPieceBytes;
    showActive();
    std::string bytes;
    for (int line = 0; line < 100; ++line) {
        bytes += "caf\xC3\xA9\n";  // UTF-8, so that one byte that is not is kept
    }
    fillTo(bytes, piece - 1);
    bytes += "\r\n";
    fillTo(bytes, 2 * piece - 1);
    bytes += "\xE2\x82\xAC";  // the euro sign
    fillTo(bytes, 3 * piece - 1);
    bytes += "\xFF";  // no UTF-8: kept, as the three bytes of its character
    fillTo(bytes, 3 * piece + 100);
    std::string expected;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // No UTF-8, and the CR of the one CR LF among LFs: kept, as the characters of the bytes.
        expected += bytes[at] == '\xFF' ? std::string("\xEE\xBF\xBF")
                    : bytes[at] == '\r' ? std::string("\xEE\xBC\x8D")
                                        : std::string(1, bytes[at]);
    }

    control().setTextRTF(bytes);

    const std::string shown(control().Text());
    EXPECT_EQ(shown.size(), expected.size());
    EXPECT_EQ(sha256(shown), sha256(expected));
    EXPECT_EQ(control().lineCount(), std::count(expected.begin(), expected.end(), '\n') + 1);
    EXPECT_FALSE(edit().canUndo());
}

// Whatever had the focus before, keys typed after a text is shown go into it: a long text's
// loading disables the window, which leaves the focus nowhere.
TEST_F(DocumentControlTest, TheDocumentHasTheFocusAfterATextIsShownOrItsLoadingCancelled) {
    showActive();
    const std::pair<const char*, std::function<ShowOutcome()>> ways[] = {
        {"a short text",
         [this] { return control().showDocument(text::DecodedDocument::fromBytes("short")); }},
        {"a long text",
         [this] { return control().showDocument(text::DecodedDocument::fromBytes(longText())); }},
    };
    for (const auto& [way, show] : ways) {
        edit().clearFocus();

        show();

        ASSERT_EQ(QApplication::focusWidget(), &edit()) << way;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "!");
        EXPECT_EQ(control().Text().back(), '!') << way;
    }
}

TEST_F(DocumentControlTest, EveryKindOfLineEndBreaksALineAndTextGivesEachAsOneNewLine) {
    const struct {
        std::string content;
        std::string text;
    } cases[] = {
        {"one\r\ntwo\r\n", "one\ntwo\n"},
        {"one\ntwo", "one\ntwo"},
        {"one\rtwo\r\rthree", "one\ntwo\n\nthree"},
        // Mixed: the LFs break lines, each CR is kept as the character of its byte.
        {"mixed\r\nends\nand\ronly", "mixed\xEE\xBC\x8D\nends\nand\xEE\xBC\x8Donly"},
        {"", ""},
    };
    for (const auto& [content, text] : cases) {
        control().setTextRTF(content);
        EXPECT_EQ(control().Text(), text) << content;
        EXPECT_EQ(edit().buffer().lineCount(),
                  static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1)
            << content;
    }
}

TEST_F(DocumentControlTest, SelectionCountsCharactersNotUtf16Units) {
    control().setTextRTF("caf\xC3\xA9 \xF0\x9F\x98\x80 end\nnext");
    // Positions 2 to 13 span 11 UTF-16 units; the emoji takes two of them, hence a SelLength of
    // 10.
    select(2, 13);  // "fé 😀 end\nn": the emoji is two UTF-16 units
    EXPECT_EQ(control().SelText(), "f\xC3\xA9 \xF0\x9F\x98\x80 end\nn");
    EXPECT_EQ(control().SelLength(), 10);

    // The replacement leaves the caret behind the new text with nothing selected, so the next
    // insertion follows it: "caX" and then "caXY".
    control().setSelText("X");
    EXPECT_EQ(control().Text(), "caXext");
    EXPECT_EQ(control().SelLength(), 0);
    control().setSelText("Y");
    EXPECT_EQ(control().Text(), "caXYext");
}

TEST_F(DocumentControlTest, OnlyTextOfSpacesIsBlank) {
    // Only the space character counts as blank; a tab or a line break does not. In the rich text
    // rows the first space after \ansi ends the control word and is no text, so the last row holds
    // two spaces, and \line makes the row before it non-blank.
    const struct {
        std::string content;
        bool blank;
    } cases[] = {
        {"", true},
        {"    ", true},
        {" \n ", false},
        {"\t", false},
        {"  x ", false},
        {"{\\rtf1\\ansi  \\line  }", false},
        {"{\\rtf1\\ansi   }", true},
    };
    for (const auto& [content, blank] : cases) {
        control().setTextRTF(content);
        EXPECT_EQ(control().isBlank(), blank) << content;
        // Ties isBlank() to its meaning in terms of Text(): no character other than a space, which
        // holds for the empty text too.
        EXPECT_EQ(control().isBlank(), control().Text().find_first_not_of(' ') == std::string::npos)
            << content;
    }
}

TEST_F(DocumentControlTest, PlainTextTakesTheControlsOwnFontWhateverTheInsertionFont) {
    const QFont own = edit().font();
    EXPECT_EQ(own.families(), QStringList({"MS Sans Serif", "Liberation Sans"}));
    EXPECT_DOUBLE_EQ(own.pointSizeF(), 8.25);

    control().setSelFontName("Courier New");
    control().setSelFontSize(10);
    control().setTextRTF("plain");
    EXPECT_EQ(QFontInfo(edit().textFont()).family(), QFontInfo(own).family());

    // Rich text typed or inserted takes the insertion font.
    control().setTextRTF("{\\rtf1\\ansi rich}");
    control().setSelFontName("Courier New");
    control().setSelFontSize(10);
    control().setSelText("typed");
    EXPECT_EQ(formatAt(2).fontFamilies().toStringList(), QStringList({"Courier New"}));
    EXPECT_DOUBLE_EQ(formatAt(2).fontPointSize(), 10);
}

// As a word processor writes it: font and colour tables, then styled runs.
TEST_F(DocumentControlTest, RichTextFileShowsItsBoldTextAndItsColour) {
    folder_.write("letter.rtf",
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n"
                  "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                  "\\pard\\f0\\fs24 Dear \\b Sir\\b0 ,\\par\r\n"
                  "\\cf2 red\\cf0  plain\\par\r\n}");
    control().setSelFontName("Courier New");
    control().setTextRTF(files::readWholeFile(files::systemFiles(), folder_.path("letter.rtf")));
    EXPECT_EQ(control().Text(), "Dear Sir,\nred plain");
    EXPECT_EQ(formatAt(7).fontWeight(), QFont::Bold);                 // "Sir"
    EXPECT_NE(formatAt(3).fontWeight(), QFont::Bold);                 // "Dear"
    EXPECT_EQ(formatAt(12).foreground().color(), QColor(255, 0, 0));  // "red"
    EXPECT_DOUBLE_EQ(formatAt(2).fontPointSize(), 12);
    EXPECT_FALSE(richDocument().isUndoAvailable());
}

TEST_F(DocumentControlTest, TextFilesOfOtherEncodingsShowTheirCharacters) {
    // The literal is split before "ber" because a hex escape takes in every hex digit that
    // follows, and b and e are such digits.
    const std::string german =
        "Die F\xC3\xBCrstin sa\xC3\x9F am Fenster und schaute \xC3\xBC"
        "ber den Flu\xC3\x9F; ihre S\xC3\xB6hne spielten im Hof.";
    // The UTF-16 rows give their length in bytes, since the zero bytes inside would otherwise end
    // the string. In the first, D83D DE00 is the surrogate pair of the emoji. No byte order mark
    // is expected in the text shown.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } files[] = {
        {"utf-16le.txt", std::string("\xFF\xFEG\0r\0\xFC\0\xDF\0\x3D\xD8\x00\xDE\r\0\n\0!\0", 20),
         "Gr\xC3\xBC\xC3\x9F\xF0\x9F\x98\x80\n!"},
        {"utf-16be.txt", std::string("\xFE\xFF\0G\0r\0\xFC\0\xDF", 10), "Gr\xC3\xBC\xC3\x9F"},
        {"latin-1.txt",
         "Die F\xFCrstin sa\xDF am Fenster und schaute \xFC"
         "ber den Flu\xDF; ihre S\xF6hne spielten im Hof.",
         german},
        {"utf-8-bom.txt", "\xEF\xBB\xBF" + german, german},
    };
    for (const auto& [name, bytes, text] : files) {
        folder_.write(name, bytes);
        control().setTextRTF(files::readWholeFile(files::systemFiles(), folder_.path(name)));
        EXPECT_EQ(control().Text(), text) << name;
    }
}

TEST_F(DocumentControlTest, SavedBytesAreUtf8WithCrLfAfterEveryLineBreak) {
    control().setTextRTF(
        "caf\xC3\xA9\n\xE2\x82\xAC 1\xC2\xA0"
        "000\n\nend");
    EXPECT_EQ(control().plainTextFile(),
              "caf\xC3\xA9\r\n\xE2\x82\xAC 1\xC2\xA0"
              "000\r\n\r\nend");
}

// A line wider than the control breaks at the control's width, nowhere (the horizontal scroll
// bar reaches the rest), or at the printer's line width whatever the control's width; plain
// and rich text alike, and the text stays one line.
TEST_F(DocumentControlTest, LinesBreakAtTheWrapModesWidth) {
    control().Move({0, 0, 20000, 3000});
    platform_.printer().setTargetDevice(control(), 4320);
    showActive();
    const std::string line(4000, 'w');
    const struct {
        const char* name;
        WrapMode mode;
        std::function<bool(qreal firstRowWidth)> rowFits;
        bool rows;
    } modes[] = {
        {"window", WrapMode::WindowWidth,
         [](qreal width) { return width > pixels(4320) && width <= pixels(20000); }, true},
        {"none", WrapMode::None, [](qreal) { return true; }, false},
        {"printer", WrapMode::PrinterWidth, [](qreal width) { return width <= pixels(4320); },
         true},
    };
    for (const auto& mode : modes) {
        control().setWrapMode(mode.mode);
        for (const std::string& content : {line, "{\\rtf1\\ansi " + line + "}"}) {
            const std::string what = std::string(mode.name) + ", " + content.substr(0, 6);
            control().setTextRTF(content);
            QApplication::processEvents();
            if (documentControl().showsPlainText()) {
                // The plain view's rows, as its caret finds them.
                int firstRowEnd = 0;
                while (firstRowEnd < static_cast<int>(line.size()) &&
                       edit().cursorRect(firstRowEnd + 1).y() == edit().cursorRect(0).y()) {
                    ++firstRowEnd;
                }
                EXPECT_EQ(firstRowEnd < static_cast<int>(line.size()), mode.rows) << what;
                EXPECT_TRUE(
                    mode.rowFits(edit().cursorRect(firstRowEnd).x() - edit().cursorRect(0).x()))
                    << what;
            } else {
                const QTextBlock first = richDocument().firstBlock();
                richDocument().documentLayout()->blockBoundingRect(first);  // laid out as shown
                QTextLayout& layout = *first.layout();
                EXPECT_EQ(layout.lineCount() > 1, mode.rows) << what;
                EXPECT_TRUE(mode.rowFits(layout.lineAt(0).naturalTextWidth())) << what;
            }
            const auto& view = *subWindow().findChild<DocumentControl*>("RichTextBox1");
            const auto& shown = *static_cast<QAbstractScrollArea*>(view.currentWidget());
            EXPECT_EQ(shown.horizontalScrollBar()->maximum() > 0, !mode.rows) << what;
            EXPECT_EQ(control().lineCount(), 1) << what;
        }
    }
    EXPECT_EQ(edit().geometry(), QRect(0, 0, pixels(20000), pixels(3000)));
}

// The gutter stands left of the text, as wide as the last line's number, and goes with its
// numbers when it is turned off; the text keeps its place.
TEST_F(DocumentControlTest, LineNumbersStandInAGutterBesideThePlainText) {
    showActive();
    const auto gutter = [this] { return edit().findChild<QWidget*>("LineNumbers"); };
    control().setTextRTF("one\ntwo\nthree");
    EXPECT_EQ(gutter(), nullptr);

    control().setLineNumbersShown(true);
    QApplication::processEvents();
    ASSERT_NE(gutter(), nullptr);
    EXPECT_TRUE(gutter()->isVisible());
    EXPECT_GT(gutter()->width(), 0);
    EXPECT_GE(edit().viewport()->geometry().left(), gutter()->geometry().right());
    const int narrow = gutter()->width();
    std::string lines;
    for (int line = 0; line < 1000; ++line) lines += "line\n";
    control().setTextRTF(lines);
    QApplication::processEvents();
    EXPECT_GT(gutter()->width(), narrow);
    EXPECT_EQ(control().lineCount(), 1001);

    control().setLineNumbersShown(false);
    EXPECT_EQ(gutter(), nullptr);
    EXPECT_EQ(edit().viewport()->geometry().left(), edit().contentsRect().left());
}

// Ctrl and the wheel ask the control's users for a zoom, a notch at a time, and leave the
// document's own size, which the printer lays out, as it is; the wheel alone scrolls.
TEST_F(DocumentControlTest, CtrlAndTheWheelAskForAZoomAndLeaveTheDocumentsSize) {
    showActive();
    control().setTextRTF("text");
    const QFont before = edit().textFont();
    const auto wheel = [this](int angle, Qt::KeyboardModifiers keys) {
        const QPointF at = edit().viewport()->rect().center();
        QWheelEvent event(at, edit().viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle),
                          Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit().viewport(), &event);
    };

    wheel(120, Qt::ControlModifier);
    wheel(-240, Qt::ControlModifier);
    wheel(60, Qt::ControlModifier);  // half a notch: nothing yet
    wheel(60, Qt::ControlModifier);
    wheel(120, Qt::NoModifier);

    EXPECT_EQ(zooms_, (std::vector<int>{1, -2, 1}));
    EXPECT_EQ(edit().textFont(), before);
}

TEST_F(DocumentControlTest, UserEditsRaiseChangeAndTheProgramsOwnDoNot) {
    showActive();
    // Loading leaves the caret at the start, so the x goes before "abc". These calls may raise
    // SelChange, but not Change, which stands for the user's edits.
    control().setTextRTF("abc");
    control().setSelText("x");
    control().setSelFontName("Courier New");
    EXPECT_EQ(count("Change"), 0);
    EXPECT_GT(count("SelChange"), 0);

    events_.clear();
    // Each key raises one Change and one SelChange.
    QTest::keyClicks(&edit(), "de");
    EXPECT_EQ(count("Change"), 2);
    EXPECT_EQ(count("SelChange"), 2);
    EXPECT_EQ(control().Text(), "xdeabc");

    events_.clear();
    // Undo takes both typed letters back in one step. Ctrl+Y and Ctrl+Shift+Z both redo, and the
    // four keys raise one Change each.
    QTest::keyClick(&edit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control().Text(), "xabc");
    QTest::keyClick(&edit(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(control().Text(), "xdeabc");
    QTest::keyClick(&edit(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&edit(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(control().Text(), "xdeabc");
    EXPECT_EQ(count("Change"), 4);
}

TEST_F(DocumentControlTest, CaretMovesRaiseOneSelChangeEachAndMouseReleaseRaisesMouseUp) {
    showActive();
    control().setTextRTF("some words");
    events_.clear();
    // End moves the caret behind the last letter, and Shift+Left then selects that letter, the
    // "s".
    QTest::keyClick(&edit(), Qt::Key_End);
    QTest::keyClick(&edit(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(events_, (std::vector<std::string>{"SelChange", "SelChange"}));
    EXPECT_EQ(control().SelText(), "s");

    events_.clear();
    QTest::mouseClick(edit().viewport(), Qt::RightButton);
    QTest::mouseClick(edit().viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(count("MouseUp"), 2);
    // The left click may move the caret first; MouseUp comes after any SelChange, so its handler
    // finds the new selection.
    EXPECT_EQ(events_.back(), "MouseUp");
}

TEST_F(DocumentControlTest, EditKeysAndTheirOlderTwinsRunTheMenuCommands) {
    showActive();
    control().setTextRTF("text");
    select(0, 2);
    events_.clear();
    const struct {
        QKeyCombination key;
        const char* command;
    } keys[] = {
        {Qt::CTRL | Qt::Key_X, "mnuEditCut"},
        {Qt::SHIFT | Qt::Key_Delete, "mnuEditCut"},
        {Qt::CTRL | Qt::Key_C, "mnuEditCopy"},
        {Qt::CTRL | Qt::Key_Insert, "mnuEditCopy"},
        {Qt::CTRL | Qt::Key_V, "mnuEditPaste"},
        {Qt::SHIFT | Qt::Key_Insert, "mnuEditPaste"},
        {Qt::KeyboardModifiers() | Qt::Key_Delete, "mnuEditDelete"},
    };
    for (const auto& [key, command] : keys) {
        QTest::keyClick(&edit(), key.key(), key.keyboardModifiers());
        // Checked first, because back() needs a non-empty list.
        ASSERT_FALSE(events_.empty()) << command;
        EXPECT_EQ(events_.back(), command);
    }
    // Had the view also acted on a key itself, the text would have changed: the menu commands here
    // only record their names.
    EXPECT_EQ(control().Text(), "text");
}

// A paste that comes from no menu command (middle click, a drop, or the key while Paste is
// disabled) takes only the plain text, in the font of the editor's own Paste.
TEST_F(DocumentControlTest, InsertionFromOutsideIsPlainCourierNewTenAndAnEdit) {
    control().setTextRTF("{\\rtf1\\ansi ab}");
    select(1, 1);
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<span style=\"font-size:30pt\"><b>big</b></span>"));
    rich->setText(QStringLiteral("big"));
    QGuiApplication::clipboard()->setMimeData(rich);
    events_.clear();

    documentControl().rich().paste();
    EXPECT_EQ(control().Text(), "abigb");
    const QTextCharFormat inserted = formatAt(2);
    EXPECT_EQ(inserted.fontFamilies().toStringList(), QStringList({"Courier New"}));
    EXPECT_DOUBLE_EQ(inserted.fontPointSize(), 10);
    EXPECT_NE(inserted.fontWeight(), QFont::Bold);
    EXPECT_EQ(count("Change"), 1);
}

// Qt falls back to the control's own font when the last character of a rich text goes; the
// document keeps typing in the font of the text that was erased, by the keyboard or by the
// Delete command, even after a click.
TEST_F(DocumentControlTest, EmptiedDocumentKeepsTypingInTheFontOfTheErasedText) {
    showActive();
    const struct {
        const char* way;
        std::function<void()> erase;
    } ways[] = {
        {"Backspace", [this] { QTest::keyClick(&documentControl().rich(), Qt::Key_Backspace); }},
        {"Delete command", [this] { control().setSelText(""); }},
    };
    for (const auto& [way, erase] : ways) {
        control().setTextRTF("{\\rtf1\\ansi x}");
        control().selectAll();
        control().setSelText("");
        control().setSelFontName("Courier New");
        control().setSelFontSize(10);
        QTest::keyClicks(&documentControl().rich(), "abc");
        QTest::keyClick(&documentControl().rich(), Qt::Key_A, Qt::ControlModifier);
        erase();
        ASSERT_EQ(control().Text(), "") << way;
        QTest::mouseClick(documentControl().rich().viewport(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::keyClicks(&documentControl().rich(), "de");
        EXPECT_EQ(control().Text(), "de") << way;
        EXPECT_EQ(formatAt(1).fontFamilies().toStringList(), QStringList({"Courier New"})) << way;
        EXPECT_DOUBLE_EQ(formatAt(1).fontPointSize(), 10) << way;
    }

    // Undo takes the erasing back in one step, as before.
    QTest::keyClick(&documentControl().rich(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&documentControl().rich(), Qt::Key_Backspace);
    QTest::keyClick(&documentControl().rich(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(control().Text(), "de");
}

TEST_F(DocumentControlTest, DocumentWindowHasNoFrameTitleBarOrWindowMenu) {
    window_->show();
    EXPECT_TRUE(subWindow().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(subWindow().systemMenu(), nullptr);
    // The control's widget fills the child window completely, leaving no room for a frame.
    EXPECT_EQ(subWindow().widget()->geometry(), subWindow().rect());
}

TEST_F(DocumentControlTest, PrinterGivesAWholePageWithoutReachingAnyPrinter) {
    Printer& printer = platform_.printer();
    printer.Print(" ");
    const double paperWidth = printer.Width();
    // The offset comes in device units; ScaleX turns it into twips, so that it can be compared
    // with 1440, one inch, below.
    const double offset = printer.ScaleX(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetX));
    // Drops the page begun by Print once the measures are read, so that nothing is printed.
    printer.KillDoc();
    // A4 or Letter, whichever the system's paper is.
    EXPECT_GE(paperWidth, 11905.5);
    EXPECT_LE(paperWidth, 12240);
    EXPECT_GT(printer.Height(), paperWidth);
    EXPECT_GE(offset, 0);
    EXPECT_LT(offset, 1440);
    EXPECT_GE(printer.GetDeviceCaps(DeviceCap::PhysicalOffsetY), 0);
}

// A search that is slow on purpose: each line of words backtracks through every way of cutting
// it before the digit it asks for is found missing.
constexpr std::string_view kSlowExpression = R"((\w+\s?)+\d)";

std::string slowLines(int lines) {
    std::string text;
    for (int line = 0; line < lines; ++line) text += "aaaa bbbb cccc dddd eeee ffff gggg hhhh\n";
    return text;
}

QProgressDialog* shownBusyWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("busyWork") && widget->isVisible())
            return qobject_cast<QProgressDialog*>(widget);
    }
    return nullptr;
}

// Calls `step` on the interface thread, again and again, for as long as the find it is given to
// runs, until it returns true or has been called `most` times.
void whileFinding(const std::function<bool()>& step, const std::function<void()>& find,
                  int most = 2000) {
    QTimer tick;
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (step() || ++ticks == most) tick.stop();
    });
    tick.start(5);
    find();
}

// A search that outlasts its moment on the interface thread goes on away from it: the window
// goes on handling events, the busy window shows with its Cancel, and Cancel ends the search with
// the selection as it was.
TEST_F(DocumentControlTest, ALongFindLeavesTheWindowAnsweringAndCancelStopsIt) {
    showActive();
    control().setTextRTF(slowLines(2000));
    select(5, 9);
    const FindOptions expression{.regularExpression = true};
    int ticksWhileFinding = 0;
    bool cancelled = false;
    FindResult result = FindResult::Found;
    whileFinding(
        [&] {
            ++ticksWhileFinding;
            QProgressDialog* busy = shownBusyWindow();
            if (busy == nullptr) return false;
            busy->findChild<QPushButton*>()->click();
            cancelled = true;
            return true;
        },
        [&] { result = control().find(std::string(kSlowExpression), expression); });
    ASSERT_TRUE(cancelled) << "the busy window never showed";
    EXPECT_GT(ticksWhileFinding, 1);
    EXPECT_EQ(result, FindResult::Cancelled);
    EXPECT_EQ(control().SelText(), "bbbb");
    EXPECT_EQ(shownBusyWindow(), nullptr);
}

// The next key typed in the find box starts a new search, which stops the one in flight: it
// finds its own match, and the one before gives up without a word.
TEST_F(DocumentControlTest, ANewFindStopsTheOneInFlight) {
    showActive();
    control().setTextRTF(slowLines(2000) + "last words");
    select(0, 0);
    FindResult newer = FindResult::NotFound;
    FindResult older = FindResult::Found;
    whileFinding(
        [&] {
            newer = control().find("last", {});
            return true;
        },
        [&] { older = control().find(std::string(kSlowExpression), {.regularExpression = true}); });
    EXPECT_EQ(older, FindResult::Cancelled);
    EXPECT_EQ(newer, FindResult::Found);
    EXPECT_EQ(control().SelText(), "last");
}

// A text edited while the search ran is searched again: the match selected is one of the text
// shown, not of the text as it was.
TEST_F(DocumentControlTest, AnEditDuringAFindGivesNoStaleMatch) {
    showActive();
    control().setTextRTF(slowLines(40) + "end 9");
    select(0, 0);
    bool edited = false;
    FindResult result = FindResult::NotFound;
    whileFinding(
        [&] {
            edit().setSelection(0, 0);
            edit().insertText(QStringLiteral("new\n"));
            edited = true;
            return true;
        },
        [&] {
            result = control().find(std::string(kSlowExpression), {.regularExpression = true});
        });
    ASSERT_TRUE(edited);
    EXPECT_EQ(result, FindResult::Found);
    EXPECT_EQ(control().SelText(), "end 9");
    EXPECT_EQ(control().caretPlace().line, 42);
}

}  // namespace
}  // namespace kestrelle::platform::qt
