// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "services/secret_text.h"
#include "text/rtf_reader.h"
#include "text/text_form.h"

namespace kestrelle::text {

// A document as it was read from a file's bytes, ready to be shown: plain text decoded to
// UTF-8, or rich text handed over paragraph by paragraph. The one place that tells the two
// kinds apart and picks the encoding, so that every control shows a file alike.
class DecodedDocument {
public:
    // Rich text when the bytes begin as RTF does; otherwise plain text in whatever common
    // encoding they are in.
    static DecodedDocument fromBytes(std::string bytes);
    // The same for a decrypted file's bytes: the text stays in memory that is wiped when it goes.
    static DecodedDocument fromSecretBytes(services::SecretText bytes);
    // Plain text of a file that is not text, every byte of it kept (decodeKeepingEveryByte).
    static DecodedDocument fromBytesKeptEveryOne(std::string_view bytes);
    // Plain text already in UTF-8, as a control gave it, whatever it begins with; its form is
    // the one given.
    static DecodedDocument fromText(std::string utf8, TextForm form);
    static DecodedDocument fromSecretText(services::SecretText utf8, TextForm form);

    bool isRichText() const { return richText_; }
    // Plain text: the text in UTF-8, its line ends as the file had them.
    std::string_view plainText() const {
        return std::visit([](const auto& text) { return std::string_view(text); }, text_);
    }
    // Plain text: the encoding it was read in.
    const std::string& encoding() const { return form_.encoding; }
    // Plain text: the form of the file, for writing the text back as it came. Rich text: a new
    // document's form, as it is saved as plain text.
    const TextForm& form() const { return form_; }
    // Rich text: reads the document and hands each paragraph to the sink in turn, so that the
    // whole model is never held at once. Throws RtfReadError when it needs more memory than
    // there is.
    void readParagraphs(const ParagraphSink& sink) const;

private:
    using Text = std::variant<std::string, services::SecretText>;
    DecodedDocument(bool richText, Text text, TextForm form);
    template <typename Bytes>
    static DecodedDocument decoded(Bytes bytes);

    bool richText_;
    Text text_;  // the UTF-8 text, or the RTF
    TextForm form_;
};

}  // namespace kestrelle::text
