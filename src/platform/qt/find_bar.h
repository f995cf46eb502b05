// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "platform/main_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrelle::platform::qt {

// The bar under the document area that finds, and replaces, text in the document: a find box
// with its options and buttons, and a row with the replace box shown only for replacing.
// Enter in the find box finds the next match, Shift+Enter the previous one; Enter in the
// replace box replaces; Escape, or the close button, hides the bar.
class FindBar final : public QWidget {
    Q_OBJECT
public:
    FindBar(const FindBarSpec& events, QWidget* parent);

    void open(bool replacing, const QString& text);
    FindRequest request() const;
    // Beside the find box: how many matches there are.
    QString count() const;
    void setCount(const QString& text);
    // Hidden, with both boxes and the count empty and nothing to undo in the boxes.
    void forget();
    // The program's main form is gone: raise no more events.
    void detach();

signals:
    // The user hid the bar.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const char* name, const QString& caption,
                        const std::function<void()> FindBarSpec::*event);
    void raise(const std::function<void()> FindBarSpec::*event);
    void close();

    FindBarSpec events_;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QLabel* count_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QCheckBox* wholeWords_ = nullptr;
    QCheckBox* regularExpression_ = nullptr;
    QWidget* replaceRow_ = nullptr;
};

}  // namespace kestrelle::platform::qt
