// SPDX-License-Identifier: MIT
// Each window on a dark desktop at twice the resolution (this program runs with
// QT_SCALE_FACTOR=2): its screenshot kept in the evidence folder, every label readable against
// its window and shown whole, and the pictures drawn at the screen's resolution.
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <string>

#include "modal_answer.h"
#include "platform/qt/pictures.h"
#include "platform/qt/readable_colour.h"
#include "program_fixture.h"
#include "start/frmStart.h"

namespace kestrelle::qt_testing {
namespace {

using platform::qt::contrastRatio;
using platform::qt::kReadableContrast;

// The guidelines' ratio is (lighter luminance + 0.05) / (darker luminance + 0.05). Black against
// white gives 1.05 / 0.05 = 21, the largest value, and a colour against itself gives 1. The
// swapped first two rows show that the order of the arguments does not matter.
TEST(ContrastRatio, FollowsTheMeasureOfTheWebsGuidelines) {
    const struct {
        QColor first;
        QColor second;
        double ratio;
    } rows[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {Qt::blue, Qt::white, 8.59},
        {Qt::blue, QColor(0x35, 0x35, 0x35), 1.43},
        {Qt::gray, Qt::gray, 1.0},
    };
    // The expected ratios are rounded to two decimals, hence the tolerance of 0.01.
    for (const auto& row : rows) {
        EXPECT_NEAR(contrastRatio(row.first, row.second), row.ratio, 0.01)
            << row.first.name().toStdString() << " on " << row.second.name().toStdString();
    }
}

// A dark palette as desktops give one: light text on dark grey, a light blue for links.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x23, 0x23, 0x23);
    const QColor text(0xee, 0xee, 0xee);
    // Without a colour group, setColor sets the role for active, inactive and disabled widgets
    // alike, so a window that loses the activation keeps these colours.
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    dark.setColor(QPalette::Midlight, QColor(0x48, 0x48, 0x48));
    dark.setColor(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    dark.setColor(QPalette::Dark, QColor(0x18, 0x18, 0x18));
    dark.setColor(QPalette::Shadow, Qt::black);
    return dark;
}

// What is wrong with the labels of `window`, one a line: too little contrast, or text cut off.
std::string labelProblems(QWidget& window) {
    QStringList problems;
    // One background serves all the labels: the window's own palette colour, not a pixel taken
    // from the screen.
    const QColor background = window.palette().color(QPalette::Window);
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show once the window does, so the answer does
        // not depend on the window being on screen.
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        const QString name = label->objectName().isEmpty() ? label->text() : label->objectName();
        // The colour comes from the label's own palette, so a label that sets its own text colour
        // is measured with that one.
        const double ratio =
            contrastRatio(label->palette().color(QPalette::WindowText), background);
        if (ratio < kReadableContrast) {
            problems << QStringLiteral("%1: contrast %2").arg(name).arg(ratio, 0, 'f', 2);
        }
        // The height of a wrapping label depends on the width it was given: text that breaks into
        // three lines there needs three lines of height, which sizeHint() alone would not tell.
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        if (needed > label->height()) {
            problems << QStringLiteral("%1: %2 pixels high, needs %3")
                            .arg(name)
                            .arg(label->height())
                            .arg(needed);
        }
    }
    // No problems join to the empty string, which the tests compare with, so a failure prints the
    // list itself.
    return problems.join(QLatin1Char('\n')).toStdString();
}

// Keeps the window's picture as evidence and checks that it was drawn at twice the resolution.
void keepScreenshot(QWidget& window, const QString& name) {
    // grab() draws the widget into a pixmap at its device pixel ratio: at 2.0, a window of 300 by
    // 200 gives 600 by 400 pixels.
    const QPixmap shot = window.grab();
    EXPECT_EQ(shot.devicePixelRatio(), 2.0) << name.toStdString();
    const QDir folder(QStringLiteral(KESTRELLE_APPEARANCE_FOLDER));
    // mkpath also succeeds when the folder is there already. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString path = folder.filePath(name + QStringLiteral("-dark-2x.png"));
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
}

// The share of the pixels of `icon` drawn at `size` on a screen of twice the resolution that
// differ from its drawing at `size` doubled pixel for pixel: none for a picture that has only
// `size` pixels, many for a drawing that is rendered again at each resolution.
double shareOfFinerPixels(const QIcon& icon, QSize size) {
    constexpr qreal kRatio = 2.0;
    const QImage fine = icon.pixmap(size, kRatio).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage doubled =
        icon.pixmap(size, 1.0)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32)
            .scaled(size * kRatio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (fine.size() != doubled.size() || fine.isNull()) return 0.0;
    // Beyond what the rounding of one rendering against another changes.
    constexpr int kVisibleDifference = 24;
    int differing = 0;
    for (int y = 0; y < fine.height(); ++y) {
        for (int x = 0; x < fine.width(); ++x) {
            const QColor a = fine.pixelColor(x, y);
            const QColor b = doubled.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) > kVisibleDifference ||
                std::abs(a.green() - b.green()) > kVisibleDifference ||
                std::abs(a.blue() - b.blue()) > kVisibleDifference ||
                std::abs(a.alpha() - b.alpha()) > kVisibleDifference) {
                ++differing;
            }
        }
    }
    return static_cast<double>(differing) / (fine.width() * fine.height());
}

