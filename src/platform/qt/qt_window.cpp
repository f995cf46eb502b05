// SPDX-License-Identifier: MIT
#include "platform/qt/qt_window.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <stdexcept>

#include "platform/qt/fonts.h"
#include "platform/qt/form_controls.h"
#include "platform/qt/qt_text_boxes.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

// A window on the desktop that stays out of the task bar is a tool window to the desktop.
Qt::WindowType kindOf(const FormSpec& design) {
    // For a window inside the main window showInTaskbar is not looked at.
    if (design.parent == WindowParent::MainWindow) {
        return Qt::SubWindow;
    }
    return design.showInTaskbar ? Qt::Window : Qt::Tool;
}

Qt::WindowFlags flagsOf(const FormSpec& design) {
    if (design.border == BorderStyle::None) {
        return Qt::SubWindow | Qt::FramelessWindowHint;
    }
    // CustomizeWindowHint turns off Qt's default title bar buttons, so the window has just those
    // added below.
    Qt::WindowFlags flags =
        kindOf(design) | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    // The close button depends on there being a handler for it: a form that declares no
    // closeRequested gets none.
    if (design.closeRequested) {
        flags |= Qt::WindowCloseButtonHint;
    }
    if (design.minButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    // A maximize button needs a sizable border as well, since a fixed window could not follow it.
    if (design.maxButton && design.border == BorderStyle::Sizable) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

// The controls' places and sizes are made for "MS Sans Serif" 8 pt.
constexpr double kDialogFontPoints = 8;

// The client area that the controls need: their farthest edges, with a margin as wide as
// the closest one to the top left corner.
TwipSize extentOf(const std::vector<ControlSpec>& controls) {
    if (controls.empty()) {
        return {};
    }
    // Starts from the first control and not from zero: a zero would win every minimum against
    // positive places and leave no margin.
    TwipRect bounds = controls.front().place;
    double right = bounds.left + bounds.width;
    double bottom = bounds.top + bounds.height;
    for (const ControlSpec& control : controls) {
        bounds.left = std::min(bounds.left, control.place.left);
        bounds.top = std::min(bounds.top, control.place.top);
        right = std::max(right, control.place.left + control.place.width);
        bottom = std::max(bottom, control.place.top + control.place.height);
    }
    // The smallest left and top serve again as the right and bottom margins. With controls at left
    // 120, width 1000 and at left 240, width 2000, the farthest right edge is 2240 and the width
    // becomes 2240 + 120 = 2360.
    return {right + bounds.left, bottom + bounds.top};
}

// Decides which kinds enter focusOrder_, and so the tab order and the choice of first focus in
// show(). Labels and progress bars stay out.
bool takesFocus(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::Button ||
           kind == ControlKind::RichText || kind == ControlKind::ListBox ||
           kind == ControlKind::CheckBox;
}

}  // namespace

// Builds the controls first, then the window round them, and leaves it hidden until show(). The
// order in which the form declares its controls becomes their tab order.
QtWindow::QtWindow(const FormSpec& design, QMdiArea* area, const QList<QKeySequence>& menuShortcuts)
    : name_(design.name),
      area_(area),
      subWindow_(new FormSubWindow(design.closeRequested, design.resized)) {
    auto* content = new QWidget;
    content->setFont(msSansSerif(kDialogFontPoints));
    for (const ControlSpec& control : design.controls) {
        addControl(control, *content, menuShortcuts);
    }
    // Links each control to the one before it; with fewer than two there is nothing to link and
    // the loop does not run.
    for (std::size_t i = 1; i < focusOrder_.size(); ++i) {
        QWidget::setTabOrder(focusOrder_[i - 1], focusOrder_[i]);
    }

    subWindow_->setObjectName(QString::fromStdString(design.name));
    // The content has no parent until here; from now on the sub-window owns it and deletes it with
    // the controls.
    subWindow_->setWidget(content);
    // Qt's screen reader support names a sub-window by its title alone; a window without a title
    // bar shows none, so there the title is only that name.
    const bool titleShown = design.border != BorderStyle::None || design.accessibleName.empty();
    subWindow_->setWindowTitle(
        QString::fromStdString(titleShown ? design.caption : design.accessibleName));
    subWindow_->setWindowFlags(flagsOf(design));
    if (design.border == BorderStyle::None) {
        // Nothing to move, size or close it by, not even from the keyboard.
        subWindow_->setSystemMenu(nullptr);
    }
    // The area becomes the sub-window's parent and may delete it before this object goes, which is
    // why subWindow_ is a QPointer and the methods test it.
    if (area != nullptr) {
        area->addSubWindow(subWindow_);
    }
    // An explicit hide also keeps Qt from showing the window along with its parent.
    subWindow_->hide();
    if (design.border == BorderStyle::FixedSingle) {
        // Title bars differ between desktops: the window grows rather than cut off the
        // controls it was laid out for.
        content->setMinimumSize(toPixels(extentOf(design.controls)));
        // Takes the larger value for each dimension: a design of 300 x 200 pixels with a minimum
        // hint of 310 x 180 gives 310 x 200. The content's minimum size must be set before, as the
        // hint is worked out from it.
        subWindow_->setFixedSize(toPixels(design.size).expandedTo(subWindow_->minimumSizeHint()));
    } else {
        subWindow_->resize(toPixels(design.size));
    }
}

// The widgets outlive this object until the event loop deletes them, so the connections are cut
// first: a late signal would otherwise call a handler of a form that may be gone.
QtWindow::~QtWindow() {
    for (const QMetaObject::Connection& click : connections_) {
        QObject::disconnect(click);
    }
    if (subWindow_ != nullptr) {
        subWindow_->detach();
        subWindow_->hide();
        subWindow_->deleteLater();
    }
}

// Builds one control, files a wrapper for it under its name in the map of its kind, and connects
// the handlers the form declares. The lambdas hold copies of the handlers, so they do not depend
// on the design staying alive.
void QtWindow::addControl(const ControlSpec& design, QWidget& content,
                          const QList<QKeySequence>& menuShortcuts) {
    // The casts below are unchecked: they rely on buildControl() returning the widget class that
    // belongs to design.kind.
    QWidget* widget = buildControl(design, content, menuShortcuts);
    switch (design.kind) {
        case ControlKind::TextBox: {
            auto* edit = static_cast<QLineEdit*>(widget);
            textBoxes_.emplace(design.name, std::make_unique<LineEditTextBox>(*edit));
            if (design.enter) {
                connections_.push_back(QObject::connect(edit, &QLineEdit::returnPressed,
                                                        [enter = design.enter] { enter(); }));
            }
            if (design.change) {
                // textEdited, unlike textChanged, is not sent for setText(), so a text set by the
                // program does not call the handler.
                connections_.push_back(QObject::connect(edit, &QLineEdit::textEdited,
                                                        [change = design.change] { change(); }));
            }
            break;
        }
        case ControlKind::Label:
            textBoxes_.emplace(design.name,
                               std::make_unique<LabelTextBox>(*static_cast<QLabel*>(widget)));
            break;
        case ControlKind::RichText: {
            auto& control = *static_cast<DocumentControl*>(widget);
            // Filed in two maps under the same name: textBox() gives access to its plain text,
            // richTextBox() to the whole control.
            textBoxes_.emplace(design.name, std::make_unique<RichTextTextBox>(control));
            richTextBoxes_.emplace(design.name, std::make_unique<QtRichTextBox>(control, design));
            break;
        }
        case ControlKind::ListBox: {
            auto* list = static_cast<QListWidget*>(widget);
            listBoxes_.emplace(design.name, std::make_unique<QtListBox>(*list));
            if (design.selChange) {
                // The program's own changes are made with the list's signals blocked.
                connections_.push_back(QObject::connect(list, &QListWidget::itemSelectionChanged,
                                                        [change = design.selChange] { change(); }));
            }
            break;
        }
        case ControlKind::CheckBox: {
            auto* box = static_cast<QCheckBox*>(widget);
            checkBoxes_.emplace(design.name, std::make_unique<QtCheckBox>(*box));
            if (design.click) {
                // clicked, unlike toggled, comes from the user alone.
                connections_.push_back(QObject::connect(box, &QCheckBox::clicked,
                                                        [click = design.click] { click(); }));
            }
            break;
        }
        case ControlKind::ProgressBar:
            progressBars_.emplace(
                design.name, std::make_unique<QtProgressBar>(*static_cast<QProgressBar*>(widget)));
            break;
        case ControlKind::Button: {
            auto* button = static_cast<QPushButton*>(widget);
            if (design.click) {
                connections_.push_back(QObject::connect(button, &QPushButton::clicked,
                                                        [click = design.click] { click(); }));
            }
            if (design.cancel) {
                auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), subWindow_);
                // Escape works only while the focus is within this window, so other windows in the
                // same area keep their own.
                escape->setContext(Qt::WidgetWithChildrenShortcut);
                // Escape goes through the button's click(), which does nothing while the button is
                // disabled. This connection need not be in connections_: the handler hangs on the
                // button's own clicked connection, which the destructor cuts.
                QObject::connect(escape, &QShortcut::activated, button, &QPushButton::click);
            }
            break;
        }
        default:
            break;
    }
    if (takesFocus(design.kind)) {
        focusOrder_.emplace_back(widget);
    }
}

