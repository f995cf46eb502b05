// SPDX-License-Identifier: MIT
#include "platform/qt/program_wait_window.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <vector>

#include "platform/qt/fonts.h"

namespace kestrelle::platform::qt {

namespace {

// Waits in a local event loop until a watched descriptor brings progress, the time limit runs out
// or the user cancels. The wait has two phases on the same loop: first without the window and with
// user input held back, then, if nothing has ended it, with the modal window up. Notifiers, time
// limit and window report through one closure, which records the outcome and quits the loop.
constexpr double kFontPoints = 8.25;

void buildWaitWindow(QDialog& window, const ProgramWait& wait) {
    window.setObjectName(QStringLiteral("ProgramWaitWindow"));
    window.setWindowTitle(QString::fromStdString(wait.caption));
    window.setWindowModality(Qt::ApplicationModal);
    window.setFont(msSansSerif(kFontPoints));
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(QString::fromStdString(wait.text), &window);
    text->setObjectName(QStringLiteral("lblProgramWait"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &window);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancelWait"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace

ProgramWaitEnd runProgramWait(QWidget* parent, const ProgramWait& wait,
                              const std::function<bool()>& progressed) {
    QDialog window(parent);
    buildWaitWindow(window, wait);
    QEventLoop loop;
    std::optional<ProgramWaitEnd> end;
    std::exception_ptr failure;
    // The first outcome stands: a time limit that fires after Progressed was recorded changes
    // nothing.
    const auto finish = [&](ProgramWaitEnd how) {
        if (end) return;
        end = how;
        loop.quit();
    };
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    for (const WatchedDescriptor& descriptor : wait.descriptors) {
        auto notifier = std::make_unique<QSocketNotifier>(
            descriptor.fd, descriptor.forWriting ? QSocketNotifier::Write : QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, [&] {
            if (end) return;
            // No exception may cross Qt's event loop: it is thrown again once the loop is left.
            try {
                // False leaves the loop running, and the notifier asks again when its descriptor
                // is next ready.
                if (progressed()) finish(ProgramWaitEnd::Progressed);
            } catch (...) {
                failure = std::current_exception();
                finish(ProgramWaitEnd::Progressed);
            }
        });
        notifiers.push_back(std::move(notifier));
    }
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { finish(ProgramWaitEnd::TimeUp); });
    // Runs from here through both phases: with a limit of 300 ms, showAfter of 500 ms and no
    // progress, the wait ends as TimeUp and the window never shows.
    limit.start(wait.timeLimit);
    QObject::connect(&window, &QDialog::rejected, &loop,
                     [&] { finish(ProgramWaitEnd::Cancelled); });
    if (wait.showAfter.count() > 0) {
        QTimer showing;
        showing.setSingleShot(true);
        QObject::connect(&showing, &QTimer::timeout, &loop, &QEventLoop::quit);
        showing.start(wait.showAfter);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Still empty when the showing timer quit the loop, or when showAfter was zero and the first
    // phase was skipped.
    if (!end) {
        window.show();
        loop.exec();
    }
    notifiers.clear();
    // Progressed was recorded only to leave the loop; the exception takes its place.
    if (failure) std::rethrow_exception(failure);
    return *end;
}

}  // namespace kestrelle::platform::qt
