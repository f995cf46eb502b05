// SPDX-License-Identifier: MIT
#include "secret_prompts/remembered_recipients.h"

namespace kestrelle::secret_prompts {

namespace {

// One key for each file: a path's slashes would make groups of the settings, so they, and the
// escape itself, are written as %XX.
std::string keyOf(const std::string& path) {
    std::string key = "recipients/";
    for (const char c : path) {
        if (c == '%') {
            key += "%25";
        } else if (c == '/') {
            key += "%2F";
        } else if (c == '\\') {
            key += "%5C";
        } else {
            key += c;
        }
    }
    return key;
}

}  // namespace

std::vector<std::string> rememberedRecipients(const platform::Settings& settings,
                                              const std::string& path) {
    return settings.list(keyOf(path));
}

void rememberRecipients(platform::Settings& settings, const std::string& path,
                        const std::vector<age::Recipient>& recipients) {
    std::vector<std::string> lines;
    for (const age::Recipient& recipient : recipients) lines.push_back(recipient.text);
    settings.setList(keyOf(path), lines);
}

}  // namespace kestrelle::secret_prompts
