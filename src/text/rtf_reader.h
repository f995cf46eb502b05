// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <stdexcept>
#include <string_view>

#include "text/document.h"

namespace kestrelle::text {

// Receives each paragraph as soon as it has been read; what it leaves in the paragraph is
// dropped after the call.
using ParagraphSink = std::function<void(Paragraph&)>;

// The one failure of reading as a whole: the document needs more memory than there is. Its
// message says so, for the person who opened the document.
class RtfReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads RTF into the neutral model, handing the paragraphs over one by one, so that a reader of
// a large document never holds all of it. Any bytes are accepted: broken or truncated input
// gives what could be read, and time and memory stay linear in the input's size (names and
// tables are bounded, and runs share their formats). Nothing that the document names (files,
// links, objects) is opened. Only the first top-level group is read.
// Running out of memory, in the reader or in the sink, throws RtfReadError and nothing else;
// any other exception of the sink's passes through as it is.
void readRtf(std::string_view rtf, const ParagraphSink& sink);
// The whole document at once.
Document readRtf(std::string_view rtf);

}  // namespace kestrelle::text
