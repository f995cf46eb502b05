// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/qt_file_watch.h"

namespace kestrelle::platform::qt {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Another program's write, a save by rename that replaces the inode, and a write after it:
// each is told, on real files.
TEST(FileWatch, TellsOfWritesAndOfAFileRenamedOverTheOneWatched) {
    QTemporaryDir folder;
    const QString path = folder.filePath("notes.txt");
    writeFile(path, "milk\n");
    int told = 0;
    const QtFileWatch watch(path.toStdString(), [&told] { ++told; });
    constexpr int kBoundMs = 5000;

    writeFile(path, "milk\neggs\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, kBoundMs));

    told = 0;
    // As editors and sync tools save: the new file renamed over the old one at once, so that
    // whichever event tells of it, the new file is there to be watched again.
    writeFile(folder.filePath("new.tmp"), "cheese\n");
    ASSERT_EQ(std::rename(QFile::encodeName(folder.filePath("new.tmp")).constData(),
                          QFile::encodeName(path).constData()),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }, kBoundMs));

    told = 0;
    writeFile(path, "cheese\nbread\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return told > 0; }, kBoundMs));
}

}  // namespace
}  // namespace kestrelle::platform::qt
