// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QLabel>

#include "platform/main_window.h"

namespace kestrelle::platform::qt {

// The bar above the document that tells of a file changed on disk, with its buttons: seen, and
// answered when the user likes, without a window in the way of the typing.
class NoticeBar final : public QFrame {
public:
    explicit NoticeBar(QWidget* parent);

    void showNotice(const NoticeSpec& notice);
    void hideNotice();
    QString text() const { return isHidden() ? QString() : label_->text(); }

private:
    QLabel* label_;
    QWidget* buttons_;
};

}  // namespace kestrelle::platform::qt
