// SPDX-License-Identifier: MIT
#include "text/decoded_document.h"

#include <utility>

#include "text/binary_bytes.h"
#include "text/text_decoding.h"

namespace kestrelle::text {

// Builds a document from a file's bytes or from text already in UTF-8, and passes rich text on to
// the RTF reader. Bytes take one shared path: RTF is stored as it came, anything else is decoded
// and its encoding and line ends are noted in the form. Secret and ordinary texts differ here just
// in the string type they are held in.
DecodedDocument::DecodedDocument(bool richText, Text text, TextForm form)
    : richText_(richText), text_(std::move(text)), form_(std::move(form)) {}

template <typename Bytes>
DecodedDocument DecodedDocument::decoded(Bytes bytes) {
    if (text::isRichText(bytes)) return DecodedDocument(true, std::move(bytes), {});
    DecodedTextIn<Bytes> decoded = decodeText(std::move(bytes));
    TextForm form{.encoding = std::move(decoded.encoding),
                  .byteOrderMark = decoded.byteOrderMark,
                  .lineEnd = lineEndOf(decoded.utf8),
                  .invalidBytesKept = decoded.invalidBytesKept};
    // One recorded line end cannot describe a mixture, so the text itself carries the carriage
    // returns. This must follow lineEndOf, which judges the text as decoded.
    if (form.lineEnd == LineEnd::Mixed) decoded.utf8 = withKeptCarriageReturns<Bytes>(decoded.utf8);
    return DecodedDocument(false, std::move(decoded.utf8), std::move(form));
}

DecodedDocument DecodedDocument::fromBytes(std::string bytes) {
    return decoded(std::move(bytes));
}

DecodedDocument DecodedDocument::fromSecretBytes(services::SecretText bytes) {
    return decoded(std::move(bytes));
}

DecodedDocument DecodedDocument::fromBytesKeptEveryOne(std::string_view bytes) {
    return DecodedDocument(false, decodeKeepingEveryByte(bytes),
                           {.lineEnd = LineEnd::Mixed, .invalidBytesKept = true});
}

DecodedDocument DecodedDocument::fromText(std::string utf8, TextForm form) {
    return DecodedDocument(false, std::move(utf8), std::move(form));
}

DecodedDocument DecodedDocument::fromSecretText(services::SecretText utf8, TextForm form) {
    return DecodedDocument(false, std::move(utf8), std::move(form));
}

// For plain text the sink is never called.
void DecodedDocument::readParagraphs(const ParagraphSink& sink) const {
    if (richText_) readRtf(plainText(), sink);
}

}  // namespace kestrelle::text
