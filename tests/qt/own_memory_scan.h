// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kestrelle::qt_testing {

// The scan's patterns are kept with every bit inverted, so that neither the test's own bytes
// nor the scan's are a copy of what it looks for.
constexpr unsigned char kHidingMask = 0xff;

struct MemoryHit {
    std::uintptr_t address;
    std::string mapping;  // the line of /proc/self/maps it lies in
};

// Every place in the process's readable memory where the bytes that `hidden` stands for (each
// inverted) occur. Reads through /proc/self/mem, so that unreadable pages are passed over.
std::vector<MemoryHit> findInOwnMemory(std::span<const unsigned char> hidden);

}  // namespace kestrelle::qt_testing
