// SPDX-License-Identifier: MIT
// Inputs that the file work refuses: Failed with a reason, and nothing on disk changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/file_work.h"
#include "engine_test_support.h"
#include "support/permissions_bind_root.h"

namespace kestrelle::engine::testing {
namespace {

namespace fs = std::filesystem;

// By opening it: access() would ask root's permitted capabilities, not the ones in effect.
bool isReadable(const std::string& path) {
    // Opening a FIFO this way waits for a writer, so callers must rule out anything but regular
    // files first.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

// Maps each name in the folder to its contents, so comparing two snapshots shows a file added,
// removed or rewritten. What cannot be read gets a marker in place of its contents.
std::map<std::string, std::string> snapshot(const TempFolder& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& name : folder.names()) {
        const std::string path = folder.path(name);
        // Must come before isReadable, which would hang on the FIFO rows. The check follows
        // symbolic links, so a link to a regular file is recorded with the contents of its target.
        if (!fs::is_regular_file(path))
            contents[name] = "(not a regular file)";
        else if (!isReadable(path))
            contents[name] = "(unreadable)";
        else
            contents[name] = readFile(path);
    }
    return contents;
}

// Makes a protected file under the given name from a text of `lines` lines.
void protectedFile(const TempFolder& folder, const std::string& name) {
    // The text is one fixed line. It is protected as made.kst and then renamed, which allows names
    // that protecting would not produce, such as "readme" or "notes.txt".
    writeFile(folder.path("made.txt"), "a line\r\n");
    protectUnder(1, folder.path("made.txt"), "pw");
    // Leaves the protected file alone in the folder, so the row's own files are all that the
    // snapshot sees.
    fs::remove(folder.path("made.txt"));
    fs::rename(folder.path("made.kst"), folder.path(name));
}

struct Refusal {
    const char* what;
    // Runs on a fresh folder before the first snapshot, so what it creates belongs to the state
    // that must not change.
    std::function<void(const TempFolder&)> prepare;
    // Relative to the temporary folder; expectRefused makes the full path.
    std::string chosen;
    // The same password that protectedFile uses, so the unprotect rows are refused for their files
    // and not for a wrong password.
    std::string password = "pw";
};

// Runs one row in its own folder: prepare, record, work, compare. The work is passed in as a
// function so that protecting and unprotecting share the same checks.
void expectRefused(
    const Refusal& row,
    const std::function<files::Result(const std::string&, const std::string&)>& work) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    row.prepare(folder);
    const auto before = snapshot(folder);
    // Counted after the snapshot and just before the work, so a difference afterwards means that a
    // refusal returned with a descriptor still open.
    const int filesOpen = openFileCount();
    const files::Result result = work(folder.path(row.chosen), row.password);
    EXPECT_EQ(result.outcome, files::Outcome::Failed);
    EXPECT_FALSE(result.reason.empty());
    EXPECT_EQ(snapshot(folder), before);
    EXPECT_EQ(openFileCount(), filesOpen);
}

// Clock, random source and progress are made anew for each call, so no row depends on those before
// it.
files::Result protect(const std::string& chosen, const std::string& password) {
    ScriptedClock clock;
    ScriptedRandom random({2});
    RecordingProgress progress;
    return protectFile(chosen, password, clock, random, progress);
}

files::Result unprotect(const std::string& chosen, const std::string& password) {
    RecordingProgress progress;
    return unprotectFile(chosen, password, progress);
}

auto text(const std::string& name, const std::string& bytes = "some text\r\n") {
    // Captures by value, because the lambda runs in expectRefused, after the references passed in
    // here may have ended.
    return [=](const TempFolder& folder) { writeFile(folder.path(name), bytes); };
}

auto folderNamed(const std::string& name) {
    return [=](const TempFolder& folder) { fs::create_directory(folder.path(name)); };
}

auto fifoNamed(const std::string& name) {
    // ASSERT_EQ needs a function returning void, which this lambda is. A failure leaves the lambda
    // alone; expectRefused still goes on.
    return
        [=](const TempFolder& folder) { ASSERT_EQ(::mkfifo(folder.path(name).c_str(), 0600), 0); };
}

TEST(Refusals, ProtectRefusesWhatItCannotProtect) {
    // The binary and UTF-16 rows give the length explicitly, since a string built from the bare
    // literal would stop at its first NUL. The FIFO has no writer, so an ordinary blocking open
    // would hang the test instead of failing it.
    const Refusal rows[] = {
        {"no dot in the file name", text("readme"), "readme"},
        {"no dot in the file name, dot in the folder", text("my.docs"), "my.docs/readme"},
        {"output names the chosen file", text("notes.kst"), "notes.kst"},
        {"output is a link to the chosen file",
         [](const TempFolder& folder) {
             writeFile(folder.path("letter.txt"), "text\r\n");
             // The target is relative and resolves from the link's own folder. The two paths
             // differ, yet writing through letter.kst would overwrite the source, so comparing
             // names is not enough to refuse it.
             fs::create_symlink("letter.txt", folder.path("letter.kst"));
         },
         "letter.txt"},
        {"missing file", text("other.txt"), "missing.txt"},
        {"a folder", folderNamed("folder.txt"), "folder.txt"},
        {"a FIFO, without blocking", fifoNamed("pipe.txt"), "pipe.txt"},
        {"a binary file", text("binary.txt", std::string("PK\3\4\0\0\r\n", 8)), "binary.txt"},
        {"a UTF-16 file", text("wide.txt", std::string("\xFF\xFEh\0i\0", 6)), "wide.txt"},
        {"an empty password", text("letter.txt"), "letter.txt", ""},
        {"a password of spaces", text("letter.txt"), "letter.txt", "   "},
        {"a password holding a carriage return", text("letter.txt"), "letter.txt", "a\rb"},
        {"a password holding a map code", text("letter.txt"), "letter.txt", "pw\x02"},
        {"a password that is not UTF-8", text("letter.txt"), "letter.txt", "Gr\xFC\xDF"},
        {"a password of 13 characters", text("letter.txt"), "letter.txt", "Kestrelle-123"},
    };
    for (const auto& row : rows) expectRefused(row, protect);
}

TEST(Refusals, UnprotectRefusesWhatItCannotUnprotect) {
    // The last three files are too short: a protected file starts with a password line and a
    // scheme line, and these have at most the first. "pw" also matches the row's password, so it
    // cannot be a mismatch that refuses them.
    const Refusal rows[] = {
        {"no dot in the file name", [](auto& f) { protectedFile(f, "readme"); }, "readme"},
        {"output names the chosen file", [](auto& f) { protectedFile(f, "notes.txt"); },
         "notes.txt"},
        {"output is a hard link to the chosen file",
         [](const TempFolder& folder) {
             protectedFile(folder, "letter.kst");
             // Both names are the same file and neither is a link that could be followed, so
             // resolving paths would still give two different names.
             fs::create_hard_link(folder.path("letter.kst"), folder.path("letter.txt"));
         },
         "letter.kst"},
        {"missing file", text("other.kst"), "missing.kst"},
        {"a folder", folderNamed("folder.kst"), "folder.kst"},
        {"a FIFO, without blocking", fifoNamed("pipe.kst"), "pipe.kst"},
        {"an empty file", text("empty.kst", ""), "empty.kst"},
        {"one line", text("one.kst", "pw\r\n"), "one.kst"},
        {"one line without terminator", text("one.kst", "pw"), "one.kst"},
    };
    for (const auto& row : rows) expectRefused(row, unprotect);
}

TEST(Refusals, UnreadableSourceAndUnwritableFolder) {
    // Root may ignore permission bits, which would let both cases succeed. The object must
    // therefore outlive both calls to expectRefused, and the test is skipped where it has no
    // effect.
    const test_support::PermissionsBindRoot bound;
    if (!bound.holds()) GTEST_SKIP() << "root's capabilities cannot be lowered here";
    const Refusal unreadable{"unreadable",
                             [](const TempFolder& folder) {
                                 writeFile(folder.path("secret.txt"), "text\r\n");
                                 // Comes after the write, which needs the permission. The snapshot
                                 // then records the file as unreadable both times.
                                 fs::permissions(folder.path("secret.txt"), fs::perms::none);
                             },
                             "secret.txt"};
    expectRefused(unreadable, protect);
    const Refusal unwritable{"unwritable folder",
                             [](const TempFolder& folder) {
                                 writeFile(folder.path("letter.txt"), "text\r\n");
                                 // Mode 0555 still lets the folder be listed and the letter read,
                                 // but no file can be created in it, so the refusal comes from the
                                 // output side. It is set last because the letter must be written
                                 // first.
                                 fs::permissions(folder.path("."), fs::perms(0555));
                             },
                             "letter.txt"};
    expectRefused(unwritable, protect);
}

}  // namespace
}  // namespace kestrelle::engine::testing
