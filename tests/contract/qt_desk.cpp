// SPDX-License-Identifier: MIT
#include "qt_desk.h"

#include <signal.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <algorithm>
#include <stdexcept>

#include "modal_answer.h"
#include "platform/qt/plain_text_view.h"
#include "platform/qt/qt_main_window.h"

namespace kestrelle::contract {

namespace {

// Searches the whole tree below parent by object name and type. A widget that is missing, or is of
// another type, throws with its name, so the test fails there and not at a null pointer later. The
// widget still belongs to its Qt parent.
template <typename Widget>
Widget& child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::logic_error(std::string("no widget ") + name);
    return *found;
}

// Qt counts UTF-16 units where the seam counts characters.
int utf16Position(const platform::qt::PlainTextView& edit, long characters) {
    const QString text = edit.toPlainText();
    // Walks the text one character at a time, a surrogate pair counting two units. In a text of
    // "a", an emoji and "b", character 2 is unit 3. A count beyond the end stops at the end.
    int position = 0;
    for (long i = 0; i < characters && position < text.size(); ++i) {
        position += text.at(position).isHighSurrogate() ? 2 : 1;
    }
    return position;
}

// One key for each character, "\n" as Enter.
void typeKeys(QWidget& widget, std::string_view typed) {
    // The size is passed along because a string_view need not end in a NUL.
    const QString text = QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n') {
            QTest::keyClick(&widget, Qt::Key_Return);
        } else if (text.at(i).unicode() < 0x80) {
            QTest::keyClick(&widget, static_cast<char>(text.at(i).unicode()));
        } else {
            // A character beyond the keyboard's keys, as an input method hands it over.
            const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
            // Both halves of a surrogate pair go in one event, as half a character is no text. For
            // an emoji length is 2, so i moves on by one here and by one more in the loop, past
            // the low half.
            QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            i += length - 1;
        }
    }
}

}  // namespace

QtDesk::QtDesk() {
    main_ = platform_.loadMainWindow(mainWindowDesign());
    window_ = platform_.loadWindow(formDesign());
}

QtDesk::~QtDesk() {
    // Reset by hand, because members are otherwise destroyed only after this body, when
    // deletePendingWidgets() would already have run. The platform is still alive throughout.
    window_.reset();
    main_.reset();
    qt_testing::deletePendingWidgets();
}

QMainWindow& QtDesk::mainWidget() {
    // The cast is unchecked. It holds because main_ is made by the QtPlatform member and by
    // nothing else.
    return static_cast<platform::qt::QtMainWindow&>(*main_).widget();
}

QWidget& QtDesk::form() {
    // The form is a subwindow inside the main window, so it is found below the main widget and not
    // among the top-level windows.
    return child<QMdiSubWindow>(mainWidget(), kForm);
}

platform::qt::PlainTextView& QtDesk::edit() {
    return child<platform::qt::PlainTextView>(form(), kDocument);
}

QLineEdit& QtDesk::textBox() {
    return child<QLineEdit>(form(), kTextBox);
}

void QtDesk::show() {
    main_->show();
    window_->show();
    mainWidget().activateWindow();
    // Activation comes later, through events, so it is waited for. Stopping here names the cause,
    // where a test that went on would fail at some later key or focus.
    if (!QTest::qWaitForWindowActive(&mainWidget())) {
        throw std::runtime_error("the main window did not become active");
    }
}

void QtDesk::type(std::string_view typed) {
    // The enabled state is not asked, in contrast to FakeDesk: a disabled Qt widget ignores key
    // and mouse events by itself.
    typeKeys(edit(), typed);
}

void QtDesk::select(long start, long length) {
    platform::qt::PlainTextView& control = edit();
    // The end is converted from start + length and not by adding length to the converted start,
    // since characters inside the selection may take two units. With an emoji as character 1,
    // select(1, 1) runs from unit 1 to unit 3.
    control.setSelection(utf16Position(control, start), utf16Position(control, start + length));
}

void QtDesk::rightClick() {
    // A scroll area takes its mouse events on the viewport, so the click is sent there and not to
    // the view itself.
    QTest::mouseClick(edit().viewport(), Qt::RightButton);
}

void QtDesk::typeIntoTextBox(std::string_view typed) {
    QLineEdit& box = textBox();
    // Ctrl+A selects the old content, and the first key typed replaces it. With nothing to type,
    // the content stays, only selected.
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    typeKeys(box, typed);
}

void QtDesk::enterInTextBox() {
    QTest::keyClick(&textBox(), Qt::Key_Return);
}

void QtDesk::clickListLine(std::size_t place) {
    auto& list = child<QListWidget>(form(), kList);
    // visualItemRect() answers in the viewport's coordinates, so the click on the line's centre
    // goes to the viewport too.
    const QRect line = list.visualItemRect(list.item(static_cast<int>(place)));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, line.center());
}

void QtDesk::clickButton() {
    QTest::mouseClick(&child<QPushButton>(form(), kButton), Qt::LeftButton);
}

void QtDesk::clickCheckBox() {
    // On its box: Qt's check box takes a click only on its box and caption, not beyond.
    auto& box = child<QCheckBox>(form(), kCheckBox);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.height() / 2, box.height() / 2));
}

void QtDesk::clickTab(std::size_t place) {
    auto& tabs = child<QTabBar>(mainWidget(), "DocumentTabs");
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(static_cast<int>(place)).center());
}

