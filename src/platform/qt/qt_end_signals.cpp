// SPDX-License-Identifier: MIT
#include "platform/qt/qt_end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

#include "platform/platform_error.h"

namespace kestrelle::platform::qt {

namespace {

struct Caught {
    int number;
    EndSignal signal;
};
constexpr std::array<Caught, 3> kCaught{{
    {SIGTERM, EndSignal::Terminate},
    {SIGHUP, EndSignal::HangUp},
    {SIGINT, EndSignal::Interrupt},
}};

// Read by the signal handler: the pipe's end it writes to, set before the handlers go in.
volatile sig_atomic_t pipeInput = -1;

extern "C" void caught(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    // A full pipe already holds a signal still to be taken: losing this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeInput, &byte, 1);
    errno = saved;
}

// What lives while any watch does: the pipe, its notifier and the dispositions to restore.
struct Catching {
    std::array<int, 2> pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, kCaught.size()> previous{};
    std::vector<QtEndSignals*> watches;
};
Catching* catching = nullptr;  // on the interface thread only

void takeFromPipe() {
    unsigned char byte = 0;
    while (::read(catching->pipe[0], &byte, 1) == 1) {
        const auto found = std::find_if(kCaught.begin(), kCaught.end(),
                                        [byte](const Caught& c) { return c.number == byte; });
        if (found != kCaught.end()) QtEndSignals::deliver(found->signal);
        if (catching == nullptr) return;  // a handler ended the last watch
    }
}

void startCatching() {
    auto made = std::make_unique<Catching>();
    if (::pipe2(made->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw PlatformError(Failure::General, "cannot watch the end signals");
    }
    pipeInput = made->pipe[1];
    made->notifier = std::make_unique<QSocketNotifier>(made->pipe[0], QSocketNotifier::Read);
    QObject::connect(made->notifier.get(), &QSocketNotifier::activated, [] { takeFromPipe(); });
    struct sigaction action {};
    action.sa_handler = caught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        ::sigaction(kCaught[i].number, &action, &made->previous[i]);
    }
    catching = made.release();
}

void stopCatching() {
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        ::sigaction(kCaught[i].number, &catching->previous[i], nullptr);
    }
    pipeInput = -1;
    catching->notifier.reset();
    ::close(catching->pipe[0]);
    ::close(catching->pipe[1]);
    delete std::exchange(catching, nullptr);
}

}  // namespace

QtEndSignals::QtEndSignals(std::function<void(EndSignal)> raised) : raised_(std::move(raised)) {
    if (catching == nullptr) startCatching();
    catching->watches.push_back(this);
}

QtEndSignals::~QtEndSignals() {
    std::erase(catching->watches, this);
    if (catching->watches.empty()) stopCatching();
}

// A handler may end watches, this one included: each is looked for again before it is told.
void QtEndSignals::deliver(EndSignal signal) {
    const std::vector<QtEndSignals*> watches = catching->watches;
    for (QtEndSignals* watch : watches) {
        if (catching == nullptr) return;
        if (std::find(catching->watches.begin(), catching->watches.end(), watch) ==
            catching->watches.end()) {
            continue;
        }
        const auto raised = watch->raised_;
        raised(signal);
    }
}

}  // namespace kestrelle::platform::qt
