// SPDX-License-Identifier: MIT
#include <span>

#include "engine/block_writer.h"
#include "engine/body_progress.h"
#include "engine/body_translator.h"
#include "engine/concurrent_count.h"
#include "engine/file_work.h"
#include "engine/line_count.h"
#include "engine/messages.h"
#include "engine/output_path.h"
#include "engine/password_rules.h"
#include "engine/scheme_digits.h"
#include "engine/unprotectable_bytes.h"
#include "files/bytes.h"
#include "files/files.h"
#include "files/same_file.h"
#include "files/source_reader.h"

namespace kestrelle::engine {
namespace {

// The body pass, from its open to the committed output; gives the line count. It writes only
// what the count has seen: a refused byte that the count did not report, or another length,
// means that the file changed in between.
std::int64_t writeProtected(const std::string& sourcePath, std::string_view password,
                            const SchemeDigits& digits, const std::string& outputPath,
                            BodyProgress& progress, files::Files& files,
                            files::ExistingOutput existing) {
    files::Block block;
    auto source = files.openForReading(sourcePath);
    auto output = files::createOutput(files, outputPath, source->permissions(), existing);
    BlockWriter writer(*output);
    writer.putTranslated(files::bytesOf(password),
                         protectTable(digits.scheme(), LineKind::Password));
    writer.putLineEnd();
    writer.put(files::bytesOf(schemeLine(digits)));
    writer.putLineEnd();

    BodyTranslator body(writer, protectTable(digits.scheme(), LineKind::Body), progress);
    files::SourceReader reader(*source, sourcePath);
    for (auto bytes = reader.next(block); !bytes.empty(); bytes = reader.next(block)) {
        progress.poll();
        if (findUnprotectable(bytes) != bytes.size()) {
            progress.finish();  // rethrows the count's refusal of that byte
            throw files::changedWhileRead(sourcePath);
        }
        body.feed(bytes);
    }
    body.finish();
    const std::int64_t lineCount = finishBody(progress, reader.length(), sourcePath);
    writer.finish();
    output->commit();
    return lineCount;
}

void protect(const std::string& sourcePath, std::string_view password, const SchemeDigits& digits,
             const std::string& outputPath, files::ProgressSink& sink, files::Files& files,
             files::ExistingOutput existing) {
    ConcurrentCount count(files.openForReading(sourcePath),
                          [&](files::InputFile& file, files::Block& block, std::stop_token stop) {
                              return countTextLines(file, block, stop, sourcePath);
                          });
    runBesideCount(sink, count, BodyProgress::AfterRange::ValueOne, [&](BodyProgress& progress) {
        return writeProtected(sourcePath, password, digits, outputPath, progress, files, existing);
    });
}

}  // namespace

files::Result protectFile(const std::string& sourcePath, std::string_view password,
                          services::Clock& clock, services::RandomNumbers& random,
                          files::ProgressSink& progress, files::Files& files,
                          files::ExistingOutput existing) {
    files::Result result;
    if (const auto refusal = refusePassword(PasswordUse::Protecting, password)) {
        result.reason = messages::passwordRefusal(*refusal);
        return result;
    }
    const SchemeDigits digits = drawSchemeDigits(clock, random);
    const auto outputPath = protectedPathFor(sourcePath);
    if (!outputPath) {
        result.reason = "the file name " + sourcePath + " has no \".\"";
        return result;
    }
    result.outputPath = *outputPath;
    if (files::namesSameFile(sourcePath, *outputPath)) {
        result.reason = "the protected file would replace the chosen file " + sourcePath;
        return result;
    }
    try {
        protect(sourcePath, password, digits, *outputPath, progress, files, existing);
        result.outcome = files::Outcome::Completed;
    } catch (const std::exception& error) {
        result.reason = error.what();
    }
    return result;
}

}  // namespace kestrelle::engine
