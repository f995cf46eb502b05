// SPDX-License-Identifier: MIT
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "main_window_fixture.h"
#include "modal_answer.h"
#include "platform/qt/plain_text_view.h"

namespace kestrelle::platform::qt {
namespace {

// Loads forms described by a FormSpec into the main window's MDI area and checks the Qt widgets
// that come of them. A test takes a ready-made spec, changes it where needed and hands it to
// loadWindow, whose result window_ owns. Input goes to the widgets, found by their control's name;
// results are read from the widgets, from the Window interface, or from clicks_, where handlers
// and menu commands note that they ran. Tests that depend on keyboard focus call showActive first.
class FormWindow : public MainWindowFixture {
protected:
    // Sets the four fields that the controls here share and leaves the rest at their defaults, so
    // a test states just what is special about a control.
    static ControlSpec control(ControlKind kind, std::string name, TwipRect place,
                               std::string text = "") {
        ControlSpec design;
        design.kind = kind;
        design.name = std::move(name);
        design.place = place;
        design.text = std::move(text);
        return design;
    }

    // Not static, as its handlers capture this to reach clicks_ and window_. The spec comes back
    // by value, and a test changes its copy before loading it, without effect on other tests.
    FormSpec passwordForm() {
        ControlSpec note = control(ControlKind::Label, "lblNote", {465, 195, 2910, 540},
                                   "Ensure that your Password is unique.");
        note.centred = true;
        ControlSpec frame =
            control(ControlKind::Frame, "fraPassword", {450, 870, 2910, 405}, "Password Selection");
        // The lowest byte is blue, so the caption is pure blue, which the test that draws the
        // frame looks for.
        frame.foreColour = 0x0000FF;
        ControlSpec password =
            control(ControlKind::TextBox, "txtPassword", {1890, 1635, 1485, 300});
        password.passwordChar = "*";
        password.maxLength = 12;
        ControlSpec yes = control(ControlKind::Button, "cmdYes", {540, 3200, 1215, 345}, "&Yes");
        yes.click = [this] { clicks_.push_back("cmdYes"); };
        ControlSpec no = control(ControlKind::Button, "cmdNo", {2145, 3200, 1215, 345}, "&No");
        // Destroys the window while its own button's click is still being handled. A test that
        // needs the window after pressing No must replace this handler.
        no.click = [this] { window_.reset(); };
        // Makes this the button that Escape presses.
        no.cancel = true;

        FormSpec form;
        form.name = "frmPassword";
        form.caption = "Protect a Text File";
        // The progress bar ends at 4530 + 375 = 4905 twips, which leaves 75 of the 4980 for the
        // title bar and borders.
        form.size = {3975, 4980};
        form.border = BorderStyle::FixedSingle;
        form.minButton = false;
        form.maxButton = false;
        form.controls = {
            note, frame, password,
            yes,  no,    control(ControlKind::ProgressBar, "ProgressBar1", {540, 4530, 2820, 375})};
        // Just notes the request and leaves the window loaded, so a test can see that the close
        // box itself closes nothing.
        form.closeRequested = [this] { clicks_.push_back("close box"); };
        return form;
    }

    // A form with a single text control, which loads as a PlainTextView. It has no handlers, so it
    // needs no fixture object.
    static FormSpec documentForm(std::string text) {
        FormSpec form;
        form.name = "RTFPrint";
        form.size = {6000, 4000};
        form.controls = {
            control(ControlKind::RichText, "RichTextBox1", {0, 0, 5000, 3000}, std::move(text))};
        return form;
    }

    // Gives the first window in the area, which is enough while a test loads one form at a time;
    // null means that none is left.
    QMdiSubWindow* subWindow() {
        const QList<QMdiSubWindow*> windows = widget().findChild<QMdiArea*>()->subWindowList();
        return windows.isEmpty() ? nullptr : windows.first();
    }
    template <typename Control>
    Control& widgetNamed(const char* name) {
        // Dereferences without a check: a window must be loaded and must hold a widget of this
        // name and type.
        return *subWindow()->findChild<Control*>(name);
    }
    // A twip is 1/1440 inch. At 96 dots per inch 15 twips make a pixel, so a width of 1485 gives
    // 99. The screen's own resolution is used so that the expected places hold on other displays.
    static int pixels(double twips) {
        return qRound(twips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440);
    }

