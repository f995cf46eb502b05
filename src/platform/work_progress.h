// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace kestrelle::platform {

// How far a work that runs away from the interface thread has come, told from the work's own
// thread as often as it likes: the platform shows only what changes what the user sees.
class WorkProgress {
public:
    virtual void advance(std::uint64_t done, std::uint64_t total) = 0;

protected:
    ~WorkProgress() = default;
};

}  // namespace kestrelle::platform
