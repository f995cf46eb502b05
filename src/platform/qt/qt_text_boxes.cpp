// SPDX-License-Identifier: MIT
#include "platform/qt/qt_text_boxes.h"

#include "platform/qt/document_text.h"

namespace kestrelle::platform::qt {

// Gives edits, labels and the document control one text interface, converting between UTF-8
// strings and QString. Each method checks its widget pointer first: once that is null, a read
// gives an empty string and a write does nothing.
std::string LineEditTextBox::text() const {
    return edit_ != nullptr ? edit_->text().toStdString() : std::string();
}

void LineEditTextBox::setText(const std::string& text) {
    if (edit_ != nullptr) {
        edit_->setText(QString::fromStdString(text));
    }
}

std::string LabelTextBox::text() const {
    return label_ != nullptr ? label_->text().toStdString() : std::string();
}

void LabelTextBox::setText(const std::string& text) {
    if (label_ != nullptr) {
        label_->setText(QString::fromStdString(text));
    }
}

std::string RichTextTextBox::text() const {
    if (control_ == nullptr) return {};
    return control_->showsPlainText() ? control_->plain().toPlainText().toStdString()
                                      : plainText(*control_->document()).toStdString();
}

void RichTextTextBox::setText(const std::string& text) {
    if (control_ != nullptr) {
        // The plain view is chosen before the text is put in it, as the text goes to that view
        // alone.
        control_->showPlainView();
        control_->changeAsProgram(
            [this, &text] { control_->plain().setPlainText(QString::fromStdString(text)); });
    }
}

}  // namespace kestrelle::platform::qt
