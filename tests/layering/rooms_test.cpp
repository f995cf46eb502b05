// SPDX-License-Identifier: MIT
#include "layering/rooms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_folder.h"

namespace kestrelle::layering {
namespace {

using test_support::TempFolder;

// One row of the include check: a file planted among header stubs, holding a single include line.
// The refusal is matched as a substring of describe()'s output, so it needs only the words that
// tell one kind of report from another.
struct Case {
    const char* file;     // under the source root
    const char* include;  // the line it holds
    const char* refusal;  // part of the expected report; empty when the include is allowed
};

const Case kCases[] = {
    {"engine/protect.cpp", "#include \"services/clock.h\"", ""},
    {"engine/protect.cpp", "#include \"editor/frmMain.h\"", "room editor, which room engine"},
    {"engine/protect.cpp", "#include <engine/../editor/frmMain.h>", "room editor"},
    {"services/clock.cpp", "#include \"files/files.h\"", "room files, which room services"},
    {"cli/main.cpp", "#include \"files/files.h\"", ""},
    {"cli/main.cpp", "#include \"dialogs/frmProtect.h\"", "which room cli must not know"},
    {"editor/frmMain.cpp", "#include \"files/files.h\"", ""},  // through the dialogs
    {"editor/frmMain.cpp", "#include \"frmMain.h\"", ""},
    {"editor/frmMain.cpp", "#include \"platform/qt/qt_window.h\"", "room platform/qt"},
    {"editor/frmMain.cpp", "#include <QWidget>", "Qt header <QWidget>"},
    {"windows/frmAbout.cpp", "#include \"dialogs/frmProtect.h\"", "room dialogs"},
    {"platform/window.h", "#include \"qt/qt_window.h\"", "room platform/qt, which room platform"},
    {"text/reader.cpp", "  #  include \"platform/window.h\"", "room platform, which room text"},
    {"age/reader.cpp", "#include \"files/internal/flush.h\"", "internal to room files"},
    {"files/writer.cpp", "#include \"files/internal/flush.h\"", ""},
    {"platform/qt/qt_window.cpp", "#include <QtWidgets/QWidget>", ""},
    {"platform/qt/qt_window.cpp", "#include \"platform/window.h\"", ""},
    {"platform/qt/qt_window.cpp", "#include \"editor/frmMain.h\"", "room editor"},
    {"app/main.cpp", "#include \"editor/frmMain.h\"", ""},
    {"app/main.cpp", "#include <QApplication>", ""},
    {"app/main.cpp", "#include <vector>", ""},
    {"mystery/thing.cpp", "#include <vector>", "lies in no room"},
};

void writeSource(const TempFolder& folder, const std::filesystem::path& relative,
                 const std::string& text) {
    // Folders that already exist are no error here, so several files can be planted in one room.
    std::filesystem::create_directories((folder.root() / relative).parent_path());
    folder.write(relative.string(), text);
}

// The project's own table of rooms, so that the cases check the arrows the build links.
void copyRoomTable(const TempFolder& folder) {
    // copy_file fails when the target exists, so call this once per folder.
    std::filesystem::copy_file(KESTRELLE_ROOM_TABLE, folder.root() / kRoomTable);
}

TEST(Layering, AUseOfNoRoomIsReported) {
    TempFolder folder;
    // The tree holds no sources, so the one violation can come only from checking the table
    // itself. The arrow from engine to files passes because files has a row; storage has none.
    folder.write(kRoomTable, "engine: files\nfiles: storage\n");

    const auto violations = findViolations(folder.root());

    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(describe(violations.front()), "rooms.txt: room files uses storage, which is no room");
}

TEST(Layering, IncludesAreAllowedOnlyDownTheArrows) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.include);
        // A new tree for each row keeps one row's file from adding violations to the next.
        TempFolder folder;
        // The headers must really exist: an include that resolves to no file under the root is
        // skipped, and a row expecting a refusal would then see no violation.
        for (const char* header :
             {"services/clock.h", "files/files.h", "files/internal/flush.h", "editor/frmMain.h",
              "dialogs/frmProtect.h", "platform/window.h", "platform/qt/qt_window.h"}) {
            writeSource(folder, header, "#pragma once\n");
        }
        // Without the table no rooms are read, and every planted file would be reported as lying
        // in no room.
        copyRoomTable(folder);
        // Written after the stubs because a row may name one of them: platform/window.h must end
        // up holding the row's include, not the bare stub.
        writeSource(folder, c.file, std::string("#pragma once\n\n") + c.include + "\n");