void QtWindow::show() {
    if (subWindow_ == nullptr) {
        return;
    }
    // Must be read before show(), which clears it. Only a window that was hidden gets its focus
    // set anew; one already shown keeps the focus where the user left it.
    const bool wasHidden = subWindow_->isHidden();
    subWindow_->show();
    subWindow_->raise();
    if (area_ != nullptr) {
        area_->setActiveSubWindow(subWindow_);
    } else {
        subWindow_->activateWindow();
    }
    if (wasHidden) {
        for (const QPointer<QWidget>& control : focusOrder_) {
            // Disabled controls are passed over, as they cannot take the focus; if none is
            // enabled, the focus is left alone.
            if (control != nullptr && control->isEnabled()) {
                control->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

void QtWindow::hide() {
    if (subWindow_ != nullptr) {
        subWindow_->hide();
    }
}

bool QtWindow::visible() const {
    // isHidden() and not isVisible(): a window that was shown counts as visible even while the
    // main window around it is hidden.
    return subWindow_ != nullptr && !subWindow_->isHidden();
}

TwipRect QtWindow::place() const {
    return subWindow_ != nullptr ? toTwips(subWindow_->geometry()) : TwipRect{};
}

void QtWindow::move(const TwipRect& place) {
    if (subWindow_ != nullptr) {
        subWindow_->setGeometry(toPixels(place));
    }
}

void QtWindow::setEnabled(bool enabled) {
    // Kept here as well, so that enabled() tells what was set for this window even when its parent
    // is disabled or the widget is gone.
    enabled_ = enabled;
    if (subWindow_ != nullptr) {
        subWindow_->setEnabled(enabled);
    }
}

std::string QtWindow::caption() const {
    // Reads the window title, which for a borderless form with an accessible name is that name and
    // not the design's caption, until setCaption() replaces it.
    return subWindow_ != nullptr ? subWindow_->windowTitle().toStdString() : std::string();
}

void QtWindow::setCaption(const std::string& caption) {
    if (subWindow_ != nullptr) {
        subWindow_->setWindowTitle(QString::fromStdString(caption));
    }
}

void QtWindow::setMousePointer(MousePointer pointer) {
    pointer_ = pointer;
    if (subWindow_ == nullptr) {
        return;
    }
    if (pointer == MousePointer::Hourglass) {
        subWindow_->setCursor(Qt::WaitCursor);
    } else {
        // Any pointer but the hourglass drops the window's own cursor, and it takes its parent's
        // again.
        subWindow_->unsetCursor();
    }
}

// Finds edits, labels and rich-text controls alike. The name must be one the form declares, or
// this throws. The reference belongs to the map and ends with this window object.
TextBox& QtWindow::textBox(std::string_view name) {
    const auto found = textBoxes_.find(name);
    if (found == textBoxes_.end()) {
        throw std::out_of_range(std::string(name) + " is no text box of " + name_);
    }
    return *found->second;
}

ProgressBar& QtWindow::progressBar(std::string_view name) {
    const auto found = progressBars_.find(name);
    if (found == progressBars_.end()) {
        throw std::out_of_range(std::string(name) + " is no progress bar of " + name_);
    }
    return *found->second;
}

ListBox& QtWindow::listBox(std::string_view name) {
    const auto found = listBoxes_.find(name);
    if (found == listBoxes_.end()) {
        throw std::out_of_range(std::string(name) + " is no list box of " + name_);
    }
    return *found->second;
}

CheckBox& QtWindow::checkBox(std::string_view name) {
    const auto found = checkBoxes_.find(name);
    if (found == checkBoxes_.end()) {
        throw std::out_of_range(std::string(name) + " is no check box of " + name_);
    }
    return *found->second;
}

// Knows only the rich-text controls: the name of an edit or a label, which textBox() accepts,
// throws here.
RichTextBox& QtWindow::richTextBox(std::string_view name) {
    const auto found = richTextBoxes_.find(name);
    if (found == richTextBoxes_.end()) {
        throw std::out_of_range(std::string(name) + " is no rich-text box of " + name_);
    }
    return *found->second;
}

}  // namespace kestrelle::platform::qt
