// SPDX-License-Identifier: MIT
// Files that are not text, and texts whose lines end in more than one kind: told apart at Open,
// and written back byte for byte.
#include "text/binary_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "text/decoded_document.h"
#include "text/text_encoding.h"
#include "text/text_form.h"

namespace kestrelle::text {
namespace {

using namespace std::string_literals;

// A signature is enough without a NUL, as the PDF row shows, and NULs are no proof after a UTF-16
// mark. The two long rows pin the bound: 65,535 letters put the NUL at offset 65,535, the last
// byte of the first 64 KiB, and one letter more puts it just outside.
TEST(NotText, ANulOrTheSignatureOfAKnownKindTellsAFileThatIsNotText) {
    const struct {
        const char* what;
        std::string bytes;
        bool binary;
    } rows[] = {
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, true},
        {"JPEG", "\xFF\xD8\xFF\xE0", true},
        {"PDF, all of it 7-bit", "%PDF-1.7\n%comment\n", true},
        {"ZIP, an Office document", "PK\x03\x04\x14\0"s, true},
        {"ELF",
         "\x7F"
         "ELF\x02\x01\x01",
         true},
        {"gzip", "\x1F\x8B\x08", true},
        {"a NUL inside the first 64 KiB", std::string(65535, 'a') + '\0', true},
        {"a NUL past it", std::string(65536, 'a') + '\0', false},
        {"UTF-16 with its NULs", "\xFF\xFEh\0i\0"s, false},
        {"text", "caf\xC3\xA9\r\n", false},
        {"bad UTF-8, still text", "caf\xE9\r\n", false},
        {"nothing", "", false},
    };
    for (const auto& row : rows) EXPECT_EQ(looksBinary(row.bytes), row.binary) << row.what;
}

TEST(NotText, EveryByteGoesBackAsItCameThroughTheText) {
    std::string bytes = "\x89PNG\r\n\x1A\n";
    // The counter is an int because a one-byte one would never reach 256. This run brings NUL, a
    // lone CR and a lone LF, and each byte from 0x80 up without the neighbours that UTF-8 needs.
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    // Characters a control changes or gives back otherwise, and UTF-8 cut short.
    bytes +=
        "\xE2\x80\xA8 \xE2\x80\xA9 \xEF\xB7\x90 \xEF\xBB\xBF \xEE\xBC\x8D \xEF\xBF\xBE \xC2\x85 "
        "\xC3\xA9 \xF0\x9F\x98\x80 \xF0\x9F\x98\r\n\n\r";
    const DecodedDocument document = DecodedDocument::fromBytesKeptEveryOne(bytes);
    // Mixed, since the PNG signature alone holds a CR LF and then a bare LF.
    EXPECT_EQ(document.form().lineEnd, LineEnd::Mixed);
    const std::string_view text = document.plainText();
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_NE(text.find("\xC3\xA9 \xF0\x9F\x98\x80"), std::string::npos) << "text stays text";
    EXPECT_EQ(encodeText(text, document.form()).bytes, bytes);
}

// The form has to carry what the text alone does not show: the encoding, the UTF-16 mark and the
// bad byte 0xFF. The Windows-1252 row uses all three kinds of line end.
TEST(MixedLineEnds, LinesThatEndInMoreThanOneKindGoBackAsTheyCameInEveryEncoding) {
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"UTF-8", "one\r\ntwo\nthree\r\n"},
        {"UTF-8 with a bad byte", "caf\xC3\xA9 " + std::string(200, 'a') + "\xFF\r\nn\xC3\xA9\n"},
        {"Windows-1252", "caf\xE9\r\nend\nlast\r"},
        {"UTF-16LE", "\xFF\xFEo\0\r\0\n\0t\0\n\0"s},
    };
    for (const auto& row : rows) {
        const DecodedDocument document = DecodedDocument::fromBytes(row.bytes);
        EXPECT_EQ(document.form().lineEnd, LineEnd::Mixed) << row.what;
        EXPECT_EQ(encodeText(document.plainText(), document.form()).bytes, row.bytes) << row.what;
    }
    // The counterpart: with CR LF throughout, the form names that one kind and not Mixed.
    EXPECT_EQ(DecodedDocument::fromBytes("one\r\ntwo\r\n").form().lineEnd, LineEnd::CrLf);
}

// A CR kept before its LF merges into the chosen line end, so "one\r\ntwo" gives neither "\r\r\n"
// for CR LF nor a stray CR for LF. The last line had no end and gets none.
TEST(MixedLineEnds, SavedInOneKindEveryLineEndsInIt) {
    const DecodedDocument document = DecodedDocument::fromBytes("one\r\ntwo\nthree");
    // A copy, so changing the line end leaves the document's own form as it was.
    TextForm form = document.form();
    form.lineEnd = LineEnd::CrLf;
    EXPECT_EQ(encodeText(document.plainText(), form).bytes, "one\r\ntwo\r\nthree");
    form.lineEnd = LineEnd::Lf;
    EXPECT_EQ(encodeText(document.plainText(), form).bytes, "one\ntwo\nthree");
}

}  // namespace
}  // namespace kestrelle::text
