#include "platform/qt/form_controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include "platform/qt/document_text_edit.h"
#include "platform/qt/menu_shortcut_pass_through.h"
#include "platform/qt/pictures.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

QWidget* label(const ControlSpec& spec, QWidget& parent) {
    auto* label = new QLabel(QString::fromStdString(spec.text), &parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | (spec.centred ? Qt::AlignHCenter : Qt::AlignLeft));
    return label;
}

// A frame here only heads the controls below it; it contains none of them.
QWidget* frame(const ControlSpec& spec, QWidget& parent) {
    return new QGroupBox(QString::fromStdString(spec.text), &parent);
}

QWidget* textBox(const ControlSpec& spec, QWidget& parent) {
    auto* edit = new QLineEdit(QString::fromStdString(spec.text), &parent);
    if (spec.maxLength > 0) {
        edit->setMaxLength(spec.maxLength);
    }
    const QString passwordChar = QString::fromStdString(spec.passwordChar);
    if (!passwordChar.isEmpty()) {
        edit->setEchoMode(QLineEdit::Password);
        // The style's own bullet would be shown otherwise.
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                .arg(passwordChar.front().unicode()));
    }
    return edit;
}

QWidget* button(const ControlSpec& spec, QWidget& parent) {
    auto* button = new QPushButton(QString::fromStdString(spec.text), &parent);
    // Enter in a text box must not press a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QWidget* image(const ControlSpec& spec, QWidget& parent) {
    auto* image = new QLabel(&parent);
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setPixmap(
        picture(spec.picture).pixmap(toPixels(TwipSize{spec.place.width, spec.place.height})));
    return image;
}

QWidget* richText(const ControlSpec& spec, QWidget& parent,
                  const QList<QKeySequence>& menuShortcuts) {
    auto* edit = new DocumentTextEdit(&parent);
    edit->setPlainText(QString::fromStdString(spec.text));
    edit->installEventFilter(new MenuShortcutPassThrough(menuShortcuts, edit));
    return edit;
}

QWidget* widgetFor(const ControlSpec& spec, QWidget& parent,
                   const QList<QKeySequence>& menuShortcuts) {
    switch (spec.kind) {
        case ControlKind::Label:
            return label(spec, parent);
        case ControlKind::Frame:
            return frame(spec, parent);
        case ControlKind::TextBox:
            return textBox(spec, parent);
        case ControlKind::Button:
            return button(spec, parent);
        case ControlKind::ProgressBar:
            return new QProgressBar(&parent);
        case ControlKind::Image:
            return image(spec, parent);
        case ControlKind::RichText:
            return richText(spec, parent, menuShortcuts);
    }
    throw std::invalid_argument("unknown control kind of " + spec.name);
}

void setForeColour(QWidget& widget, std::uint32_t rgb) {
    QPalette palette = widget.palette();
    const QColor colour = QColor::fromRgb(rgb);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}

}  // namespace

QWidget* buildControl(const ControlSpec& spec, QWidget& parent,
                      const QList<QKeySequence>& menuShortcuts) {
    QWidget* widget = widgetFor(spec, parent, menuShortcuts);
    widget->setObjectName(QString::fromStdString(spec.name));
    widget->setGeometry(toPixels(spec.place));
    if (spec.foreColour) {
        setForeColour(*widget, *spec.foreColour);
    }
    return widget;
}

}  // namespace kestrelle::platform::qt
