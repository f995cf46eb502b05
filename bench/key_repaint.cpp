// SPDX-License-Identifier: MIT
// Types keys into a window through the X server, as a user's keyboard would, and times each
// key from the moment the server has it to the first repaint of the window that follows.
//   key_repaint WINDOW KEYS RATE      (window id, decimal or 0x hex; keys per second)
// Prints one line per key: its time from the start in ms and the ms to its repaint ("lost"
// when nothing was repainted before the next key was due and a second more), then a summary
// line: "keys N median M longest L over16 A over50 B lost C".
// Written with Xlib, since xdotool gives no time of a repaint: XTEST sends the key
// (xdotool's own way), DAMAGE tells of every drawing into the window.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 16;
constexpr double kLongMs = 50;
constexpr int kLateMs = 1000;  // a repaint later than this after the next key is due: lost

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Waits for the window's next drawing, for at most `limitMs`; true when there was one.
bool waitForDamage(Display* display, int damageEvent, double limitMs) {
    const Clock::time_point start = Clock::now();
    while (true) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                return true;
            }
        }
        const double left = limitMs - msSince(start);
        if (left <= 0) {
            return false;
        }
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, static_cast<int>(left) + 1);
    }
}

// Forgets the drawing so far: the next event is a new one.
void settle(Display* display, Damage damage) {
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: key_repaint WINDOW KEYS RATE\n");
        return 64;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int keys = std::atoi(argv[2]);
    const double rate = std::atof(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || keys <= 0 || rate <= 0) {
        std::fprintf(stderr, "key_repaint: no display, or no keys to send\n");
        return 64;
    }
    int damageEvent = 0;
    int damageError = 0;
    int xtest[4];
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        std::fprintf(stderr, "key_repaint: the X server has no DAMAGE or no XTEST\n");
        return 64;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // Letters that every editor takes as typing, never as a command.
    const KeyCode letter = XKeysymToKeycode(display, XK_x);
    const double periodMs = 1000 / rate;
    std::vector<double> delays;
    int lost = 0;
    const Clock::time_point start = Clock::now();
    for (int key = 0; key < keys; ++key) {
        const double due = key * periodMs;
        const double wait = due - msSince(start);
        if (wait > 0) {
            waitForDamage(display, damageEvent, wait);  // drawing meanwhile: the caret's
        }
        settle(display, damage);
        const Clock::time_point sent = Clock::now();
        XTestFakeKeyEvent(display, letter, True, CurrentTime);
        XTestFakeKeyEvent(display, letter, False, CurrentTime);
        XSync(display, False);  // the server has the key
        const bool seen = waitForDamage(display, damageEvent, periodMs + kLateMs);
        const double delay = msSince(sent);
        if (seen) {
            delays.push_back(delay);
            std::printf("%.0f %.2f\n", due, delay);
        } else {
            ++lost;
            std::printf("%.0f lost\n", due);
        }
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    std::vector<double> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    const double longest = sorted.empty() ? 0 : sorted.back();
    const auto over = [&sorted](double ms) {
        return std::count_if(sorted.begin(), sorted.end(), [ms](double d) { return d > ms; });
    };
    std::printf("keys %d median %.2f longest %.2f over16 %ld over50 %ld lost %d\n", keys, median,
                longest, static_cast<long>(over(kFrameMs)), static_cast<long>(over(kLongMs)), lost);
    return 0;
}
