// SPDX-License-Identifier: MIT
#include "text/decoded_document.h"

#include <utility>

#include "text/text_decoding.h"

namespace kestrelle::text {

DecodedDocument::DecodedDocument(bool richText, std::string text, std::string encoding)
    : richText_(richText), text_(std::move(text)), encoding_(std::move(encoding)) {}

DecodedDocument DecodedDocument::fromBytes(std::string bytes) {
    if (text::isRichText(bytes)) return DecodedDocument(true, std::move(bytes), {});
    DecodedText decoded = decodeText(std::move(bytes));
    return DecodedDocument(false, std::move(decoded.utf8), std::move(decoded.encoding));
}

void DecodedDocument::readParagraphs(const ParagraphSink& sink) const {
    if (richText_) readRtf(text_, sink);
}

}  // namespace kestrelle::text
