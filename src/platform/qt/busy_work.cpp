// SPDX-License-Identifier: MIT
#include "platform/qt/busy_work.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <exception>
#include <optional>
#include <thread>

namespace kestrelle::platform::qt {

namespace {

// The bar's steps: finer than any bar is wide.
constexpr int kProgressSteps = 1000;
// How often the interface thread looks at how far the work is.
constexpr int kProgressLookMs = 50;

// The pointer is an hourglass for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Kept by the work's thread, read by the interface thread's timer.
class SharedProgress final : public WorkProgress {
public:
    void advance(std::uint64_t done, std::uint64_t total) override {
        steps_.store(total == 0 ? kProgressSteps : static_cast<int>(done * kProgressSteps / total),
                     std::memory_order_relaxed);
    }
    int steps() const { return steps_.load(std::memory_order_relaxed); }

private:
    std::atomic<int> steps_ = 0;
};

enum class Showing { AtOnce, WithProgressLater };

// With a `cancelled` flag, the window has a Cancel button that sets it.
void runShowingBusy(QWidget* parent, const std::string& text, Showing showing,
                    const std::function<void(WorkProgress&)>& work,
                    std::atomic<bool>* cancelled = nullptr) {
    const bool later = showing == Showing::WithProgressLater;
    QProgressDialog busy(QString::fromStdString(text), QString(), 0, later ? kProgressSteps : 0,
                         parent);
    busy.setObjectName(QStringLiteral("busyWork"));
    busy.setWindowModality(Qt::ApplicationModal);
    if (cancelled != nullptr) {
        busy.setCancelButtonText(QStringLiteral("Cancel"));
        QObject::connect(&busy, &QProgressDialog::canceled,
                         [cancelled] { cancelled->store(true, std::memory_order_relaxed); });
    } else {
        busy.setCancelButton(nullptr);
    }
    // The bar stays full until the work is done and the window goes with this function.
    busy.setAutoReset(false);
    busy.setAutoClose(false);
    busy.setMinimumDuration(later ? kProgressShownAfterMs : 0);
    std::optional<WaitCursor> waiting;
    // A work that ended while a later one ran in a loop of its own shows nothing meanwhile.
    bool ended = false;
    const auto show = [&busy, &waiting, &ended] {
        if (ended) return;
        if (!waiting) waiting.emplace();
        busy.show();
    };
    SharedProgress progress;
    QTimer look;
    if (later) {
        // The window is not shown before its time, whatever the value.
        QObject::connect(&look, &QTimer::timeout, [&busy, &progress] {
            if (busy.isVisible() && busy.value() != progress.steps())
                busy.setValue(progress.steps());
        });
        look.start(kProgressLookMs);
        QTimer::singleShot(kProgressShownAfterMs, &busy, show);
    } else {
        show();
    }

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: delivered once the loop runs, even if the work ends before it starts.
        QMetaObject::invokeMethod(
            &busy,
            [&] {
                ended = true;
                busy.reset();  // its own timer shows it no more
                busy.hide();
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void runBusyWork(QWidget* parent, const std::string& text, const std::function<void()>& work) {
    runShowingBusy(parent, text, Showing::AtOnce, [&work](WorkProgress&) { work(); });
}

void runBusyWorkWithProgress(QWidget* parent, const std::string& text,
                             const std::function<void(WorkProgress&)>& work) {
    runShowingBusy(parent, text, Showing::WithProgressLater, work);
}

bool runCancellableWorkWithProgress(
    QWidget* parent, const std::string& text,
    const std::function<void(WorkProgress&, const std::atomic<bool>& cancelled)>& work) {
    std::atomic<bool> cancelled = false;
    runShowingBusy(
        parent, text, Showing::WithProgressLater,
        [&](WorkProgress& progress) { work(progress, cancelled); }, &cancelled);
    return !cancelled.load(std::memory_order_relaxed);
}

}  // namespace kestrelle::platform::qt
