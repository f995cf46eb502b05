// SPDX-License-Identifier: MIT
#include "editor/form_choices.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "editor/form_panel.h"

namespace kestrelle::editor {

namespace {

// Turns a document's form into the two lists Save As shows, and the places picked in them back
// into a form. Both directions rebuild their lists from the form through the same two helpers, so
// a place means the same entry each way only when formChoices and chosenForm get the same form.
// Labels are for show: nothing reads them back.
struct EncodingOption {
    std::string label;
    std::string encoding;
    bool byteOrderMark;
};

// The Unicode forms every text can be written in, then the document's own when it is another.
std::vector<EncodingOption> encodingOptions(const text::TextForm& form) {
    std::vector<EncodingOption> options{
        {"UTF-8", std::string(text::kUtf8), false},
        {"UTF-8 with BOM", std::string(text::kUtf8), true},
        {"UTF-16LE with BOM", std::string(text::kUtf16LittleEndian), true},
        {"UTF-16BE with BOM", std::string(text::kUtf16BigEndian), true},
    };
    // Encoding and mark must both match: UTF-16LE without a mark is not among the four, so it is
    // added as a fifth entry.
    const bool listed = std::any_of(options.begin(), options.end(), [&form](const auto& option) {
        return option.encoding == form.encoding && option.byteOrderMark == form.byteOrderMark;
    });
    if (!listed) {
        options.push_back({encodingDisplayName(form.encoding), form.encoding, form.byteOrderMark});
    }
    return options;
}

// The three kinds, then, for a document whose lines end in more than one, its own as they are.
std::vector<std::pair<const char*, text::LineEnd>> lineEndOptions(const text::TextForm& form) {
    std::vector<std::pair<const char*, text::LineEnd>> options{
        {"CR LF", text::LineEnd::CrLf},
        {"LF", text::LineEnd::Lf},
        {"CR", text::LineEnd::Cr},
    };
    // Offered only to a document that is mixed already, at place 3; the places of the other three
    // never shift.
    if (form.lineEnd == text::LineEnd::Mixed) options.emplace_back("Mixed", text::LineEnd::Mixed);
    return options;
}

}  // namespace

std::vector<platform::DialogChoice> formChoices(const text::TextForm& form) {
    platform::DialogChoice encoding{.label = "Encoding:"};
    const std::vector<EncodingOption> options = encodingOptions(form);
    for (std::size_t place = 0; place < options.size(); ++place) {
        encoding.options.push_back(options[place].label);
        // One entry always matches, since encodingOptions adds the form's own when needed: a
        // WINDOWS-1252 document selects place 4.
        if (options[place].encoding == form.encoding &&
            options[place].byteOrderMark == form.byteOrderMark) {
            encoding.selected = place;
        }
    }
    platform::DialogChoice lineEnds{.label = "Line ends:"};
    const auto lineEndChoices = lineEndOptions(form);
    for (std::size_t place = 0; place < lineEndChoices.size(); ++place) {
        lineEnds.options.emplace_back(lineEndChoices[place].first);
        if (lineEndChoices[place].second == form.lineEnd) lineEnds.selected = place;
    }
    // chosenForm reads these by position, encoding at 0 and line ends at 1, so the order must
    // change in both.
    return {encoding, lineEnds};
}

text::TextForm chosenForm(const text::TextForm& form,
                          const std::vector<platform::DialogChoice>& choices) {
    const std::vector<EncodingOption> options = encodingOptions(form);
    // This refers into `options`, which therefore has to be a named local; `at` throws on a place
    // outside the list.
    const EncodingOption& encoding = options.at(choices.at(0).selected);
    text::TextForm chosen;
    chosen.encoding = encoding.encoding;
    chosen.byteOrderMark = encoding.byteOrderMark;
    chosen.lineEnd = lineEndOptions(form).at(choices.at(1).selected).second;
    // Bytes kept from a damaged UTF-8 file go back only into UTF-8.
    chosen.invalidBytesKept = form.invalidBytesKept && chosen.encoding == form.encoding;
    return chosen;
}

}  // namespace kestrelle::editor
