// SPDX-License-Identifier: MIT
#include "platform/qt/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QString>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "platform/message_box.h"

namespace kestrelle::platform::qt {

namespace {

QString fromUtf8(std::string_view text) {
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon iconOf(MessageStyle style) {
    switch (rowOf(style).icon) {
        case MessageIcon::Stop:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Exclamation:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
    }
    // Reached only by a value outside the enumerators; with no default case above, a compiler can
    // warn when a new icon is not handled.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// What a box closed by its title bar's button or Escape answers.
Answer closedAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return Answer::Ok;
        case MessageButtons::YesNo:
            return Answer::No;
        case MessageButtons::YesNoCancel:
            return Answer::Cancel;
    }
    return Answer::Ok;
}

// The window manager draws the title, usually in a bold face, beside the window's icon and
// its minimise, maximise and close buttons, each about as wide as the bar is high.
constexpr int kTitleBarButtons = 4;

int titleBarWidth(const QWidget& box) {
    // The font registered for this widget class is used, or the application's default font when
    // there is none.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // A title 200 pixels wide with a bar 24 high gives 200 + 4 * 24 = 296.
    const int buttonWidth = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) +
           kTitleBarButtons * buttonWidth;
}

// QMessageBox sizes itself from its layout's minimum and ignores resizing, so a spacer across
// the layout is what makes it wide enough for its whole title.
void fitTitle(QMessageBox& box) {
    // Any other kind of layout gives null here, and the box then keeps the width Qt chose.
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (layout == nullptr) {
        return;
    }
    // The spacer goes into a new row below the last and spans all columns: in a grid of 3 rows and
    // 2 columns it is put in row 3, from column 0 across 2. Its height is 0, as only its width
    // matters, and the layout takes ownership of it.
    layout->addItem(new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Minimum),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

}  // namespace

Answer runMessageBox(QWidget* parent, std::string_view text, MessageStyle style,
                     std::string_view title) {
    const MessageStyleRow& row = rowOf(style);
    QMessageBox box(iconOf(style), fromUtf8(title), fromUtf8(text), buttonsOf(row.buttons), parent);
    // Qt would otherwise guess the format, and a text containing something like HTML tags would
    // lose them instead of showing them as written.
    box.setTextFormat(Qt::PlainText);
    // A box with only OK has neither button to choose from. In the others, whatever is not First
    // makes No the default, also where there is a Cancel.
    if (row.buttons != MessageButtons::Ok) {
        box.setDefaultButton(row.defaultButton == DefaultButton::First ? QMessageBox::Yes
                                                                       : QMessageBox::No);
    }
    fitTitle(box);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        // OK arrives here too, and closedAnswer gives Ok for a box that has just that button.
        default:
            return closedAnswer(row.buttons);
    }
}

std::size_t runChoiceBox(QWidget* parent, const ChoiceQuestion& question) {
    QMessageBox box(QMessageBox::Question, fromUtf8(question.title), fromUtf8(question.text),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // Kept in the question's order, because the style may arrange the buttons differently on the
    // screen according to their roles; the answer is a place in this list.
    std::vector<QAbstractButton*> buttons;
    for (std::size_t place = 0; place < question.buttons.size(); ++place) {
        const QMessageBox::ButtonRole role =
            place == question.safeButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.push_back(box.addButton(fromUtf8(question.buttons[place]), role));
    }
    // A place beyond the last button sets no default here and leaves that choice to Qt.
    if (question.defaultButton < buttons.size()) {
        // The cast holds because addButton with a text and a role creates a QPushButton; the list
        // uses the base type to match clickedButton().
        box.setDefaultButton(static_cast<QPushButton*>(buttons[question.defaultButton]));
    }
    if (question.safeButton < buttons.size()) box.setEscapeButton(buttons[question.safeButton]);
    fitTitle(box);
    // The result of exec() is not used: for buttons with custom texts it does not give their
    // place, so the clicked button is looked up instead.
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    // With three buttons, a click on the third gives 2. When no listed button was clicked, the
    // safe one is the answer.
    return chosen == buttons.end() ? question.safeButton
                                   : static_cast<std::size_t>(chosen - buttons.begin());
}

}  // namespace kestrelle::platform::qt
