// SPDX-License-Identifier: MIT
#include "modal_answer.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace kestrelle::qt_testing {

namespace {

// Lets a test answer a modal window even though the call that opens it does not return until the
// window closes. answerNextModal sets a timer beforehand, the window's own event loop fires it,
// and pollForModal sets it again until a new modal window is active, then hands that window to the
// answer. chooseFile and printToFile are meant to run as such answers, and they close the dialog
// so that the blocked call can return. The last two functions run pending events when no window is
// being answered.
constexpr int kPollMs = 5;
constexpr int kPatienceMs = 10000;

void pollForModal(std::function<void(QWidget&)> answer, QPointer<QWidget> before,
                  QDeadlineTimer deadline) {
    QWidget* modal = QApplication::activeModalWidget();
    // A window that was open when the answer was asked for is passed over, so a message box on top
    // of a dialog gets the answer, not the dialog. The QPointer turns null if that window is
    // destroyed, so it cannot match a new one at the same address.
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
    // QFileDialog makes accept protected and QDialog makes it public. The call is virtual, so the
    // file dialog's own accept still runs.
    static_cast<QDialog&>(fileDialog).accept();
}

bool printToFile(QWidget& printDialog, const QString& path) {
    auto& dialog = static_cast<QDialog&>(printDialog);
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (printers != nullptr && fileName != nullptr) {
        for (int entry = 0; entry < printers->count(); ++entry) {
            // The separator before the file entry is an entry too, one that cannot be chosen.
            if (!printers->model()
                     ->flags(printers->model()->index(entry, 0))
                     .testFlag(Qt::ItemIsEnabled)) {
                continue;
            }
            printers->setCurrentIndex(entry);
            // Selecting the entry updates the file name box at once, so its state can be read
            // without running events.
            if (fileName->isEnabled()) {
                fileName->setText(path);
                dialog.accept();
                return true;
            }
        }
    }
    dialog.reject();
    return false;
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
