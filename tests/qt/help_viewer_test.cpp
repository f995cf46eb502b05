// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "platform/qt/help_viewer.h"
#include "platform/qt/qt_platform.h"

namespace kestrelle::platform::qt {
namespace {

// A page long enough to scroll, under its own title.
QByteArray longPage() {
    QByteArray page = "<html><head><title>Test Help</title></head><body><h1>Contents</h1>";
    // The 200 paragraphs make the page taller than the viewer, and the closing "The end" lets a
    // test see that the whole page was loaded.
    for (int line = 1; line <= 200; ++line) {
        page += "<p>Line " + QByteArray::number(line) + "</p>";
    }
    return page + "<p>The end</p></body></html>";
}

// Returns void because ASSERT needs that; a failure ends this helper but not the calling test. The
// file is closed on return, so the bytes are on hand for whoever opens it next.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Makes a folder the current one for as long as it lives.
class CurrentFolder {
public:
    // The old folder is stored in the initialiser, before the body changes it.
    explicit CurrentFolder(const QString& folder) : previous_(QDir::currentPath()) {
        QDir::setCurrent(folder);
    }
    // Declare the object after the QTemporaryDir it points to. It is then destroyed first, and the
    // temporary folder is no longer the current one when it is removed.
    ~CurrentFolder() { QDir::setCurrent(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    QString previous_;
};

// Escape closes it, as it closes the program's other windows.
TEST(HelpViewer, OpensTheFileAtItsTopUnderItsTitleEachTimeAndEscapeClosesIt) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("manual.hlp"));
    write(path, longPage());
    HelpViewer viewer;

    viewer.open(path);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Test Help"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("The end")));
    EXPECT_EQ(viewer.verticalScrollBar()->value(), 0);

    viewer.moveCursor(QTextCursor::End);
    // Proves that the view has really scrolled, as otherwise the second open() would have nothing
    // to reset.
    ASSERT_GT(viewer.verticalScrollBar()->value(), 0);
    viewer.open(path);
    EXPECT_EQ(viewer.verticalScrollBar()->value(), 0);
    EXPECT_EQ(viewer.textCursor().position(), 0);

    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::keyClick(&viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());
}

TEST(HelpViewer, FileThatCannotBeReadIsReportedInTheViewerByNameAndReason) {
    QTemporaryDir folder;
    // A folder under a help file's name exists but cannot be read as a file, which makes a second
    // kind of failure beside the missing one.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.hlp")));
    for (const QString& name : {QStringLiteral("missing.hlp"), QStringLiteral("folder.hlp")}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        // A new viewer for each name, so the second case cannot pass on the message left by the
        // first.
        HelpViewer viewer;

        viewer.open(path);

        EXPECT_TRUE(viewer.isVisible());
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Kestrelle Help"));
        const QString shown = viewer.toPlainText();
        EXPECT_TRUE(shown.contains(QStringLiteral("The help file could not be opened.")));
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path)));
        // The reason's wording depends on the system, so the pattern asks just for some visible
        // character after the label.
        EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("Reason: \\S"))));
    }
}

TEST(HelpViewer, ShowsAHelpFileThatAppearedAfterItsMessage) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("manual.hlp"));
    HelpViewer viewer;
    // Nothing is there yet, so this leaves the viewer showing its failure message, which the
    // second open() must replace.
    viewer.open(path);

    write(path, longPage());
    viewer.open(path);

    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Test Help"));
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("The end")));
}

TEST(HelpFile, IsLookedForInTheCurrentFolderThenInTheDataFolder) {
    QTemporaryDir current;
    QTemporaryDir data;
    const QString name = QStringLiteral("manual.hlp");
    const CurrentFolder inCurrent(current.path());

    EXPECT_EQ(findHelpFile(name, data.path()), name);  // neither: the viewer reports the name
    write(data.filePath(name), longPage());
    EXPECT_EQ(findHelpFile(name, data.path()), data.filePath(name));
    write(current.filePath(name), longPage());
    // Both folders now hold the file and the current one wins. The result is the bare name, which
    // works as a path relative to that folder.
    EXPECT_EQ(findHelpFile(name, data.path()), name);
}

TEST(HelpFile, ShowHelpOpensTheViewerOnTheFileInTheCurrentFolder) {
    QTemporaryDir folder;
    write(folder.filePath(QStringLiteral("kestrelle.hlp")), longPage());
    const CurrentFolder inFolder(folder.path());
    QtPlatform platform;

    platform.showHelp("kestrelle.hlp");

    const auto viewers = QApplication::topLevelWidgets();
    // The platform does not hand out its viewer, so the test searches the application's top-level
    // widgets by object name and takes one that is visible.
    const auto viewer = std::find_if(viewers.begin(), viewers.end(), [](QWidget* widget) {
        return widget->objectName() == QStringLiteral("helpViewer") && widget->isVisible();
    });
    ASSERT_NE(viewer, viewers.end());
    // This title comes from the page written above; the failure message would carry "Kestrelle
    // Help".
    EXPECT_EQ((*viewer)->windowTitle(), QStringLiteral("Test Help"));
}

// The manual that is installed with the program.
TEST(HelpFile, ShippedManualHasItsTitleAndEveryLinkReachesAPlaceInIt) {
    const QString path = QStringLiteral(KESTRELLE_HELP_FILE);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    QSet<QString> places;
    // All anchors are gathered before a link is checked, because a link may point further down the
    // page.
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("<a name=\"([^\"]+)\">")).globalMatch(page)) {
        places.insert(match.captured(1));
    }
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(page)) {
        const QString link = match.captured(1);
        // A link such as "#intro" passes if an anchor is named "intro". One that leads out of the
        // manual fails for want of the "#".
        EXPECT_TRUE(link.startsWith('#') && places.contains(link.mid(1))) << link.toStdString();
    }

    HelpViewer viewer;
    viewer.open(path);
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Kestrelle Help"));
    // The title alone proves little, since the failure message has the same one. This text has to
    // come from the manual.
    EXPECT_TRUE(viewer.toPlainText().contains(QStringLiteral("kestrelle-cli")));
}

}  // namespace
}  // namespace kestrelle::platform::qt
