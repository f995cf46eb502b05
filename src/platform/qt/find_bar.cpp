// SPDX-License-Identifier: MIT
#include "platform/qt/find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace kestrelle::platform::qt {

namespace {

// Builds the find and replace rows and turns clicks, typing and Enter into calls of the handlers
// in events_. Every such call goes through raise(), which takes a pointer to a member of
// FindBarSpec and looks the handler up at that moment. The handlers get no arguments; the search
// text and options are read with request(). The bar starts hidden, open() shows it, and close()
// hides it again and emits closed().
QLineEdit* box(const char* name, const QString& placeholder) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setPlaceholderText(placeholder);
    // A placeholder goes when the user types; the name stays.
    edit->setAccessibleName(placeholder);
    edit->setClearButtonEnabled(true);
    return edit;
}

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

FindBar::FindBar(const FindBarSpec& events, QWidget* parent) : QWidget(parent), events_(events) {
    setObjectName(QStringLiteral("FindBar"));
    find_ = box("txtFind", tr("Find"));
    replace_ = box("txtReplace", tr("Replace with"));
    matchCase_ = new QCheckBox(tr("Match &case"));
    matchCase_->setObjectName(QStringLiteral("chkMatchCase"));
    wholeWords_ = new QCheckBox(tr("&Whole words"));
    wholeWords_->setObjectName(QStringLiteral("chkWholeWords"));
    regularExpression_ = new QCheckBox(tr("Regular e&xpression"));
    regularExpression_->setObjectName(QStringLiteral("chkRegularExpression"));

    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("lblFindCount"));
    count_->setAccessibleName(tr("Matches"));

    QPushButton* previous = button("cmdFindPrevious", tr("&Previous"), &FindBarSpec::findPrevious);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(find_, 1);
    findRow->addWidget(count_);
    findRow->addWidget(previous);
    QPushButton* next = button("cmdFindNext", tr("&Next"), &FindBarSpec::findNext);
    findRow->addWidget(next);
    findRow->addWidget(matchCase_);
    findRow->addWidget(wholeWords_);
    findRow->addWidget(regularExpression_);
    auto* closeButton = new QPushButton(tr("Close"));
    closeButton->setObjectName(QStringLiteral("cmdCloseFindBar"));
    closeButton->setAccessibleDescription(tr("Closes the find bar"));
    connect(closeButton, &QPushButton::clicked, this, &FindBar::close);
    findRow->addWidget(closeButton);

    replaceRow_ = new QWidget;
    auto* replaceRow = new QHBoxLayout(replaceRow_);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    QPushButton* replaceButton = button("cmdReplace", tr("&Replace"), &FindBarSpec::replace);
    QPushButton* replaceAll = button("cmdReplaceAll", tr("Replace &All"), &FindBarSpec::replaceAll);
    replaceRow->addWidget(replace_, 1);
    replaceRow->addWidget(replaceButton);
    replaceRow->addWidget(replaceAll);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->addLayout(findRow);
    rows->addWidget(replaceRow_);
    // Tab goes from the find box to the replace box, as in the desktop's other editors, then
    // through the replace buttons and the find row's; Qt passes over the replace row while it
    // is hidden.
    QWidget* const order[] = {find_, replace_,   replaceButton, replaceAll,         previous,
                              next,  matchCase_, wholeWords_,   regularExpression_, closeButton};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The search follows the find box as the user types, and the options as they are clicked;
    // the program's own setting of the box is no search.
    connect(find_, &QLineEdit::textEdited, this, [this] { raise(&FindBarSpec::change); });
    for (QCheckBox* option : {matchCase_, wholeWords_, regularExpression_}) {
        connect(option, &QCheckBox::toggled, this, [this] { raise(&FindBarSpec::change); });
    }
    find_->installEventFilter(this);
    replace_->installEventFilter(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::close);
    hide();
}

// The connection holds the pointer to the member, not the handler, so a button made here falls
// silent once detach() has emptied events_.
QPushButton* FindBar::button(const char* name, const QString& caption,
                             const std::function<void()> FindBarSpec::*event) {
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(QString::fromLatin1(name));
    connect(pushButton, &QPushButton::clicked, this, [this, event] { raise(event); });
    return pushButton;
}

// The handler is copied: it may end the program, and this bar with it.
void FindBar::raise(const std::function<void()> FindBarSpec::*event) {
    const std::function<void()> handler = events_.*event;
    // An event without a handler is ignored. Nothing of the bar may be used after the call, since
    // the bar may be gone by then.
    if (handler) handler();
}

void FindBar::detach() {
    // The widgets stay connected, but raise() now finds only empty handlers. A handler that is
    // running at this moment goes on, as it runs from a copy.
    events_ = {};
}

void FindBar::open(bool replacing, const QString& text) {
    replaceRow_->setVisible(replacing);
    count_->setMinimumWidth(0);
    if (!text.isEmpty()) find_->setText(text);
    show();
    find_->setFocus(Qt::ShortcutFocusReason);
    find_->selectAll();
}

FindRequest FindBar::request() const {
    return {find_->text().toStdString(), replace_->text().toStdString(), matchCase_->isChecked(),
            wholeWords_->isChecked(), regularExpression_->isChecked()};
}

QString FindBar::count() const {
    return count_->text();
}

// The count keeps the widest room it took since the bar opened: the find box beside it would
// otherwise grow and shrink as the count comes and goes with the typing.
void FindBar::setCount(const QString& text) {
    count_->setText(text);
    count_->setMinimumWidth(std::max(count_->minimumWidth(), count_->sizeHint().width()));
}

void FindBar::forget() {
    // setText, unlike clear, also drops the boxes' undo history.
    find_->setText(QString());
    replace_->setText(QString());
    count_->clear();
    hide();
}

void FindBar::close() {
    hide();
    emit closed();
    raise(&FindBarSpec::closed);
}

// Handles only the press of Enter, on the main keys or the keypad; other events take their normal
// way to the box.
bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event))) {
        return QWidget::eventFilter(watched, event);
    }
    const bool shift = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
    // Shift matters only in the find box; in the replace box Enter replaces with or without it.
    if (watched == replace_) {
        raise(&FindBarSpec::replace);
    } else {
        raise(shift ? &FindBarSpec::findPrevious : &FindBarSpec::findNext);
    }
    // Consumes the key, so the line edit never sees Enter. Like raise(), this uses no member after
    // the handler has run.
    return true;
}

}  // namespace kestrelle::platform::qt
