// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "modal_answer.h"
#include "platform/message_box.h"
#include "platform/qt/message_box.h"

namespace kestrelle::platform::qt {
namespace {

// Holds pointers only, which suffices here as the texts are string literals.
struct Message {
    const char* text;
    MessageStyle style;
    const char* title;
};

// The room a window manager needs for the title: the title in a bold face, beside the
// window's icon and its minimise and close buttons at the least.
int leastTitleBarWidth(const QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    // A title bar's icon and buttons are taken as squares of the bar's height. With a height of
    // 24, the three add 72 pixels to the width of the bold title.
    const int buttonWidth = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 3 * buttonWidth;
}

// Titles were cut to "Protec…quest" and "Passw…Error": the boxes were only as wide as their
// short texts.
TEST(MessageBox, IsWideEnoughForItsWholeTitle) {
    for (const Message& message :
         {Message{"Protection Complete!", MessageStyle::Information, "Protection Request"},
          Message{"Password Incorrect!", MessageStyle::Exclamation, "Password Error"},
          Message{"Save Current Creation?", MessageStyle::QuestionYesNo, "Kestrelle"}}) {
        int width = 0;
        int needed = 0;
        // The answer is set up first because runMessageBox returns only once the box is closed.
        // The widths must be read inside the handler, while the box still exists.
        qt_testing::answerNextModal([&](QWidget& modal) {
            auto& box = static_cast<QMessageBox&>(modal);
            width = box.width();
            needed = leastTitleBarWidth(box);
            // Which button is clicked does not matter here; the click ends the box and lets
            // runMessageBox return.
            box.buttons().constFirst()->click();
        });
        runMessageBox(nullptr, message.text, message.style, message.title);
        EXPECT_GE(width, needed) << message.title;
    }
}

// Enter presses the default button, Escape or the close box answers as the box's safe way out:
// Cancel where there is one, No otherwise.
TEST(MessageBox, EnterTakesTheDefaultAndEscapeTheWayOut) {
    // The two Yes/No styles differ in what Enter gives, Yes or No. The last row has neither Cancel
    // nor No, so Escape answers with Ok.
    const struct {
        MessageStyle style;
        Qt::Key key;
        Answer answer;
    } cases[] = {
        {MessageStyle::QuestionYesNoCancel, Qt::Key_Return, Answer::Yes},
        {MessageStyle::QuestionYesNoCancel, Qt::Key_Escape, Answer::Cancel},
        {MessageStyle::QuestionYesNo, Qt::Key_Return, Answer::Yes},
        {MessageStyle::QuestionYesNoDefaultNo, Qt::Key_Return, Answer::No},
        {MessageStyle::Information, Qt::Key_Escape, Answer::Ok},
    };
    for (const auto& row : cases) {
        qt_testing::answerNextModal([&](QWidget& modal) {
            // The key goes straight to the box with sendEvent, so the result does not depend on
            // which window the desktop has made active. The box itself then turns Enter into a
            // click on its default button and Escape into its way out.
            QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier);
            QApplication::sendEvent(&modal, &press);
        });
        EXPECT_EQ(runMessageBox(nullptr, "Save Current Creation?", row.style, "Save File"),
                  row.answer)
            << rowOf(row.style).code << " " << row.key;
    }
}

TEST(MessageBox, YesNoCancelAnswersTheButtonClickedAndCancelWhenClosed) {
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> act;
        Answer answer;
    } rows[] = {
        {"Yes", [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, Answer::Yes},
        {"No", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, Answer::No},
        {"Cancel", [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); },
         Answer::Cancel},
        {"closed", [](QMessageBox& box) { box.close(); }, Answer::Cancel},
    };
    // The first three rows click a button; the last closes the window as its close box would,
    // which must give the same answer as Cancel.
    for (const auto& row : rows) {
        QMessageBox::StandardButtons buttons;
        qt_testing::answerNextModal([&](QWidget& modal) {
            auto& box = static_cast<QMessageBox&>(modal);
            // Read before the row acts, since acting closes the box.
            buttons = box.standardButtons();
            row.act(box);
        });
        EXPECT_EQ(runMessageBox(nullptr, "Save it as UTF-8?", MessageStyle::QuestionYesNoCancel,
                                "Save File"),
                  row.answer)
            << row.what;
        // The flags are compared as a set: a missing button or an extra one fails, while their
        // order on the screen plays no part.
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << row.what;
    }
}

// The buttons say what each answer does; Enter takes the default, Escape and the close box the
// safe one.
TEST(ChoiceBox, AnswersThePlaceOfTheButtonChosen) {
    // Default and safe button are both place 2, "Cancel", so Enter and closing must both give 2,
    // and neither can overwrite the file by accident.
    const ChoiceQuestion question{.text = "notes.txt was changed by another program.",
                                  .title = "Save File",
                                  .buttons = {"Overwrite", "Save as Copy...", "Cancel"},
                                  .defaultButton = 2,
                                  .safeButton = 2};
    // The expected value is the button's place in the question's list, counted from zero. The
    // first two rows pick from the box's own list by the same index, so they also require both
    // lists to agree on those places.
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> act;
        std::size_t chosen;
    } rows[] = {
        {"Overwrite", [](QMessageBox& box) { box.buttons().at(0)->click(); }, 0},
        {"Save as Copy", [](QMessageBox& box) { box.buttons().at(1)->click(); }, 1},
        {"Enter",
         [](QMessageBox& box) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(&box, &press);
         },
         2},
        {"closed", [](QMessageBox& box) { box.close(); }, 2},
    };
    for (const auto& row : rows) {
        QStringList captions;
        qt_testing::answerNextModal([&](QWidget& modal) {
            auto& box = static_cast<QMessageBox&>(modal);
            // The captions are copied out as text, because the buttons belong to the box and
            // cannot be asked once it is gone.
            for (const QAbstractButton* button : box.buttons()) captions << button->text();
            row.act(box);
        });
        EXPECT_EQ(runChoiceBox(nullptr, question), row.chosen) << row.what;
        // Exactly the question's three buttons are present: a button added by the box itself would
        // make this 4.
        EXPECT_EQ(captions.size(), 3) << row.what;
    }
}

}  // namespace
}  // namespace kestrelle::platform::qt
