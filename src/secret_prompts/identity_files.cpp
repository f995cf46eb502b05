// SPDX-License-Identifier: MIT
#include "secret_prompts/identity_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "age/messages.h"
#include "age/secure_bytes.h"
#include "platform/message_box.h"
#include "secret_prompts/busy_key_derivation.h"
#include "secret_prompts/costly_passphrase_try.h"
#include "secret_prompts/key_file_reading.h"
#include "secret_prompts/password_texts.h"

namespace kestrelle::secret_prompts {

namespace {

// Keeps the list of identity files in the settings and turns them into age identities.
// identitiesOf fills in a set of prompts, reads the file and hands both to age::parseIdentities,
// which calls back through the prompts when it needs the user or a key derivation. Given a store
// of kept passphrases, tryKeptFirst wraps two of those prompts so that the store answers before
// the user does. ownIdentities repeats this for each listed path, sharing one store among them.
constexpr const char* kIdentityCaption = "Open an Identity File";

}  // namespace

std::vector<std::string> identityFiles(platform::Settings& settings) {
    return settings.list(kIdentityFilesKey);
}

void addIdentityFile(platform::Settings& settings, const std::string& path) {
    std::vector<std::string> paths = identityFiles(settings);
    // Paths are compared as plain text, so two spellings of the same file count as two entries.
    if (std::find(paths.begin(), paths.end(), path) != paths.end()) return;
    paths.push_back(path);
    settings.setList(kIdentityFilesKey, paths);
}

// The returned asker refers to the platform, which must outlive it. An empty optional means that
// the window gave no passphrase.
age::PassphraseAsker identityPassphraseAsker(platform::Platform& platform) {
    return [&platform](const std::string& name) {
        const platform::PassphraseQuestion question{.caption = kIdentityCaption,
                                                    .prompt = passphrasePrompt(name)};
        std::optional<platform::TypedPassphrase> typed = platform.askPassphrase(question);
        if (!typed) return std::optional<std::string>();
        // A short passphrase stays in the string it is moved from.
        const age::WipedAtScopeEnd wiped(typed->passphrase);
        return std::optional<std::string>(std::move(typed->passphrase));
    };
}

// The pointer leads into the map, so it must not be used after the entry is forgotten or the store
// cleared; null means that nothing is kept for this path.
const age::SecureBytes* KeptIdentityPassphrases::find(const std::string& path) const {
    const auto found = kept_.find(path);
    return found == kept_.end() ? nullptr : &found->second;
}

void KeptIdentityPassphrases::keep(const std::string& path, age::SecureBytes passphrase) {
    kept_.insert_or_assign(path, std::move(passphrase));
}

namespace {

// The passphrase kept for the file is tried first, unasked; one it no longer takes is forgotten
// and the user asked, without being told of a passphrase they did not type. What the user types
// last is in `typed`.
void tryKeptFirst(age::IdentityFilePrompts& prompts, KeptIdentityPassphrases& kept,
                  const std::string& path, std::optional<age::SecureBytes>& typed) {
    // Both prompts share this flag: ask notes whether its latest answer came from the store, and
    // askAgain reads it to know whose passphrase failed. The shared pointer keeps it one flag even
    // when the prompts are copied.
    auto keptGiven = std::make_shared<bool>(false);
    // The wrappers hold references to the store, the path and typed, so the prompts must not be
    // called after any of these is gone.
    prompts.ask = [&kept, &path, &typed, keptGiven,
                   askUser = std::move(prompts.ask)](const std::string& name) {
        if (const age::SecureBytes* known = kept.find(path)) {
            *keptGiven = true;
            // The file reader wipes the string it is given.
            return std::optional<std::string>(
                std::string(reinterpret_cast<const char*>(known->data()), known->size()));
        }
        *keptGiven = false;
        std::optional<std::string> answer = askUser(name);
        // Copied before the answer is handed on, because the reader wipes its string. Each new try
        // replaces the last, so after a success this holds the passphrase that worked.
        if (answer) typed = age::SecureBytes::copyOf(*answer);
        return answer;
    };
    prompts.askAgain = [&kept, &path, keptGiven,
                        tellUser = std::move(prompts.askAgain)](const std::string& name) {
        if (!*keptGiven) return tellUser(name);
        // With the entry gone, the next ask finds nothing in the store and turns to the user;
        // returning true requests that next try.
        kept.forget(path);
        return true;
    };
}

}  // namespace

age::Identities identitiesOf(platform::Platform& platform, const std::string& path,
                             KeptIdentityPassphrases* kept) {
    age::IdentityFilePrompts prompts(identityPassphraseAsker(platform));
    prompts.costlyTryAgreed = [&platform](const std::string& name, const std::string& cost) {
        return costlyIdentityTryAgreed(platform, name, cost);
    };
    prompts.askAgain = [&platform](const std::string&) {
        platform.msgBox(age::messages::kPassphraseIncorrect, platform::MessageStyle::Critical,
                        kPassphraseErrorTitle);
        return true;
    };
    prompts.deriveKey = underBusyWindow(platform, kCheckingPassphraseText);
    // Read away from the window's thread; its passphrase, if any, is asked on it.
    const age::SecureBytes bytes = keyFileBytes(platform, path);
    if (kept == nullptr) return age::parseIdentities(bytes.span(), path, prompts);
    std::optional<age::SecureBytes> typed;
    // Has to come after ask and askAgain are set above, since it moves both into its wrappers;
    // setting either one later would drop the wrapper.
    tryKeptFirst(prompts, *kept, path, typed);
    age::Identities identities = age::parseIdentities(bytes.span(), path, prompts);
    // Reached only when parsing did not throw, so a passphrase that failed is not stored. typed is
    // still empty when the kept passphrase opened the file or none was asked for.
    if (typed) kept->keep(path, std::move(*typed));
    return identities;
}

age::Identities ownIdentities(platform::Platform& platform, KeptIdentityPassphrases* kept) {
    age::Identities identities;
    for (const std::string& path : identityFiles(platform.settings())) {
        // An exception from one file leaves the loop, so the caller gets the identities of all the
        // files or none.
        for (age::Identity& identity : identitiesOf(platform, path, kept))
            identities.push_back(std::move(identity));
    }
    return identities;
}

}  // namespace kestrelle::secret_prompts