// A picture drawn again at twice the resolution changes at least this share of its pixels (its
// slopes and curves; the drawings kept to whole pixels change least, some 3 %); one that is only
// enlarged changes none.
constexpr double kSharpShare = 0.01;

class DarkDesktop : public ProgramFixture {
protected:
    static void SetUpTestSuite() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(darkPalette());
        // As the program does, so that the windows' title bars show its icon.
        QApplication::setWindowIcon(platform::qt::programIcon());
    }
    static void TearDownTestSuite() {
        QApplication::setPalette(QPalette());
        QApplication::setWindowIcon(QIcon());
    }
};

TEST_F(DarkDesktop, EveryWindowIsReadableAndWhole) {
    const QString letter = writeFile("letter.txt", "Dear Ann,\r\n");
    const struct {
        const char* window;
        std::function<void()> open;
    } windows[] = {
        {"RTFPrint", [] {}},
        {"frmProtect",
         [this, letter] {
             chooseInFileDialog(letter);
             main_->mnuProtectProtect_Click();
         }},
        {"frmUNProtect",
         [this] { main_->openFromDesktop(writeFile("letter.kst", "").toStdString()); }},
        {"frmEncrypt",
         [this, letter] {
             chooseInFileDialog(letter);
             main_->mnuProtectEncrypt_Click();
         }},
        {"frmAbout", [this] { main_->mnuHelpAbout_Click(); }},
        {"frmKeys", [this] { main_->mnuFileKeys_Click(); }},
        {"frmRecipients", [this] { main_->mnuFileEncryptForRecipients_Click(); }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.window);
        window.open();
        QMdiSubWindow* shown = childWindow(window.window);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(labelProblems(*shown), "");
        keepScreenshot(mainWindow(), QString::fromLatin1(window.window));
        if (shown->objectName() != QLatin1String("RTFPrint")) shown->close();
        deletePendingWidgets();
    }
}

// The marks on what find found, under the dark desktop's light text, and the find bar's count.
TEST_F(DarkDesktop, FoundMatchesAndTheirCountAreReadable) {
    main_->openFile(writeFile("cats.txt", "a cat\r\nconcat\r\n").toStdString());
    main_->mnuEditFind_Click();
    QTest::keyClicks(mainWindow().findChild<QLineEdit*>("txtFind"), "cat");
    platform::qt::PlainTextView& view = documentControl().plain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.marks().size() == 2; }, 5000));
    EXPECT_GE(contrastRatio(view.markBackground().color(), view.palette().color(QPalette::Text)),
              kReadableContrast);
    auto& count = *mainWindow().findChild<QLabel*>("lblFindCount");
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.text() == "1 of 2"; }, 5000));
    EXPECT_GE(contrastRatio(count.palette().color(QPalette::WindowText),
                            count.palette().color(QPalette::Window)),
              kReadableContrast);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count.width() >= count.sizeHint().width(); }, 5000))
        << count.width() << " pixels wide, needs " << count.sizeHint().width();
    keepScreenshot(mainWindow(), QStringLiteral("find-bar"));
}

TEST_F(DarkDesktop, WelcomeWindowIsReadableAndWhole) {
    start::frmStart welcome(platform_);
    welcome.Show();
    QWidget* window = nullptr;
    // The welcome window is no child of a main window, so it is looked for among the top-level
    // widgets; a hidden one of the same name is passed over.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmStart") && top->isVisible()) window = top;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(labelProblems(*window), "");
    keepScreenshot(*window, QStringLiteral("frmStart"));
}

TEST_F(DarkDesktop, ToolbarAndWindowPicturesAreDrawnAtTheScreensResolution) {
    auto* toolbar = mainWindow().findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->devicePixelRatioF(), 2.0);
    const QSize size = toolbar->iconSize();
    int pictures = 0;
    for (const QAction* action : toolbar->actions()) {
        if (action->isSeparator()) continue;
        SCOPED_TRACE(action->text().toStdString());
        EXPECT_EQ(action->icon().pixmap(size, 2.0).size(), size * 2);
        EXPECT_GT(shareOfFinerPixels(action->icon(), size), kSharpShare);
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(shareOfFinerPixels(platform::qt::programIcon(), QSize(16, 16)), kSharpShare);
    EXPECT_GT(shareOfFinerPixels(platform::qt::programIcon(), QSize(32, 32)), kSharpShare);
    keepScreenshot(*toolbar, QStringLiteral("Toolbar1"));
}

}  // namespace
}  // namespace kestrelle::qt_testing
