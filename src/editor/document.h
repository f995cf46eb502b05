// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "age/age_files.h"
#include "editor/recovery.h"
#include "files/file_identity.h"
#include "platform/file_watch.h"
#include "platform/rich_text_box.h"
#include "platform/timer.h"
#include "text/text_form.h"

namespace kestrelle::editor {

// One open document. Its text lives in the document control while it is the one shown, and in
// `content` while another is; everything else the program knows of it is here.
struct Document {
    // Its recovery copies are kept in the program's folder, under its lock; `keptChanged` is
    // told, on their thread, when they start or stop being kept.
    Document(RecoveryFolder& recoveryFolder, std::function<void()> keptChanged)
        : recovery(recoveryFolder, std::move(keptChanged)) {}

    // The file it was last opened from or saved to; empty for a new document.
    std::string path;
    // How its file stood when it was last read or written: a Save finding it otherwise asks
    // before it replaces what another program wrote. None for a new or recovered document.
    std::optional<files::FileIdentity> identity;
    // Another program's doings to the file are told in a notice over the document, once for
    // each state of the file (none: deleted or moved away).
    std::unique_ptr<platform::FileWatch> watch;
    bool changedOnDisk = false;
    std::optional<std::optional<files::FileIdentity>> toldOnDisk;
    // The form Save writes the text in: the encoding, byte order mark, line ends and kept bytes
    // of the file it came from; a new document's is the default form.
    text::TextForm form;
    bool encrypted = false;  // the text of an encrypted (.age) file: saved encrypted again
    bool richText = false;   // opened from RTF and not yet saved as plain text
    bool modified = false;   // changed since it was opened or saved
    // The key and header of an encrypted document's last open or save: its recovery copies and
    // its saves in place are age files under them, written without asking again.
    std::optional<age::OpenedKey> key;
    // While locked: the text as an age file under the key, which is gone, and where the caret
    // was.
    std::optional<std::string> lockedText;
    platform::CaretPlace lockedCaret;
    // The locked text is the file's own bytes, as the session brought the document back.
    bool lockedFile = false;
    // Where the caret was, and the line shown at the top, when another document was last shown
    // over it or it locked.
    platform::CaretPlace caret;
    long topLine = 1;
    // Written once typing pauses, and at least every so often while it goes on.
    RecoveryCopies recovery;
    std::unique_ptr<platform::Timer> recoveryPause;
    std::unique_ptr<platform::Timer> recoveryLongest;
    // While another document is shown.
    std::unique_ptr<platform::DocumentContent> content;
};

}  // namespace kestrelle::editor
