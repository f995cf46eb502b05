#include "platform/qt/message_box.h"

#include <QMessageBox>
#include <QString>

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

}  // namespace

int runMessageBox(QWidget* parent, std::string_view text, int style, std::string_view title) {
    const bool yesNo = (style & kButtonsMask) == kYesNoButtons;
    QMessageBox box(iconOf(style), fromUtf8(title), fromUtf8(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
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
