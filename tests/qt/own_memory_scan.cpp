// SPDX-License-Identifier: MIT
#include "own_memory_scan.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kestrelle::qt_testing {

namespace {

// The step from one read to the next. Each read also takes in the pattern's length less one byte
// beyond it, so a match lying across two chunks is still seen whole.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string line;
};

// Taken whole before the scan, which itself maps and allocates.
std::vector<Mapping> readableMappings() {
    // Each line of the maps file begins "start-end permissions", as in "7f00a000-7f00c000 r--p":
    // the addresses are hexadecimal without a prefix, hence base 16, and the end is the first
    // address past the mapping.
    std::vector<Mapping> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        fields >> range >> permissions;
        if (permissions.empty() || permissions[0] != 'r') continue;
        const std::size_t dash = range.find('-');
        mappings.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                            std::stoull(range.substr(dash + 1), nullptr, 16), line});
    }
    return mappings;
}

// Inverts one byte at a time while comparing, so the plain pattern is never put together in
// memory: a 0x4b sought is kept as 0xb4. The caller must leave at least hidden.size() readable
// bytes from `at`.
bool matchesAt(const unsigned char* at, std::span<const unsigned char> hidden) {
    for (std::size_t place = 0; place < hidden.size(); ++place) {
        if (at[place] != (hidden[place] ^ kHidingMask)) return false;
    }
    return true;
}

// A buffer of its own mapping, left out of the scan: it holds what was last read.
class ScanBuffer {
public:
    explicit ScanBuffer(std::size_t bytes)
        : bytes_(bytes),
          data_(static_cast<unsigned char*>(
              mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
    ~ScanBuffer() { munmap(data_, bytes_); }
    ScanBuffer(const ScanBuffer&) = delete;
    ScanBuffer& operator=(const ScanBuffer&) = delete;

    unsigned char* data() const { return data_; }
    bool holds(const Mapping& mapping) const {
        const auto start = reinterpret_cast<std::uintptr_t>(data_);
        // Both ranges exclude their end, so a mapping that merely touches the buffer does not
        // count as holding it.
        return mapping.start < start + bytes_ && start < mapping.end;
    }

private:
    std::size_t bytes_;
    unsigned char* data_;
};

}  // namespace

// `hidden` must hold at least one byte, as its size less one is the overlap and its first byte is
// what memchr looks for.
std::vector<MemoryHit> findInOwnMemory(std::span<const unsigned char> hidden) {
    std::vector<MemoryHit> hits;
    const std::vector<Mapping> mappings = readableMappings();
    const std::size_t overlap = hidden.size() - 1;
    const ScanBuffer buffer(kChunkBytes + overlap);
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) return hits;
    const unsigned char first = hidden[0] ^ kHidingMask;
    for (const Mapping& mapping : mappings) {
        // The list is older than the buffer, so this is true when the buffer was placed in a range
        // that was listed then and has been freed since.
        if (buffer.holds(mapping)) continue;
        for (std::uintptr_t from = mapping.start; from < mapping.end; from += kChunkBytes) {
            const std::size_t wanted =
                std::min<std::uintptr_t>(kChunkBytes + overlap, mapping.end - from);
            const ssize_t got = pread(memory, buffer.data(), wanted, static_cast<off_t>(from));
            if (got <= 0) break;  // a page that cannot be read, such as [vvar]
            const auto length = static_cast<std::size_t>(got);
            // Fewer bytes than the pattern has cannot hold a match.
            if (length < hidden.size()) break;
            // A match that starts in the overlap is the next chunk's.
            const unsigned char* const starts =
                buffer.data() + std::min(length - overlap, kChunkBytes);
            // memchr jumps to the next byte equal to the pattern's first. The loop then moves on
            // by one byte, not by the pattern's length, so matches that overlap are found too.
            for (const unsigned char* at = buffer.data(); at < starts; ++at) {
                at = static_cast<const unsigned char*>(
                    std::memchr(at, first, static_cast<std::size_t>(starts - at)));
                if (at == nullptr) break;
                if (matchesAt(at, hidden)) {
                    hits.push_back(
                        {from + static_cast<std::uintptr_t>(at - buffer.data()), mapping.line});
                }
            }
        }
    }
    close(memory);
    return hits;
}

}  // namespace kestrelle::qt_testing
