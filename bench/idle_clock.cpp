// SPDX-License-Identifier: MIT
#include "idle_clock.h"

#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <deque>
#include <utility>

namespace kestrelle::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kQuietSpanMs = 500;
constexpr double kQuietCpuMs = 25;
constexpr int kSampleMs = 5;  // fine enough for a text shown in a few tens of milliseconds

double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1000 + static_cast<double>(time.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

double millisecondsToIdle(Clock::time_point start) {
    std::deque<std::pair<double, double>> samples;  // (wall, processor) milliseconds
    double idleAt = 0;
    QTimer sampler;
    sampler.setInterval(kSampleMs);
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const double now = millisecondsSince(start);
        samples.emplace_back(now, cpuMilliseconds());
        while (samples.size() > 1 && now - samples[1].first >= kQuietSpanMs) samples.pop_front();
        if (now - samples.front().first >= kQuietSpanMs &&
            samples.back().second - samples.front().second <= kQuietCpuMs) {
            idleAt = samples.front().first;
            QApplication::quit();
        }
    });
    sampler.start();
    QApplication::exec();
    return idleAt;
}

}  // namespace kestrelle::bench
