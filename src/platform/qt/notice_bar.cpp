// SPDX-License-Identifier: MIT
#include "platform/qt/notice_bar.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kestrelle::platform::qt {

NoticeBar::NoticeBar(QWidget* parent)
    : QFrame(parent), label_(new QLabel(this)), buttons_(new QWidget(this)) {
    setObjectName("NoticeBar");
    setAccessibleName("Notice");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->addWidget(label_, 1);
    // Constructing the layout with buttons_ as its parent installs it there, which is why the
    // pointer is not kept.
    new QHBoxLayout(buttons_);
    buttons_->layout()->setContentsMargins(0, 0, 0, 0);
    row->addWidget(buttons_);
    // The bar starts hidden and takes no room in its parent's layout until showNotice.
    hide();
}

void NoticeBar::showNotice(const NoticeSpec& notice) {
    label_->setText(QString::fromStdString(notice.text));
    // The buttons of the notice before go with it.
    for (QPushButton* old : buttons_->findChildren<QPushButton*>()) old->deleteLater();
    for (std::size_t place = 0; place < notice.buttons.size(); ++place) {
        auto* button = new QPushButton(QString::fromStdString(notice.buttons[place]), buttons_);
        buttons_->layout()->addWidget(button);
        // The place and the callback are captured by value, so the buttons still work after the
        // caller's notice is gone.
        connect(button, &QPushButton::clicked, this, [this, place, chosen = notice.chosen] {
            // Hiding comes first: chosen may show another notice, which a later hide would take
            // away again.
            hideNotice();
            if (chosen) chosen(place);
        });
    }
    show();
}

void NoticeBar::hideNotice() {
    // The buttons stay as hidden children until the next showNotice replaces them.
    hide();
    label_->clear();
}

}  // namespace kestrelle::platform::qt