void QtDesk::closeTab(std::size_t place) {
    auto& tabs = child<QTabBar>(mainWidget(), "DocumentTabs");
    // The side of the close button depends on the style in Qt; a style that puts it on the left
    // ends in the exception below.
    QWidget* close = tabs.tabButton(static_cast<int>(place), QTabBar::RightSide);
    if (close == nullptr) throw std::logic_error("no close button on the tab");
    QTest::mouseClick(close, Qt::LeftButton);
}

void QtDesk::clickToolButton(const std::string& key) {
    QToolBar& bar = child<QToolBar>(mainWidget(), "Toolbar1");
    for (QAction* action : bar.actions()) {
        if (action->text() == QString::fromStdString(key)) {
            // The toolbar makes its own widget for an action, and that is where a user clicks. If
            // the button is disabled, the widget ignores the click.
            QTest::mouseClick(bar.widgetForAction(action), Qt::LeftButton);
            return;
        }
    }
    throw std::logic_error("no toolbar button " + key);
}

void QtDesk::escapeInFindBar() {
    QTest::keyClick(&child<QLineEdit>(mainWidget(), "txtFind"), Qt::Key_Escape);
}

void QtDesk::willCancelFileDialog() {
    // The answer has to be set up before the dialog opens, since the call that opens it does not
    // return until it is closed.
    qt_testing::answerNextModal([](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
}

void QtDesk::willCancelProgramWait() {
    qt_testing::answerNextModal([](QWidget& modal) { static_cast<QDialog&>(modal).reject(); });
}

void QtDesk::willChooseFile(const std::string& path, std::size_t filter) {
    // Path and filter are captured by copy: the answer is given after this method has returned.
    // The filter counts from 0 and is selected before the name is entered, so that it already
    // applies to that name.
    qt_testing::answerNextModal([path, filter](QWidget& modal) {
        auto& dialog = static_cast<QFileDialog&>(modal);
        dialog.selectNameFilter(dialog.nameFilters().at(static_cast<qsizetype>(filter)));
        qt_testing::chooseFile(modal, QFile::decodeName(path.c_str()));
    });
}

// As the dialog's name box takes several: each name in double quotes.
void QtDesk::willChooseFiles(const std::vector<std::string>& paths) {
    QString typed;
    for (const std::string& path : paths) {
        // Two paths a and b become "a" "b", each with a space after it.
        typed += QStringLiteral("\"%1\" ").arg(QFile::decodeName(path.c_str()));
    }
    qt_testing::answerNextModal([typed](QWidget& modal) { qt_testing::chooseFile(modal, typed); });
}

void QtDesk::willAnswerUnsaved(platform::UnsavedChoice choice,
                               const std::vector<std::size_t>& unticked) {
    qt_testing::answerNextModal([choice, unticked](QWidget& modal) {
        auto& list = child<QListWidget>(modal, "lstUnsaved");
        for (const std::size_t place : unticked) {
            // Home brings the list back to its first line, so each place is counted from the top
            // and their order does not matter. For 0 and 2 the keys are Home, Space, Home, Down,
            // Down, Space. Space toggles, so a place given twice would be ticked again.
            QTest::keyClick(&list, Qt::Key_Home);
            for (std::size_t down = 0; down < place; ++down) QTest::keyClick(&list, Qt::Key_Down);
            QTest::keyClick(&list, Qt::Key_Space);
        }
        if (choice == platform::UnsavedChoice::Cancel) {
            QTest::keyClick(&modal, Qt::Key_Escape);
            return;
        }
        const char* caption = choice == platform::UnsavedChoice::Save ? platform::kSaveButton
                                                                      : platform::kDontSaveButton;
        for (QPushButton* button : modal.findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8(caption)) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        throw std::logic_error(std::string("no button ") + caption);
    });
}

void QtDesk::clipboardHoldsPicture() {
    // Setting an image replaces the clipboard's whole content, so text put there earlier is gone
    // as well.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
}

void QtDesk::sendEndSignal(platform::EndSignal signal) {
    // These are real signals to the test process. The default action of each is to end it, so a
    // watch must be in place before the call.
    switch (signal) {
        case platform::EndSignal::Terminate:
            ::raise(SIGTERM);
            return;
        case platform::EndSignal::HangUp:
            ::raise(SIGHUP);
            return;
        case platform::EndSignal::Interrupt:
            ::raise(SIGINT);
            return;
    }
}

bool QtDesk::waitFor(const std::function<bool()>& done) {
    // qWaitFor() handles events between its looks at done(), which is what lets timers and wakeups
    // run.
    return QTest::qWaitFor(done, kWaitMs);
}

void QtDesk::letTimePass(int milliseconds) {
    QTest::qWait(milliseconds);
}

// The view's marks, in the seam's places: lines from 1, columns in characters.
std::vector<platform::TextMatch> QtDesk::highlightedMatches() {
    const platform::qt::PlainTextView& view = edit();
    // Counts every unit but the low halves of pairs, so a character of two units counts once.
    const auto characters = [](std::u16string_view text) {
        return static_cast<long>(std::count_if(
            text.begin(), text.end(), [](char16_t c) { return !QChar(c).isLowSurrogate(); }));
    };
    std::vector<platform::TextMatch> marked;
    for (const kestrelle::text_buffer::TextRange& mark : view.marks()) {
        const std::u16string_view line = view.buffer().line(mark.from.line);
        // Example: on a line of an emoji, a space and "cat", the mark begins at unit 3. The three
        // units before it are two characters, so the column is 3. The length is taken from this
        // one line, so a mark must begin and end on the same line.
        marked.push_back(
            {{mark.from.line + 1, characters(line.substr(0, mark.from.column)) + 1},
             characters(line.substr(mark.from.column, mark.to.column - mark.from.column))});
    }
    return marked;
}

}  // namespace kestrelle::contract
