// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <memory>

#include "platform/qt/qt_platform.h"

namespace kestrelle::platform::qt {
namespace {

// Gives the first match, or null if there is none. Hidden windows are found too, so a caller must
// check visibility itself.
QWidget* topLevelNamed(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name) {
            return widget;
        }
    }
    return nullptr;
}

// A window of its own on the desktop, as the welcome window is, before any main window exists.
TEST(DesktopWindow, StandsAloneWithItsTitleFontsAndCloseBox) {
    QtPlatform platform;
    int closeRequests = 0;
    ControlSpec title;
    title.kind = ControlKind::Label;
    title.name = "lblTitle";
    // Left, top, width and height in twips, 1440 to the inch: at 96 dots per inch, 58, 20, 152 and
    // 33 pixels.
    title.place = {870, 300, 2280, 495};
    title.text = "Kestrelle v1.2";
    title.font = FontSpec{"Times New Roman", 20.25, true, true};
    FormSpec design;
    design.name = "frmWelcome";
    design.caption = "Welcome";
    design.size = {6690, 4140};
    design.border = BorderStyle::FixedSingle;
    design.minButton = false;
    design.maxButton = false;
    design.showInTaskbar = false;
    design.parent = WindowParent::Desktop;
    design.controls = {title};
    // The counter is captured by reference; it is declared before the window and so outlives it.
    design.closeRequested = [&closeRequests] { ++closeRequests; };

    std::unique_ptr<Window> window = platform.loadWindow(design);
    window->show();

    QWidget* shown = topLevelNamed(QStringLiteral("frmWelcome"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowType(), Qt::Tool);  // kept out of the task bar
    EXPECT_FALSE(shown->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal limits leave the user no size to drag to, which is how the fixed border shows in Qt.
    EXPECT_EQ(shown->minimumSize(), shown->maximumSize());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Welcome"));

    const auto* label = shown->findChild<QLabel*>(QStringLiteral("lblTitle"));
    ASSERT_NE(label, nullptr);
    // The font asked for comes first, then the substitute used where it is not installed.
    EXPECT_EQ(label->font().families(),
              (QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}));
    // pointSizeF keeps the quarter point that the integer pointSize would lose.
    EXPECT_EQ(label->font().pointSizeF(), 20.25);
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().italic());

    // close() sends the window a close event. It reaches the form as one request, and the window
    // stays until the form acts on it.
    shown->close();
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(shown->isVisible());  // the form decides whether it unloads
}

}  // namespace
}  // namespace kestrelle::platform::qt
