// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/form_spec.h"
#include "platform/qt/form_sub_window.h"
#include "platform/qt/qt_check_box.h"
#include "platform/qt/qt_list_box.h"
#include "platform/qt/qt_progress_bar.h"
#include "platform/qt/qt_rich_text_box.h"
#include "platform/window.h"

class QMdiArea;

namespace kestrelle::platform::qt {

// A form's window: a subwindow of the main window's document area, or without an area a
// window of its own on the desktop, whose controls are placed as the form declares them.
// Destroying it only hides the window and deletes it once control is back in the event loop,
// so a form may unload itself from inside one of its own handlers.
class QtWindow final : public Window {
public:
    QtWindow(const FormSpec& design, QMdiArea* area, const QList<QKeySequence>& menuShortcuts);
    ~QtWindow() override;
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;

    void show() override;
    void hide() override;
    bool visible() const override;

    TwipRect place() const override;
    void move(const TwipRect& place) override;

    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    std::string caption() const override;
    void setCaption(const std::string& caption) override;

    MousePointer mousePointer() const override { return pointer_; }
    void setMousePointer(MousePointer pointer) override;

    TextBox& textBox(std::string_view name) override;
    ProgressBar& progressBar(std::string_view name) override;
    RichTextBox& richTextBox(std::string_view name) override;
    ListBox& listBox(std::string_view name) override;
    CheckBox& checkBox(std::string_view name) override;

private:
    void addControl(const ControlSpec& design, QWidget& content,
                    const QList<QKeySequence>& menuShortcuts);

    std::string name_;
    QPointer<QMdiArea> area_;
    QPointer<FormSubWindow> subWindow_;
    std::vector<QPointer<QWidget>> focusOrder_;
    std::vector<QMetaObject::Connection> connections_;
    std::map<std::string, std::unique_ptr<TextBox>, std::less<>> textBoxes_;
    std::map<std::string, std::unique_ptr<QtProgressBar>, std::less<>> progressBars_;
    std::map<std::string, std::unique_ptr<QtRichTextBox>, std::less<>> richTextBoxes_;
    std::map<std::string, std::unique_ptr<QtListBox>, std::less<>> listBoxes_;
    std::map<std::string, std::unique_ptr<QtCheckBox>, std::less<>> checkBoxes_;
    bool enabled_ = true;
    MousePointer pointer_ = MousePointer::Default;
};

}  // namespace kestrelle::platform::qt
