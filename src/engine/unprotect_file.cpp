// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>
#include <span>

#include "engine/block_writer.h"
#include "engine/body_progress.h"
#include "engine/body_translator.h"
#include "engine/concurrent_count.h"
#include "engine/file_work.h"
#include "engine/line_count.h"
#include "engine/output_path.h"
#include "engine/scheme_digits.h"
#include "engine/trailing_spaces.h"
#include "files/files.h"
#include "files/same_file.h"
#include "files/source_reader.h"

namespace kestrelle::engine {
namespace {

// What the password check needs of the first two lines. The password line is not kept whole
// (a hostile file may make it huge): since spaces are never substituted and no restored byte
// is a space, its restored form without trailing spaces equals a password of L characters
// exactly when its first L bytes restore to that password and every byte after them is a space.
class HeaderReader {
public:
    explicit HeaderReader(std::size_t passwordLength) : passwordLength_(passwordLength) {}

    void lineStart() {}
    void content(std::span<const unsigned char> piece) {
        if (linesRead_ == 0) {
            const std::size_t taken = std::min(piece.size(), passwordLength_ - prefix_.size());
            prefix_.append(piece.begin(), piece.begin() + taken);
            const auto rest = piece.subspan(taken);
            onlySpacesAfterPrefix_ = onlySpacesAfterPrefix_ &&
                                     std::all_of(rest.begin(), rest.end(),
                                                 [](unsigned char byte) { return byte == ' '; });
        } else if (linesRead_ == 1) {
            schemeLine_.feed(piece);
        }
    }
    void lineEnd() { ++linesRead_; }
    bool done() const { return linesRead_ >= 2; }

    bool hasBothLines() const { return linesRead_ >= 2; }
    bool passwordMatches(std::string_view trimmedPassword) const {
        return onlySpacesAfterPrefix_ && prefix_.size() == trimmedPassword.size() &&
               translated(prefix_, restoreTable(scheme(), LineKind::Password)) == trimmedPassword;
    }
    int scheme() const { return schemeLine_.scheme(); }

private:
    std::size_t passwordLength_;
    std::string prefix_;
    bool onlySpacesAfterPrefix_ = true;
    SchemeLineReader schemeLine_;
    int linesRead_ = 0;
};

// The bytes after the two header lines, block by block, however the blocks cut them.
class HeaderSkip {
public:
    std::span<const unsigned char> bodyOf(std::span<const unsigned char> bytes) {
        if (lineFeedMayFollow_ && !bytes.empty()) {
            if (bytes.front() == '\n') bytes = bytes.subspan(1);
            lineFeedMayFollow_ = false;
        }
        while (linesLeft_ > 0 && !bytes.empty()) {
            const auto* cr =
                static_cast<const unsigned char*>(std::memchr(bytes.data(), '\r', bytes.size()));
            if (cr == nullptr) return {};
            --linesLeft_;
            bytes = bytes.subspan(cr - bytes.data() + 1);
            if (bytes.empty()) {
                lineFeedMayFollow_ = true;
            } else if (bytes.front() == '\n') {
                bytes = bytes.subspan(1);
            }
        }
        return linesLeft_ == 0 ? bytes : std::span<const unsigned char>{};
    }

private:
    int linesLeft_ = 2;
    bool lineFeedMayFollow_ = false;  // the last byte seen ended a header line with a CR
};

// The body pass, from its open to the committed output; gives the line count.
std::int64_t writeRestored(const std::string& protectedPath, int scheme,
                           const std::string& outputPath, files::Block& block,
                           BodyProgress& progress, files::Files& files,
                           files::ExistingOutput existing) {
    auto source = files.openForReading(protectedPath);
    auto output = files::createOutput(files, outputPath, source->permissions(), existing);
    BlockWriter writer(*output);
    HeaderSkip header;
    BodyTranslator body(writer, restoreTable(scheme, LineKind::Body), progress);
    files::SourceReader reader(*source, protectedPath);
    for (auto bytes = reader.next(block); !bytes.empty(); bytes = reader.next(block)) {
        progress.poll();
        body.feed(header.bodyOf(bytes));
    }
    body.finish();
    const std::int64_t lineCount = finishBody(progress, source->lengthWhenOpened(), protectedPath);
    writer.finish();
    output->commit();
    return lineCount;
}

void restore(const std::string& protectedPath, int scheme, const std::string& outputPath,
             files::Block& block, files::ProgressSink& sink, files::Files& files,
             files::ExistingOutput existing) {
    ConcurrentCount count(files.openForReading(protectedPath),
                          [&](files::InputFile& file, files::Block& block, std::stop_token stop) {
                              return countLines(file, block, stop, protectedPath);
                          });
    runBesideCount(sink, count, BodyProgress::AfterRange::Nothing, [&](BodyProgress& progress) {
        return writeRestored(protectedPath, scheme, outputPath, block, progress, files, existing);
    });
}

}  // namespace

files::Result unprotectFile(const std::string& protectedPath, std::string_view password,
                            files::ProgressSink& progress, files::Files& files,
                            files::ExistingOutput existing) {
    files::Result result;
    const std::string_view trimmedPassword = withoutTrailingSpaces(password);
    if (trimmedPassword.empty()) {
        result.outcome = files::Outcome::WrongPassword;
        return result;
    }
    try {
        files::Block block;
        HeaderReader header(trimmedPassword.size());
        splitLines(*files.openForReading(protectedPath), protectedPath, block, header);
        if (!header.hasBothLines()) {
            result.reason = protectedPath + " is not a protected file: it has fewer than two lines";
            return result;
        }
        if (!header.passwordMatches(trimmedPassword)) {
            result.outcome = files::Outcome::WrongPassword;
            return result;
        }
        progress.value(0);

        const auto outputPath = textPathFor(protectedPath);
        if (!outputPath) {
            result.reason = "the file name " + protectedPath + " has no \".\"";
            return result;
        }
        result.outputPath = *outputPath;
        if (files::namesSameFile(protectedPath, *outputPath)) {
            result.reason = "the text file would replace the chosen file " + protectedPath;
            return result;
        }
        restore(protectedPath, header.scheme(), *outputPath, block, progress, files, existing);
        result.outcome = files::Outcome::Completed;
    } catch (const std::exception& error) {
        result.reason = error.what();
    }
    return result;
}

}  // namespace kestrelle::engine
