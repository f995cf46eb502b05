// SPDX-License-Identifier: MIT
#include "files/unfinished_outputs.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace kestrelle::files {
namespace {

// Keeps the paths of temporary outputs in eight static places, each going from Free through
// Filling to Named and back. The constructor claims a place and copies the path in, the destructor
// frees it, and removeUnfinishedOutputs() unlinks the Named ones. Filling keeps a half-copied path
// from being unlinked.
enum Use : int { Free, Filling, Named };

struct Place {
    std::atomic<int> use{Free};
    std::array<char, PATH_MAX> path{};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");

constexpr int kPlaces = 8;
std::array<Place, kPlaces> places;

}  // namespace

UnfinishedOutput::UnfinishedOutput(const std::string& path) noexcept : place_(-1) {
    // The ending NUL must fit too; a longer path leaves place_ at -1.
    if (path.size() >= PATH_MAX) return;
    for (int i = 0; i < kPlaces; ++i) {
        int expected = Free;
        if (places[i].use.compare_exchange_strong(expected, Filling, std::memory_order_acquire)) {
            std::memcpy(places[i].path.data(), path.c_str(), path.size() + 1);
            // Release order after the copy: whoever loads Named with acquire sees the whole path.
            places[i].use.store(Named, std::memory_order_release);
            place_ = i;
            return;
        }
    }
}

UnfinishedOutput::~UnfinishedOutput() {
    if (place_ >= 0) places[place_].use.store(Free, std::memory_order_release);
}

void removeUnfinishedOutputs() noexcept {
    for (const Place& place : places)
        if (place.use.load(std::memory_order_acquire) == Named) ::unlink(place.path.data());
}

}  // namespace kestrelle::files
