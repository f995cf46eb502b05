#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>

#include "platform/window.h"

namespace kestrelle::platform::qt {

class LineEditTextBox final : public TextBox {
public:
    explicit LineEditTextBox(QLineEdit& edit) : edit_(&edit) {}
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QPointer<QLineEdit> edit_;
};

// The rich-text control seen as a text box: its plain text.
class RichTextTextBox final : public TextBox {
public:
    explicit RichTextTextBox(QTextEdit& edit) : edit_(&edit) {}
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QPointer<QTextEdit> edit_;
};

}  // namespace kestrelle::platform::qt
