// SPDX-License-Identifier: MIT
#include "editor/recovery_note.h"

#include "editor/path_line.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestrelle::editor {

namespace {

// readNoteLine compares this word and the version exactly, so changing either makes copies already
// on disk read as damaged.
constexpr std::string_view kMagic = "kestrelle-recovery";
constexpr std::string_view kVersion = "1";

// Serves both directions: noteLine searches by value, readNoteLine by word. noteLine uses the row
// it finds without a test, so a line end that a form can hold must have a row here.
constexpr std::array<std::pair<text::LineEnd, std::string_view>, 4> kLineEnds{{
    {text::LineEnd::CrLf, "crlf"},
    {text::LineEnd::Lf, "lf"},
    {text::LineEnd::Cr, "cr"},
    {text::LineEnd::Mixed, "mixed"},
}};

// Cuts the next field, up to a space, off the front of the line.
std::string_view nextField(std::string_view& line) {
    const std::size_t space = line.find(' ');
    // The last field empties the line, so later calls return empty fields, which flag() rejects.
    if (space == std::string_view::npos) {
        const std::string_view field = line;
        line = {};
        return field;
    }
    const std::string_view field = line.substr(0, space);
    line.remove_prefix(space + 1);
    return field;
}

// A word that is neither gives none, so a damaged field is not taken for "off".
std::optional<bool> flag(std::string_view field, std::string_view on, std::string_view off) {
    if (field == on) return true;
    if (field == off) return false;
    return std::nullopt;
}

}  // namespace

std::string noteLine(const CopyNote& note) {
    const auto lineEnd = std::find_if(kLineEnds.begin(), kLineEnds.end(), [&](const auto& end) {
        return end.first == note.form.lineEnd;
    });
    std::string line(kMagic);
    line += ' ';
    line += kVersion;
    line += note.encrypted ? " age " : " plain ";
    line += note.form.encoding;
    line += note.form.byteOrderMark ? " bom " : " nobom ";
    line += lineEnd->second;
    line += note.form.invalidBytesKept ? " kept " : " nokept ";
    // The path goes last because it may hold spaces; escaping its line feeds keeps the note to one
    // line.
    line += escapedPath(note.path);
    line += '\n';
    return line;
}

std::optional<CopyNote> readNoteLine(std::string_view line) {
    // A note cut short could otherwise pass with part of its path, "/tmp/rep" for
    // "/tmp/report.txt".
    if (!line.ends_with('\n')) return std::nullopt;
    line.remove_suffix(1);
    // Each call consumes a field, so the calls from here on must keep noteLine's order.
    if (nextField(line) != kMagic || nextField(line) != kVersion) return std::nullopt;
    CopyNote note;
    const auto encrypted = flag(nextField(line), "age", "plain");
    note.form.encoding = std::string(nextField(line));
    const auto byteOrderMark = flag(nextField(line), "bom", "nobom");
    const std::string_view lineEndName = nextField(line);
    const auto lineEnd = std::find_if(kLineEnds.begin(), kLineEnds.end(),
                                      [&](const auto& end) { return end.second == lineEndName; });
    const auto kept = flag(nextField(line), "kept", "nokept");
    const auto path = unescapedPath(line);
    // These test whether a field was understood, not its value: "plain" gives an optional holding
    // false, which passes.
    if (!encrypted || note.form.encoding.empty() || !byteOrderMark || lineEnd == kLineEnds.end() ||
        !kept || !path) {
        return std::nullopt;
    }
    note.encrypted = *encrypted;
    note.form.byteOrderMark = *byteOrderMark;
    note.form.lineEnd = lineEnd->first;
    note.form.invalidBytesKept = *kept;
    note.path = *path;
    return note;
}

}  // namespace kestrelle::editor
