// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kestrelle::platform {

// A descriptor of another program's pipe that a wait watches: readable, or writable.
struct WatchedDescriptor {
    int fd = -1;
    bool forWriting = false;
};

// What the interface waits for from another program running beside it (a hardware key's
// plugin), and the small modal window it shows meanwhile.
struct ProgramWait {
    std::string caption;  // the window's title: the program's name
    std::string text;     // what the window says: "Touch your YubiKey"
    // The window comes only once the wait has lasted this long (none for a message the user
    // must see); until then the program's windows take no input, and still paint.
    std::chrono::milliseconds showAfter{};
    std::vector<WatchedDescriptor> descriptors;
    std::chrono::milliseconds timeLimit{};
};

enum class ProgramWaitEnd {
    Progressed,  // what was awaited came
    TimeUp,
    Cancelled,  // the window's Cancel
};

}  // namespace kestrelle::platform
