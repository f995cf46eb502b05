// SPDX-License-Identifier: MIT
#include "secret_prompts/key_file_reading.h"

#include <optional>
#include <string_view>

namespace kestrelle::secret_prompts {

namespace {

// Runs on the busy window's thread: it must not call the platform.
age::SecureBytes readBytes(files::Files& files, const std::string& path) {
    try {
        const auto input = files.openForReading(path);
        // Checked before the buffer is allocated, so an oversized file takes no locked memory; a
        // length equal to the limit still passes.
        if (input->lengthWhenOpened() > age::kLongestKeyFile)
            throw age::KeyError(path + " is too large for a key file (more than 1 MiB)");
        age::SecureBytes bytes(static_cast<std::size_t>(input->lengthWhenOpened()));
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            // A read may give less than was asked for, so each one continues at filled: 10 bytes
            // arriving as 6 and then 4 take two rounds. A count of 0 means that the file ended
            // sooner than its length at opening promised.
            const std::size_t count =
                input->read(std::span<unsigned char>(bytes.data() + filled, bytes.size() - filled));
            if (count == 0) break;
            filled += count;
        }
        // Cuts the result to the bytes really read, so a file that shrank leaves no unfilled tail
        // for the parser.
        return age::SecureBytes::copyOf(bytes.span().first(filled));
    } catch (const files::FileError& error) {
        // Turned into a KeyError so that callers have one exception type to handle for a key file.
        throw age::KeyError(error.what());
    }
}

}  // namespace

age::SecureBytes keyFileBytes(platform::Platform& platform, const std::string& path,
                              files::Files& files) {
    std::optional<age::SecureBytes> bytes;
    platform.runBusy(kReadingKeyFileText, [&] { bytes.emplace(readBytes(files, path)); });
    // Relies on runBusy returning only after the work has finished, and throwing what the work
    // threw; otherwise the optional would be empty here.
    return std::move(*bytes);
}

std::vector<age::Recipient> recipientsFileOf(platform::Platform& platform, const std::string& path,
                                             files::Files& files) {
    std::vector<age::Recipient> recipients;
    platform.runBusy(kReadingKeyFileText, [&] {
        const age::SecureBytes bytes = readBytes(files, path);
        // Parsed inside the busy work, while the bytes that the view points into are still alive.
        recipients = age::parseRecipients(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
    });
    return recipients;
}

}  // namespace kestrelle::secret_prompts