        const auto violations = findViolations(folder.root());

        if (*c.refusal == '\0') {
            // The message is evaluated only on failure, so front() is never called on an empty
            // vector.
            EXPECT_TRUE(violations.empty()) << describe(violations.front());
        } else {
            ASSERT_EQ(violations.size(), 1u);
            // The including file is blamed, not the header, and its path is relative to the source
            // root.
            EXPECT_EQ(violations.front().file, c.file);
            EXPECT_NE(describe(violations.front()).find(c.refusal), std::string::npos)
                << describe(violations.front());
        }
    }
}

TEST(Layering, ReportNamesTheFileAndLine) {
    TempFolder folder;
    copyRoomTable(folder);
    writeSource(folder, "editor/frmMain.h", "#pragma once\n");
    writeSource(folder, "files/files.h",
                "#pragma once\n\n#include <string>\n#include \"editor/frmMain.h\"\n");

    const auto violations = findViolations(folder.root());

    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(describe(violations.front()),
              "files/files.h:4: includes editor/frmMain.h of room editor, which room files "
              "must not know");
}

// A small table of its own for each case, with sources that leave at most one arrow unused.
struct ArrowCase {
    const char* table;
    std::vector<std::pair<const char*, const char*>> sources;  // file, its include line
    const char* report;  // the one expected report; empty when every arrow is used
};

TEST(Layering, AnArrowThatNoIncludeUsesIsReported) {
    const ArrowCase cases[] = {
        {"engine: files\nfiles:\n", {{"engine/protect.cpp", "#include \"files/files.h\""}}, ""},
        {"engine: files\nfiles:\n",
         {{"engine/protect.cpp", "#include <vector>"}},
         "rooms.txt: room engine uses files, but no include of room engine does"},
        // An include that reaches a room only through another does not use the arrow to the
        // room between.
        {"editor: dialogs files\ndialogs: files\nfiles:\n",
         {{"editor/frmMain.cpp", "#include \"files/files.h\""},
          {"dialogs/frmProtect.cpp", "#include \"files/files.h\""}},
         "rooms.txt: room editor uses dialogs, but no include of room editor does"},
        // A file's include of its own room uses no arrow.
        {"files: services\nservices:\n",
         {{"files/files.cpp", "#include \"files/files.h\""}},
         "rooms.txt: room files uses services, but no include of room files does"},
        {"app: Qt\n", {{"app/main.cpp", "#include <QApplication>"}}, ""},
        {"app: Qt\n",
         {{"app/main.cpp", "#include <vector>"}},
         "rooms.txt: room app stands on Qt, but no include of room app does"},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.table);
        TempFolder folder;
        folder.write(kRoomTable, c.table);
        // Planted even where the table has no files room, as in the app cases. It then lies in no
        // room, but findUnusedArrows returns only unused arrows and drops the scan's violations.
        writeSource(folder, "files/files.h", "#pragma once\n");
        for (const auto& [file, include] : c.sources) {
            writeSource(folder, file, std::string(include) + "\n");
        }

        const auto unused = findUnusedArrows(folder.root());

        if (*c.report == '\0') {
            EXPECT_TRUE(unused.empty()) << describe(unused.front());
        } else {
            ASSERT_EQ(unused.size(), 1u);
            EXPECT_EQ(describe(unused.front()), c.report);
        }
    }
}

}  // namespace
}  // namespace kestrelle::layering
