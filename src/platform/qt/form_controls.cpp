// SPDX-License-Identifier: MIT
#include "platform/qt/form_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>
#include <stdexcept>

#include "platform/qt/document_control.h"
#include "platform/qt/font_faces.h"
#include "platform/qt/fonts.h"
#include "platform/qt/pictures.h"
#include "platform/qt/readable_colour.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

// The etched line before a frame's caption, and the gap on either side of the caption.
constexpr int kFrameLeadWidth = 6;
constexpr int kFrameCaptionGap = 2;

QWidget* label(const ControlSpec& design, QWidget& parent) {
    auto* label = new QLabel(QString::fromStdString(design.text), &parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | (design.centred ? Qt::AlignHCenter : Qt::AlignLeft));
    return label;
}

QFrame* etchedLine(QWidget& parent) {
    auto* line = new QFrame(&parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

// A frame here only heads the controls below it; it contains none of them. It is drawn as
// the top edge of a frame of its era: the caption set into a thin etched line, along the
// top of its place; without a caption, the line runs unbroken.
QWidget* frame(const ControlSpec& design, QWidget& parent) {
    auto* frame = new QWidget(&parent);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kFrameCaptionGap);
    row->setAlignment(Qt::AlignTop);
    if (!design.text.empty()) {
        QFrame* lead = etchedLine(*frame);
        lead->setFixedWidth(kFrameLeadWidth);
        auto* caption = new QLabel(QString::fromStdString(design.text), frame);
        caption->setTextFormat(Qt::PlainText);
        row->addWidget(lead);
        row->addWidget(caption);
    }
    row->addWidget(etchedLine(*frame), 1);
    return frame;
}

// A text box's maximum length in characters, a character being a Unicode code point: the
// line edit's own maxLength counts UTF-16 units, in which an emoji takes two. Like maxLength,
// it cuts what was just typed or pasted, which ends at the cursor, and keeps the rest.
class CharacterLimit final : public QValidator {
public:
    CharacterLimit(int maxCharacters, QObject* parent)
        : QValidator(parent), maxCharacters_(maxCharacters) {}

    State validate(QString& input, int& cursor) const override {
        qsizetype excess = input.toUcs4().size() - maxCharacters_;
        qsizetype cut = cursor;
        for (; excess > 0 && cut > 0; --excess) cut = characterStartBefore(input, cut);
        input.remove(cut, cursor - cut);
        cursor = static_cast<int>(cut);
        for (; excess > 0; --excess) input.truncate(characterStartBefore(input, input.size()));
        return Acceptable;
    }

private:
    static qsizetype characterStartBefore(const QString& text, qsizetype end) {
        const bool pair =
            end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate();
        return end - (pair ? 2 : 1);
    }

    int maxCharacters_;
};

// Shown, the box would put a selection of its text on the desktop's selection (X PRIMARY), which
// other programs read: nothing of ours stays there meanwhile.
void addShowToggle(QLineEdit& edit, const ControlSpec& design) {
    QAction* show = edit.addAction(picture("view-visible"), QLineEdit::TrailingPosition);
    show->setObjectName(QString::fromStdString(design.name) + QStringLiteral("Show"));
    show->setText(QStringLiteral("Show"));
    show->setToolTip(QStringLiteral("Show what is typed"));
    show->setCheckable(true);
    QObject::connect(show, &QAction::toggled, &edit, [&edit](bool shown) {
        edit.setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::selectionChanged, show, [clipboard, show] {
        if (show->isChecked() && clipboard->ownsSelection()) {
            clipboard->clear(QClipboard::Selection);
        }
    });
}

QWidget* textBox(const ControlSpec& design, QWidget& parent) {
    auto* edit = new QLineEdit(&parent);
    if (design.maxLength > 0) {
        edit->setValidator(new CharacterLimit(design.maxLength, edit));
    }
    edit->setText(QString::fromStdString(design.text));
    edit->setReadOnly(design.locked);
    const QString passwordChar = QString::fromStdString(design.passwordChar);
    if (!passwordChar.isEmpty()) {
        edit->setEchoMode(QLineEdit::Password);
        // The style's own bullet would be shown otherwise.
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                .arg(passwordChar.front().unicode()));
        if (design.showToggle) addShowToggle(*edit, design);
    }
    return edit;
}

// A button that Enter presses while it has the focus, as Space does (outside a dialog, Qt's
// buttons take only Space), and that its mnemonic presses at once: Qt's would hold it down a
// tenth of a second before its work starts. It shows pressed while the work runs.
class KeyboardButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut && isEnabled() &&
            !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            setDown(true);
            repaint();
            const QPointer<KeyboardButton> alive(this);  // the click may close its window
            click();
            if (alive) update();
            return true;
        }
        return QPushButton::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            event->modifiers() == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QWidget* listBox(QWidget& parent) {
    auto* list = new QListWidget(&parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // A long line, such as a path, is shown by its end, where its name is.
    list->setTextElideMode(Qt::ElideLeft);
    return list;
}

QWidget* button(const ControlSpec& design, QWidget& parent) {
    auto* button = new KeyboardButton(QString::fromStdString(design.text), &parent);
    // Enter in a text box must not press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QWidget* image(const ControlSpec& design, QWidget& parent) {
    auto* image = new QLabel(&parent);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(picture(design.picture)
                         .pixmap(toPixels(TwipSize{design.place.width, design.place.height})));
    return image;
}

// The document control's own font, taken by text that brings none of its own.
constexpr double kRichTextFontPoints = 8.25;

QWidget* richText(const ControlSpec& design, QWidget& parent,
                  const QList<QKeySequence>& menuShortcuts) {
    auto* control = new DocumentControl(&parent, menuShortcuts);
    control->setFont(msSansSerif(kRichTextFontPoints));
    control->plain().setPlainText(QString::fromStdString(design.text));
    // Either view is the control to whoever looks for it by name.
    const QString name = QString::fromStdString(design.name);
    control->rich().setObjectName(name);
    control->plain().setObjectName(name);
    // Each view takes the focus itself, so each is named for a screen reader.
    const QString accessibleName = QString::fromStdString(design.accessibleName);
    control->rich().setAccessibleName(accessibleName);
    control->plain().setAccessibleName(accessibleName);
    return control;
}

QWidget* widgetFor(const ControlSpec& design, QWidget& parent,
                   const QList<QKeySequence>& menuShortcuts) {
    switch (design.kind) {
        case ControlKind::Label:
            return label(design, parent);
        case ControlKind::Frame:
            return frame(design, parent);
        case ControlKind::TextBox:
            return textBox(design, parent);
        case ControlKind::Button:
            return button(design, parent);
        case ControlKind::ProgressBar:
            return new QProgressBar(&parent);
        case ControlKind::Image:
            return image(design, parent);
        case ControlKind::RichText:
            return richText(design, parent, menuShortcuts);
        case ControlKind::ListBox:
            return listBox(parent);
        case ControlKind::CheckBox:
            return new QCheckBox(QString::fromStdString(design.text), &parent);
    }
    throw std::invalid_argument("unknown control kind of " + design.name);
}

void setForeColour(QWidget& widget, std::uint32_t rgb) {
    QPalette palette = widget.palette();
    const QColor colour = readableTextColour(QColor::fromRgb(rgb), palette);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

}  // namespace

QWidget* buildControl(const ControlSpec& design, QWidget& parent,
                      const QList<QKeySequence>& menuShortcuts) {
    QWidget* widget = widgetFor(design, parent, menuShortcuts);
    widget->setObjectName(QString::fromStdString(design.name));
    widget->setGeometry(toPixels(design.place));
    if (design.font) {
        widget->setFont(fontOf(*design.font));
    }
    if (design.foreColour) {
        setForeColour(*widget, *design.foreColour);
    }
    if (!design.accessibleName.empty()) {
        widget->setAccessibleName(QString::fromStdString(design.accessibleName));
    }
    if (!design.accessibleDescription.empty()) {
        widget->setAccessibleDescription(QString::fromStdString(design.accessibleDescription));
    }
    return widget;
}

}  // namespace kestrelle::platform::qt
