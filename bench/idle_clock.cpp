// SPDX-License-Identifier: MIT
#include "idle_clock.h"

#include <QApplication>
#include <QTimer>
#include <optional>

#include "support/quiet_span.h"

namespace kestrelle::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Together these allow 25 ms of processor time in 500 ms, 5 % of one core.
constexpr double kQuietSpanMs = 500;
constexpr double kQuietCpuMs = 25;
constexpr int kSampleMs = 5;  // fine enough for a text shown in a few tens of milliseconds

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// Each tick hands the time since `start` to the quiet span, until one is found. The wait that
// proves the quiet is not counted: quiet from 120 ms on is known at about 620 ms, and 120 is
// returned.
double millisecondsToIdle(Clock::time_point start) {
    test_support::QuietSpan quiet(kQuietSpanMs, kQuietCpuMs);
    double idleAt = 0;
    QTimer sampler;
    sampler.setInterval(kSampleMs);
    sampler.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (const std::optional<double> quietSince = quiet.sample(millisecondsSince(start))) {
            idleAt = *quietSince;
            // Ends the exec() below, which otherwise keeps running.
            QApplication::quit();
        }
    });
    sampler.start();
    QApplication::exec();
    return idleAt;
}

}  // namespace kestrelle::bench
