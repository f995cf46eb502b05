// SPDX-License-Identifier: MIT
#include "modal_answer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace kestrelle::qt_testing {

namespace {

constexpr int kPollMs = 5;
constexpr int kPatienceMs = 10000;

void pollForModal(std::function<void(QWidget&)> answer, QPointer<QWidget> before,
                  QDeadlineTimer deadline) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != before) {
        answer(*modal);
        return;
    }
    if (!deadline.hasExpired()) {
        QTimer::singleShot(kPollMs, [answer = std::move(answer), before, deadline]() mutable {
            pollForModal(std::move(answer), before, deadline);
        });
    }
}

}  // namespace

void answerNextModal(std::function<void(QWidget& modal)> answer) {
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QTimer::singleShot(kPollMs, [answer = std::move(answer), before]() mutable {
        pollForModal(std::move(answer), before, QDeadlineTimer(kPatienceMs));
    });
}

void chooseFile(QWidget& fileDialog, const QString& path) {
    fileDialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    static_cast<QDialog&>(fileDialog).accept();
}

bool runEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kPatienceMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(kPollMs);
    }
    return true;
}

void deletePendingWidgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kestrelle::qt_testing
