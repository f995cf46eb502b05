// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstring>
#include <span>

#include "engine/block_writer.h"
#include "engine/body_progress.h"
#include "engine/pair_table.h"
#include "engine/translation_tables.h"

namespace kestrelle::engine {

// Writes each line translated and ending in CR LF, showing its line number as it starts; a CR
// ends a line, and an LF right after it belongs to that end. The tables leave CR and LF as they
// are, so lines that end in CR LF already are translated as they stand, many lines at once: only
// a lone CR gains its LF, and a last line without an end gains CR LF.
class BodyTranslator {
public:
    BodyTranslator(BlockWriter& writer, const ByteTable& table, BodyProgress& progress)
        : writer_(writer), table_(table), progress_(progress) {}

    void feed(std::span<const unsigned char> bytes) {
        if (lineFeedMayFollow_ && !bytes.empty()) {
            // The CR that ended the last bytes gets its LF, from the source or not.
            writer_.put(kLineFeed);
            if (bytes.front() == '\n') bytes = bytes.subspan(1);
            lineFeedMayFollow_ = false;
        }
        const unsigned char* unwritten = bytes.data();
        const unsigned char* next = unwritten;
        const unsigned char* const end = next + bytes.size();
        while (next != end) {
            if (atLineStart_) {
                progress_.lineStarted();
                atLineStart_ = false;
            }
            const auto* cr = static_cast<const unsigned char*>(std::memchr(next, '\r', end - next));
            if (cr == nullptr) break;
            atLineStart_ = true;
            next = cr + 1;
            if (next == end) {
                lineFeedMayFollow_ = true;
            } else if (*next == '\n') {
                ++next;
            } else {
                writer_.putTranslated({unwritten, next}, table_);
                writer_.put(kLineFeed);
                unwritten = next;
            }
        }
        writer_.putTranslated({unwritten, end}, table_);
    }

    // At the end of the file.
    void finish() {
        if (lineFeedMayFollow_) writer_.put(kLineFeed);
        if (!atLineStart_) writer_.putLineEnd();
    }

private:
    static constexpr std::array<unsigned char, 1> kLineFeed{'\n'};

    BlockWriter& writer_;
    const PairTable table_;
    BodyProgress& progress_;
    bool atLineStart_ = true;
    bool lineFeedMayFollow_ = false;  // the last byte fed was a CR
};

}  // namespace kestrelle::engine
