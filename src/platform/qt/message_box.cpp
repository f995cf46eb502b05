// SPDX-License-Identifier: MIT
#include "platform/qt/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <QStyle>

#include "platform/message_box.h"

namespace kestrelle::platform::qt {

namespace {

constexpr int kButtonsMask = 0x0F;
constexpr int kIconMask = 0xF0;
constexpr int kYesNoButtons = kQuestionYesNo & kButtonsMask;
constexpr int kQuestionIcon = kQuestionYesNo & kIconMask;

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon iconOf(int style) {
    switch (style & kIconMask) {
        case kCritical:
            return QMessageBox::Critical;
        case kQuestionIcon:
            return QMessageBox::Question;
        case kExclamation:
            return QMessageBox::Warning;
        case kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// The window manager draws the title, usually in a bold face, beside the window's icon and
// its minimise, maximise and close buttons, each about as wide as the bar is high.
constexpr int kTitleBarButtons = 4;

int titleBarWidth(const QWidget& box) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int buttonWidth = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    return QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) +
           kTitleBarButtons * buttonWidth;
}

// QMessageBox sizes itself from its layout's minimum and ignores resizing, so a spacer across
// the layout is what makes it wide enough for its whole title.
void fitTitle(QMessageBox& box) {
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (layout == nullptr) {
        return;
    }
    layout->addItem(new QSpacerItem(titleBarWidth(box), 0, QSizePolicy::Minimum),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

}  // namespace

int runMessageBox(QWidget* parent, std::string_view text, int style, std::string_view title) {
    const bool yesNo = (style & kButtonsMask) == kYesNoButtons;
    QMessageBox box(iconOf(style), fromUtf8(title), fromUtf8(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    fitTitle(box);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return kAnswerYes;
        case QMessageBox::No:
            return kAnswerNo;
        default:
            return yesNo ? kAnswerNo : kAnswerOk;
    }
}

}  // namespace kestrelle::platform::qt
