// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <QPointer>

#include "platform/qt/document_control.h"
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
    explicit RichTextTextBox(DocumentControl& control) : control_(&control) {}
    std::string text() const override;
    void setText(const std::string& text) override;

private:
    QPointer<DocumentControl> control_;
};

}  // namespace kestrelle::platform::qt
