// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "files/block.h"
#include "files/files.h"
#include "files/source_reader.h"

namespace kestrelle::engine {

// Splits a byte stream, fed block by block, into lines: a carriage return ends a line, a line
// feed right after it belongs to the terminator, any other line feed is part of the line, and a
// last line without terminator still counts. The handler receives
//   lineStart()                           before the first byte or terminator of each line,
//   content(std::span<const unsigned char>) for the line's bytes, in one or more pieces,
//   lineEnd()                             at its terminator or at the end of the file.
template <class Handler>
class LineSplitter {
public:
    explicit LineSplitter(Handler& handler) : handler_(handler) {}

    void feed(std::span<const unsigned char> block) {
        const unsigned char* next = block.data();
        const unsigned char* const end = next + block.size();
        if (lineFeedMayFollow_ && next != end) {
            if (*next == '\n') ++next;
            lineFeedMayFollow_ = false;
        }
        while (next != end) {
            if (atLineStart_) {
                handler_.lineStart();
                atLineStart_ = false;
            }
            const auto* cr = static_cast<const unsigned char*>(std::memchr(next, '\r', end - next));
            if (cr == nullptr) {
                handler_.content({next, end});
                return;
            }
            handler_.content({next, cr});
            handler_.lineEnd();
            atLineStart_ = true;
            next = cr + 1;
            if (next == end) {
                lineFeedMayFollow_ = true;
                return;
            }
            if (*next == '\n') ++next;
        }
    }

    // At the end of the file.
    void finish() {
        if (!atLineStart_) handler_.lineEnd();
        atLineStart_ = true;
    }

private:
    Handler& handler_;
    bool atLineStart_ = true;
    bool lineFeedMayFollow_ = false;
};

// Reads the whole file through the splitter, or only until the handler's done() turns true.
template <class Handler>
void splitLines(files::InputFile& file, const std::string& path, files::Block& block,
                Handler& handler) {
    files::SourceReader reader(file, path);
    LineSplitter splitter(handler);
    while (!handler.done()) {
        const auto bytes = reader.next(block);
        if (bytes.empty()) {
            splitter.finish();
            return;
        }
        splitter.feed(bytes);
    }
}

}  // namespace kestrelle::engine