    void TearDown() override {
        // The form's window goes before the base class takes down the main window that it stands
        // in.
        window_.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<Window> window_;
};

TEST_F(FormWindow, ControlsStandWhereTheFormPlacesThemInTwips) {
    window_ = platform_.loadWindow(passwordForm());
    EXPECT_EQ(widgetNamed<QLineEdit>("txtPassword").geometry(),
              QRect(pixels(1890), pixels(1635), pixels(1485), pixels(300)));

    // The place is given in twips here too: at 96 dots per inch, 120 and 240 put the window at 8,
    // 16.
    window_->move({120, 240, 3975, 4980});
    EXPECT_EQ(subWindow()->pos(), QPoint(pixels(120), pixels(240)));
}

// The declared size leaves room for a title bar as thin as the original desktop's.
TEST_F(FormWindow, FixedWindowGrowsRatherThanCutOffItsControls) {
    window_ = platform_.loadWindow(passwordForm());
    window_->show();
    EXPECT_TRUE(subWindow()->widget()->rect().contains(
        widgetNamed<QProgressBar>("ProgressBar1").geometry()));
    // The width must be exactly as declared, while the height may grow to make room for the title
    // bar.
    EXPECT_EQ(subWindow()->width(), pixels(3975));
    EXPECT_GE(subWindow()->height(), pixels(4980));
}

TEST_F(FormWindow, FixedBorderHasNeitherResizingNorMinimiseOrMaximise) {
    window_ = platform_.loadWindow(passwordForm());
    const Qt::WindowFlags flags = subWindow()->windowFlags();
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(subWindow()->minimumSize(), subWindow()->maximumSize());
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The close button is there because the form has a closeRequested handler.
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(FormWindow, PasswordBoxShowsStarsAndTakesAtMostTwelveCharacters) {
    window_ = platform_.loadWindow(passwordForm());
    QLineEdit& password = widgetNamed<QLineEdit>("txtPassword");
    // Sixteen letters are typed against a maxLength of 12, so "mnop" is dropped.
    QTest::keyClicks(&password, "abcdefghijklmnop");
    EXPECT_EQ(window_->textBox("txtPassword").text(), "abcdefghijkl");
    // The stars are just what is displayed; the text read above is what was typed.
    EXPECT_EQ(password.displayText(), QString(12, '*'));
}

// Show at a password box's end shows what is typed while it is on; Enter in a box runs its
// handler.
TEST_F(FormWindow, PasswordBoxShowsWhatIsTypedWhileShowIsOnAndEnterRunsItsHandler) {
    FormSpec form = passwordForm();
    for (ControlSpec& design : form.controls) {
        // Matched by name, so the change does not depend on the order of the controls.
        if (design.name != "txtPassword") continue;
        design.showToggle = true;
        design.enter = [this] { clicks_.push_back("Enter"); };
    }
    window_ = platform_.loadWindow(form);
    QLineEdit& password = widgetNamed<QLineEdit>("txtPassword");
    // The action is found by the control's name with "Show" added.
    auto* show = password.findChild<QAction*>("txtPasswordShow");
    ASSERT_NE(show, nullptr);
    // Each trigger switches the state over: the first shows the text, the second hides it again.
    show->trigger();
    EXPECT_EQ(password.echoMode(), QLineEdit::Normal);
    show->trigger();
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    QTest::keyClick(&password, Qt::Key_Return);
    EXPECT_EQ(clicks_, std::vector<std::string>{"Enter"});
}

// A locked box, as the Keys window's public key, takes no typing; its text is selected and copied.
TEST_F(FormWindow, LockedTextBoxTakesNoTypingAndItsTextIsCopied) {
    FormSpec form = passwordForm();
    ControlSpec key = control(ControlKind::TextBox, "txtPublicKey", {450, 2400, 2910, 300});
    key.locked = true;
    form.controls.push_back(key);
    window_ = platform_.loadWindow(form);
    window_->show();
    // Locking stops the user's typing but not the program, which can still set the text.
    window_->textBox("txtPublicKey").setText("age1public");
    QLineEdit& box = widgetNamed<QLineEdit>("txtPublicKey");
    QTest::keyClicks(&box, "typed");
    EXPECT_EQ(window_->textBox("txtPublicKey").text(), "age1public");
    box.selectAll();
    // A QLineEdit copies its selection just when its echo mode is Normal, so this also shows that
    // a locked box is not treated as a password box.
    box.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("age1public"));
}

// The line edit's own maximum length counts UTF-16 units: it cut twelve emoji to six.
TEST_F(FormWindow, PasswordBoxCountsAnEmojiAsOneCharacter) {
    window_ = platform_.loadWindow(passwordForm());
    QLineEdit& password = widgetNamed<QLineEdit>("txtPassword");
    const QString emoji = QString::fromUtf8("\U0001F600");
    for (int key = 0; key < 13; ++key) {
        // No key stands for an emoji, so it is sent as the text of an unknown key. It takes two
        // UTF-16 units, so the twelve that must stay are 24 units long, and the thirteenth press
        // must change nothing.
        QTest::sendKeyEvent(QTest::Click, &password, Qt::Key_unknown, emoji, Qt::NoModifier);
    }
    EXPECT_EQ(password.text().toStdString(), emoji.repeated(12).toStdString());

    // As with the line edit's own limit, what goes in is cut where it ends; the rest stays.
    password.setText("ab");
    password.setCursorPosition(1);
    // Two of the twelve places are taken, so ten of the thirteen emoji go in between "a" and "b".
    // The "b" after the cursor must not be pushed out.
    password.insert(emoji.repeated(13));
    EXPECT_EQ(password.text().toStdString(), ("a" + emoji.repeated(10) + "b").toStdString());
}

TEST_F(FormWindow, PasswordBoxHasTheFocusWhenShownAndEnterPressesNoButton) {
    // Keyboard focus is given to widgets in the active window, so the main window is shown and
    // made active before the form is loaded.
    showActive();
    window_ = platform_.loadWindow(passwordForm());
    window_->show();
    QLineEdit& password = widgetNamed<QLineEdit>("txtPassword");
    EXPECT_EQ(QApplication::focusWidget(), &password);

    QTest::keyClick(&password, Qt::Key_Return);
    // Neither button may act as a default one for the password box: Enter there must not start the
    // command.
    EXPECT_TRUE(clicks_.empty());
    // The label and the frame take no focus, so Tab goes from the password box straight to Yes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &widgetNamed<QPushButton>("cmdYes"));
}

// Enter did nothing on a button that had the focus, and Escape nothing at all.
TEST_F(FormWindow, EnterPressesTheFocusedButtonAndEscapeTheCancelOne) {
    showActive();
    FormSpec form = passwordForm();
    for (ControlSpec& control : form.controls) {
        // The form's own No handler would unload the window at the first Escape, and two more keys
        // are still to come.
        if (control.name == "cmdNo") control.click = [this] { clicks_.push_back("cmdNo"); };
    }
    window_ = platform_.loadWindow(form);
    window_->show();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // from the password box
    auto& yes = widgetNamed<QPushButton>("cmdYes");
    yes.setFocus();
    QTest::keyClick(&yes, Qt::Key_Return);
    QTest::keyClick(&yes, Qt::Key_Escape);
    // A click may come after its key press has returned, so events are run until all three are
    // noted.
    ASSERT_TRUE(qt_testing::runEventsUntil([&] { return clicks_.size() == 3; }));
    EXPECT_EQ(clicks_, (std::vector<std::string>{"cmdNo", "cmdYes", "cmdNo"}));
}

TEST_F(FormWindow, CloseBoxAsksTheFormAndTheWindowStays) {
    window_ = platform_.loadWindow(passwordForm());
    window_->show();
    subWindow()->close();
    EXPECT_EQ(clicks_, std::vector<std::string>{"close box"});
    // The close was refused: the form was asked, and its handler did not unload the window.
    EXPECT_TRUE(window_->visible());
}

// Qt's window menu offered Size and Stay on Top in a window of fixed size.
TEST_F(FormWindow, FixedWindowsMenuOffersOnlyMoveAndClose) {
    window_ = platform_.loadWindow(passwordForm());
    window_->show();
    QMenu& menu = *subWindow()->systemMenu();
    // Opened for real, so that the entries are in the state the user would see.
    subWindow()->showSystemMenu();
    QStringList offered;
    for (const QAction* action : menu.actions()) {
        // Entries that do not apply can stay in the menu hidden, so the test counts what is
        // visible, not what is there.
        if (!action->isSeparator() && action->isVisible()) {
            offered << action->text();
        }
    }
    menu.hide();
    EXPECT_EQ(offered, QStringList({"&Move", "&Close"}));
}

TEST_F(FormWindow, BorderlessWindowHasNoWindowMenu) {
    FormSpec form = documentForm("");
    form.border = BorderStyle::None;
    window_ = platform_.loadWindow(form);
    window_->show();
    EXPECT_EQ(subWindow()->systemMenu(), nullptr);
}

// A frame was drawn as its caption above an empty grey bar, which beside the progress bar
// looked like a second, empty one.
TEST_F(FormWindow, FrameIsItsCaptionSetIntoAnEtchedLineWithNothingBelow) {
    window_ = platform_.loadWindow(passwordForm());
    window_->show();
    QWidget& frame = widgetNamed<QWidget>("fraPassword");
    const QImage drawn = frame.grab().toImage();
    const int captionHeight = frame.fontMetrics().height();
    // Without rows below the caption the loop that follows would check nothing and still pass.
    ASSERT_GT(drawn.height(), captionHeight + 1);

    // The bottom left pixel stands for the background. The loop holds every pixel below the
    // caption to it, so a border or a filled area there is found.
    const QRgb background = drawn.pixel(0, drawn.height() - 1);
    for (int y = captionHeight + 1; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            ASSERT_EQ(drawn.pixel(x, y), background) << "drawn at " << x << ',' << y;
        }
    }
    // Looks down one column of the caption's rows, as the line's exact height within them is up to
    // the style.
    const auto drawnInCaptionRow = [&](int x) {
        for (int y = 0; y < captionHeight; ++y) {
            if (drawn.pixel(x, y) != background) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(drawnInCaptionRow(0)) << "the line begins at the left edge";
    EXPECT_TRUE(drawnInCaptionRow(drawn.width() - 1)) << "the line runs to the right edge";
    bool captionInItsColour = false;
    for (int y = 0; y < captionHeight; ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor colour = drawn.pixelColor(x, y);
            // Asks for more blue than red and green together, not for an exact colour, since
            // smoothed letter edges are mixed with the background. A grey of 128 gives 128 against
            // 256 and does not count.
            captionInItsColour |= colour.blue() > colour.red() + colour.green();
        }
    }
    EXPECT_TRUE(captionInItsColour);
}

TEST_F(FormWindow, FrameWithoutCaptionIsAnUnbrokenLine) {
    FormSpec form = passwordForm();
    // The frame is the second control in passwordForm's list, so this index must follow any change
    // of order there.
    form.controls[1].text.clear();
    window_ = platform_.loadWindow(form);
    window_->show();
    const QImage drawn = widgetNamed<QWidget>("fraPassword").grab().toImage();
    const QRgb background = drawn.pixel(0, drawn.height() - 1);
    for (int x = 0; x < drawn.width(); ++x) {
        // A column passes if something is drawn in any of its rows, so a gap one pixel wide is
        // enough to fail.
        bool drawnInColumn = false;
        for (int y = 0; y < drawn.height(); ++y) {
            drawnInColumn |= drawn.pixel(x, y) != background;
        }
        EXPECT_TRUE(drawnInColumn) << "gap at " << x;
    }
}

TEST_F(FormWindow, WindowWithoutCloseHandlerCannotBeClosed) {
    FormSpec form = passwordForm();
    // Without a handler there is nobody to ask, so the window gets no close button, and a close by
    // other means is refused as well.
    form.closeRequested = nullptr;
    window_ = platform_.loadWindow(form);
    window_->show();
    EXPECT_FALSE(subWindow()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    subWindow()->close();
    EXPECT_TRUE(window_->visible());
}

TEST_F(FormWindow, FormUnloadingItselfInItsOwnClickLeavesNoWindowBehind) {
    window_ = platform_.loadWindow(passwordForm());
    window_->show();
    widgetNamed<QPushButton>("cmdNo").click();
    // The handler has already run inside click(), so the Window object is gone at this point.
    EXPECT_EQ(window_, nullptr);
    // The widgets may outlive the Window object, since the button was still handling its click;
    // once the pending deletions have run, the MDI area must be empty.
    qt_testing::deletePendingWidgets();
    EXPECT_EQ(subWindow(), nullptr);
}

TEST_F(FormWindow, HourglassShowsOverTheWindow) {
    window_ = platform_.loadWindow(passwordForm());
    window_->setMousePointer(MousePointer::Hourglass);
    EXPECT_EQ(subWindow()->cursor().shape(), Qt::WaitCursor);
    window_->setMousePointer(MousePointer::Default);
    EXPECT_EQ(subWindow()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FormWindow, ControlOfAnotherNameOrKindIsRefused) {
    window_ = platform_.loadWindow(passwordForm());
    EXPECT_THROW(window_->textBox("txtNothing"), std::out_of_range);
    // The control exists but is a text box: a lookup has to match in kind as well as in name, and
    // both misses give the same exception.
    EXPECT_THROW(window_->progressBar("txtPassword"), std::out_of_range);
}

// The text control claims Ctrl+C and Del for itself unless told otherwise, and then the
// menu's Copy and Delete never run.
TEST_F(FormWindow, EditKeysInTheDocumentRunTheMenuCommands) {
    showActive();
    window_ = platform_.loadWindow(documentForm("some text"));
    window_->show();
    PlainTextView& document = widgetNamed<PlainTextView>("RichTextBox1");
    ASSERT_EQ(QApplication::focusWidget(), &document);

    QTest::keyClick(&document, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&document, Qt::Key_Delete);
    // Both keys must arrive as menu commands, noted in the order they were pressed.
    EXPECT_EQ(clicks_, (std::vector<std::string>{"mnuEditCopy", "mnuEditDelete"}));
    // The commands here just note their names, so unchanged text shows that the document did not
    // act on Del as well.
    EXPECT_EQ(window_->textBox("RichTextBox1").text(), "some text");
}

TEST_F(FormWindow, DisabledMenuEntryLeavesItsKeyToTheDocument) {
    showActive();
    window_ = platform_.loadWindow(documentForm("xsome text"));
    window_->show();
    // A disabled entry must let go of its shortcut, or Del would do nothing at all.
    main_->setMenuEnabled("mnuEditDelete", false);
    PlainTextView& document = widgetNamed<PlainTextView>("RichTextBox1");
    // Puts the cursor before the extra "x", which is then the one character that Del removes.
    QTest::keyClick(&document, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&document, Qt::Key_Delete);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(window_->textBox("RichTextBox1").text(), "some text");
}

// With text on the clipboard, Ctrl+V did nothing: the Paste entry, which had no command yet,
// took the key from the document.
TEST_F(FormWindow, MenuEntryWithoutCommandLeavesItsKeyToTheDocument) {
    showActive();
    // The text is on the clipboard before the form loads, so Ctrl+V has something to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    window_ = platform_.loadWindow(documentForm(""));
    window_->show();
    PlainTextView& document = widgetNamed<PlainTextView>("RichTextBox1");
    ASSERT_EQ(QApplication::focusWidget(), &document);

    QTest::keyClick(&document, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window_->textBox("RichTextBox1").text(), "pasted");
    // The text arrived by the document's own paste, as no menu command was noted.
    EXPECT_TRUE(clicks_.empty());
}

// Middle-click and drag-and-drop paste the same way as the view's paste(): only the plain text
// of what comes in.
TEST_F(FormWindow, DocumentTakesOnlyThePlainTextOfAnInsertion) {
    window_ = platform_.loadWindow(documentForm(""));
    // Offers the same content as HTML and as plain text, so the document has a choice to make. The
    // clipboard takes ownership in setMimeData, so the test does not delete it.
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>bold</b> <a href=\"x\">link</a>"));
    rich->setText(QStringLiteral("bold link"));
    QGuiApplication::clipboard()->setMimeData(rich);

    PlainTextView& document = widgetNamed<PlainTextView>("RichTextBox1");
    document.paste();
    EXPECT_EQ(window_->textBox("RichTextBox1").text(), "bold link");
}

}  // namespace
}  // namespace kestrelle::platform::qt
