// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <stdexcept>
#include "platform/qt/plain_text_view.h"

#include "modal_answer.h"
#include "program_fixture.h"

namespace kestrelle::qt_testing {
namespace {

// The document as the user meets it: typed into, pasted into, opened and saved with the keys.
class DocumentStory : public ProgramFixture {
protected:
    platform::qt::PlainTextView& document() { return documentControl().plain(); }
    QTextCharFormat formatAt(int position) {
        QTextCursor cursor(documentControl().document());
        cursor.setPosition(position);
        return cursor.charFormat();
    }
};

// The View menu's marks follow the user's clicks, one wrap choice marked at a time, and each
// choice reaches the document at once.
TEST_F(DocumentStory, TheViewMenusChoicesMarkThemselvesAndReachTheDocument) {
    const auto action = [this](const QString& text) {
        for (QAction* found : mainWindow().findChildren<QAction*>()) {
            if (found->text() == text) return found;
        }
        throw std::logic_error("no menu entry " + text.toStdString());
    };
    QAction& window = *action(QStringLiteral("At the &Window's Width"));
    QAction& none = *action(QStringLiteral("&None"));
    QAction& numbers = *action(QStringLiteral("&Line Numbers"));
    ASSERT_TRUE(window.isChecked());
    ASSERT_FALSE(numbers.isChecked());

    for (int click = 0; click < 2; ++click) {  // a marked choice stays marked
        none.trigger();
        EXPECT_TRUE(none.isChecked()) << click;
        EXPECT_FALSE(window.isChecked()) << click;
        EXPECT_EQ(document().wrapMode(), platform::WrapMode::None) << click;
    }
    window.trigger();
    EXPECT_EQ(document().wrapMode(), platform::WrapMode::WindowWidth);
    for (const bool shown : {true, false}) {
        numbers.trigger();
        EXPECT_EQ(numbers.isChecked(), shown);
        EXPECT_EQ(document().findChild<QWidget*>("LineNumbers") != nullptr, shown);
    }
}

TEST_F(DocumentStory, TypingMarksTheDocumentChanged) {
    ASSERT_EQ(main_->DocDirty(), "N");
    QTest::keyClicks(&document(), "Dear Ann");
    EXPECT_EQ(document().toPlainText(), "Dear Ann");
    EXPECT_EQ(main_->DocDirty(), "Y");
}

// Another program's rich text on the clipboard: the Paste command takes only its text, which a
// plain text shows in its one face.
TEST_F(DocumentStory, CtrlVPastesPlainTextInCourierNewTen) {
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<span style=\"font-size:30pt\"><b>big</b></span>"));
    rich->setText(QStringLiteral("big"));
    QGuiApplication::clipboard()->setMimeData(rich);
    QTest::keyClicks(&document(), "ab");
    QTest::mouseClick(document().viewport(), Qt::LeftButton);  // Paste follows the clipboard
    QTest::keyClick(&document(), Qt::Key_End, Qt::ControlModifier);

    QTest::keyClick(&document(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(document().toPlainText(), "abbig");
    EXPECT_EQ(main_->document().Text(), "abbig");
}

// An opened plain text was shown in the control's proportional face, while typed and pasted
// lines were Courier New: one fixed-pitch face now, and its columns line up.
TEST_F(DocumentStory, APlainTextIsShownTypedAndPastedInOneFixedPitchFace) {
    main_->openFile(writeFile("table.txt", "id  name\n 1  Ann\n").toStdString());
    QTest::keyClick(&document(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&document(), "typed");
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::mouseClick(document().viewport(), Qt::LeftButton);  // Paste follows the clipboard
    QTest::keyClick(&document(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&document(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(document().toPlainText(), "id  name\n 1  Ann\ntypedpasted");

    // A plain text has no faces of its own: the view shows all of it in one.
    const QFontInfo face(document().textFont());
    EXPECT_TRUE(face.fixedPitch()) << face.family().toStdString();
}

TEST_F(DocumentStory, CtrlOOpensARichTextFileWithItsBoldTextAndColour) {
    chooseInFileDialog(writeFile("letter.rtf",
                                 "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
                                 "{\\colortbl;\\red0\\green128\\blue0;}\\pard\\f0\\fs24 Dear \\b "
                                 "Ann\\b0 ,\\par \\cf1 green\\par}"));
    QTest::keyClick(&document(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(documentControl().rich().toPlainText(), "Dear Ann,\ngreen");
    EXPECT_EQ(formatAt(7).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(12).foreground().color(), QColor(0, 128, 0));
}

TEST_F(DocumentStory, CtrlSSavesUtf8WithCrLf) {
    QTest::keyClicks(&document(), "caf");
    QTest::sendKeyEvent(QTest::Click, &document(), Qt::Key_Eacute, QString::fromUtf8("\xC3\xA9"),
                        Qt::NoModifier);
    QTest::keyClick(&document(), Qt::Key_Return);
    QTest::keyClicks(&document(), "end");
    // "Save Current Creation?" Yes, then the file's name in the save dialog.
    answerNextModal([this](QWidget& question) {
        chooseInFileDialog(folder_.filePath("saved.txt"));
        static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(&document(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile("saved.txt"), "caf\xC3\xA9\r\nend");
}

// The close box offers to save; when that save fails, the program stays with the work in it.
TEST_F(DocumentStory, CloseBoxAfterAFailedSaveKeepsTheProgramAndTheWork) {
    QTest::keyClicks(&document(), "draft");
    // "Save Current Creation?" Yes, a folder that is not there, then the failure's message.
    answerNextModal([this](QWidget& question) {
        answerNextModal([this](QWidget& saveDialog) {
            answerMessageBox();
            chooseFile(saveDialog, folder_.filePath("gone/draft.txt"));
        });
        static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click();
    });

    EXPECT_FALSE(mainWindow().close());
    EXPECT_EQ(messageTitle_, "Protection Error");
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(document().toPlainText(), "draft");
    EXPECT_EQ(main_->DocDirty(), "Y");
}

// The document window's bottom 12 pixels lay under the status bar, and the caret's line with
// them.
TEST_F(DocumentStory, TheDocumentWindowEndsAboveTheStatusBar) {
    for (const QSize size :
         {mainWindow().size(), QSize(800, 600), QSize(640, 420), QSize(1200, 900)}) {
        mainWindow().resize(size);
        QApplication::processEvents();
        const QRect area = mainWindow().findChild<QMdiArea*>()->viewport()->rect();
        const QRect shown = document().geometry().translated(
            childWindow("RTFPrint")
                ->mapTo(mainWindow().findChild<QMdiArea*>()->viewport(), QPoint()));
        EXPECT_TRUE(area.contains(shown)) << size.width() << "x" << size.height() << ": "
                                          << shown.bottom() << " below " << area.bottom();
        const QWidget& status = *mainWindow().statusBar();
        EXPECT_LE(document().mapToGlobal(QPoint(0, document().height())).y(),
                  status.mapToGlobal(QPoint()).y());
    }
}

// A file dragged from a file manager onto the document opens; it once entered as its path.
TEST_F(DocumentStory, AFileDroppedOntoTheDocumentOpens) {
    const QString path = writeFile("dropped.txt", "dropped text");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(document().viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(document().viewport(), &drop);
    EXPECT_EQ(document().toPlainText(), "dropped text");
    EXPECT_TRUE(drop.isAccepted());
}

}  // namespace
}  // namespace kestrelle::qt_testing
