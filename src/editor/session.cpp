// SPDX-License-Identifier: MIT
#include "editor/session.h"

#include <charconv>

#include "editor/path_line.h"

namespace kestrelle::editor {

namespace {

// Turns a Session into lines of text and back again. The writer and the reader share the constants
// below, so changing one changes both what is written and what is still accepted. Reading is
// strict about the first line and lenient after it: a document line that does not parse is dropped
// on its own, and the others still load.
constexpr std::string_view kFirstLine = "kestrelle-session 2";
constexpr std::string_view kActive = "active ";
constexpr std::string_view kDocument = "doc ";
constexpr std::string_view kUnsaved = "unsaved ";
constexpr std::string_view kPlain = "plain";
constexpr std::string_view kEncrypted = "age";

// Cuts the next field, up to a space, off the front of the line; none when there is no space.
std::optional<std::string_view> nextField(std::string_view& line) {
    // The line is shortened only when a space is found, so a failed call leaves it whole.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view field = line.substr(0, space);
    line.remove_prefix(space + 1);
    return field;
}

template <typename Number>
std::optional<Number> numberOf(std::optional<std::string_view> field) {
    Number number{};
    if (!field) return std::nullopt;
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // is refused rather than read as 12, as are an empty field and a number too large for the
    // type.
    const auto [end, failed] =
        std::from_chars(field->data(), field->data() + field->size(), number);
    if (failed != std::errc{} || end != field->data() + field->size()) return std::nullopt;
    return number;
}

// An unsaved document's last field names its copy, any other's its file.
std::optional<SessionDocument> documentOf(std::string_view fields, bool unsaved) {
    // Each call cuts its field off the front, so these statements must keep the order in which
    // sessionText writes. From "3 7 1 age notes" they take 3, 7, 1 and "age", and leave "notes" as
    // the name.
    const std::optional<long> line = numberOf<long>(nextField(fields));
    const std::optional<long> column = numberOf<long>(nextField(fields));
    const std::optional<long> top = numberOf<long>(nextField(fields));
    const std::optional<std::string_view> kind = nextField(fields);
    std::optional<std::string> name = unescapedPath(fields);
    if (!line || !column || !top || !kind || (*kind != kPlain && *kind != kEncrypted) || !name ||
        name->empty()) {
        return std::nullopt;
    }
    // Just one of copy and path is filled; sessionText tells the two kinds of line apart by
    // whether copy is empty.
    SessionDocument document{.caret = {.line = *line, .column = *column},
                             .topLine = *top,
                             .encrypted = *kind == kEncrypted};
    (unsaved ? document.copy : document.path) = std::move(*name);
    return document;
}

}  // namespace

std::string sessionText(const Session& session) {
    std::string text = std::string(kFirstLine) + "\n" + std::string(kActive) +
                       std::to_string(session.active) + "\n";
    for (const SessionDocument& document : session.documents) {
        const bool unsaved = !document.copy.empty();
        text += std::string(unsaved ? kUnsaved : kDocument) + std::to_string(document.caret.line) +
                " " + std::to_string(document.caret.column) + " " +
                std::to_string(document.topLine) + " " +
                std::string(document.encrypted ? kEncrypted : kPlain) + " " +
                escapedPath(unsaved ? document.copy : document.path) + "\n";
    }
    return text;
}

std::optional<Session> readSession(std::string_view text) {
    // A line counts only with its line feed, so a last line that was cut short is ignored rather
    // than read as a shorter name.
    const auto nextLine = [&text]() -> std::optional<std::string_view> {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return line;
    };
    if (nextLine() != kFirstLine) return std::nullopt;
    Session session;
    while (const std::optional<std::string_view> line = nextLine()) {
        if (line->starts_with(kActive)) {
            // A number that cannot be read becomes 0, the first document.
            session.active = numberOf<std::size_t>(line->substr(kActive.size())).value_or(0);
        } else if (line->starts_with(kDocument) || line->starts_with(kUnsaved)) {
            const bool unsaved = line->starts_with(kUnsaved);
            if (auto document =
                    documentOf(line->substr(unsaved ? kUnsaved.size() : kDocument.size()), unsaved))
                session.documents.push_back(std::move(*document));
        }
    }
    // Dropped lines can leave the place past the end: place 2 with two documents left becomes 0.
    // With no documents it is 0 as well, so check the list before indexing.
    if (session.active >= session.documents.size()) session.active = 0;
    return session;
}

}  // namespace kestrelle::editor
