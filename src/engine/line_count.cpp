// SPDX-License-Identifier: MIT
#include "engine/line_count.h"

#include <algorithm>
#include <array>

#include "engine/line_ends.h"
#include "engine/unprotectable_bytes.h"
#include "files/source_reader.h"

namespace kestrelle::engine {
namespace {

// Fails on the refused byte that `rest` begins with; reads on when its character goes on in the
// next block.
[[noreturn]] void refuse(files::InputFile& file, std::span<const unsigned char> rest,
                         const std::string& path, std::int64_t line) {
    std::array<unsigned char, kLongestUtf8Sequence> fromByte{};
    std::size_t held = std::min(rest.size(), fromByte.size());
    std::copy_n(rest.begin(), held, fromByte.begin());
    // A character cut off by the end of the block goes on in the file, so its missing bytes are
    // read directly. A read may give fewer bytes than asked for, hence the loop; the file may also
    // end inside the character.
    while (held < fromByte.size()) {
        const std::size_t count = file.read(std::span(fromByte).subspan(held));
        if (count == 0) break;
        held += count;
    }
    throw files::FileError(unprotectableByteReason(path, std::span(fromByte).first(held), line));
}

enum class Check { Nothing, Text };

Counted count(files::InputFile& file, files::Block& block, std::stop_token stop,
              const std::string& path, Check check) {
    files::SourceReader reader(file, path);
    LineEndCounter counter;
    for (auto bytes = reader.next(block); !bytes.empty(); bytes = reader.next(block)) {
        // Looked at once per block, so a stop takes effect after the block in hand at the latest.
        if (stop.stop_requested()) return {};
        if (check == Check::Text) {
            // An index equal to the block's size means that nothing in it is refused.
            const std::size_t refused = findUnprotectable(bytes);
            if (refused != bytes.size()) {
                counter.feed(bytes.first(refused));
                refuse(file, bytes.subspan(refused), path, counter.ended() + 1);
            }
        }
        counter.feed(bytes);
    }
    return {counter.lines(), reader.length()};
}

}  // namespace

Counted countLines(files::InputFile& file, files::Block& block, std::stop_token stop,
                   const std::string& path) {
    return count(file, block, stop, path, Check::Nothing);
}

Counted countTextLines(files::InputFile& file, files::Block& block, std::stop_token stop,
                       const std::string& path) {
    return count(file, block, stop, path, Check::Text);
}

}  // namespace kestrelle::engine
