// SPDX-License-Identifier: MIT
#include <poll.h>

#include <cerrno>
#include <system_error>

#include "plugins/plugin_user.h"

namespace kestrelle::plugins {

// Polls the awaited descriptors against one deadline set at the start, so neither interruptions
// nor wake-ups after which `progressed` returns false lengthen the wait.
WaitEnd waitByPolling(const Awaited& awaited, const std::function<bool()>& progressed) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + awaited.timeLimit;
    std::vector<pollfd> watched;
    for (const WatchedDescriptor& descriptor : awaited.descriptors)
        watched.push_back(
            {descriptor.fd, descriptor.forWriting ? short{POLLOUT} : short{POLLIN}, 0});
    for (;;) {
        // Rounded up, so that 0.3 ms left still waits 1 ms instead of counting as time up.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return WaitEnd::TimeUp;
        const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) throw std::system_error(errno, std::generic_category(), "poll");
        if (ready > 0 && progressed()) return WaitEnd::Progressed;
    }
}

}  // namespace kestrelle::plugins
