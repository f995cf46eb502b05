// SPDX-License-Identifier: MIT
#include <QMdiArea>
#include <QMdiSubWindow>

#include "main_window_fixture.h"
#include "modal_answer.h"

namespace kestrelle::platform::qt {
namespace {

// The document window and two dialogs over it, as the program has them: the document window
// comes first, and a dialog disables it until the dialog unloads.
class WindowActivation : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        showActive();
        document_ = platform_.loadWindow(form("RTFPrint", BorderStyle::Sizable));
        document_->show();
    }

    void TearDown() override {
        about_.reset();
        protect_.reset();
        document_.reset();
        MainWindowFixture::TearDown();
    }

    // Loads and shows a dialog; the document window is disabled while it is open.
    std::unique_ptr<Window> openDialog(const char* name) {
        std::unique_ptr<Window> dialog = platform_.loadWindow(form(name, BorderStyle::FixedSingle));
        document_->setEnabled(false);
        dialog->show();
        return dialog;
    }

    // Unloads a dialog; as in the program, that enables the document window again even
    // while another dialog is still open.
    void closeDialog(std::unique_ptr<Window>& dialog) {
        document_->setEnabled(true);
        dialog.reset();
        qt_testing::deletePendingWidgets();
    }

    QString activeWindow() {
        const QMdiSubWindow* active = area().activeSubWindow();
        return active != nullptr ? active->objectName() : QString();
    }
    QString frontWindow() {
        QString front;
        for (const QMdiSubWindow* window : area().subWindowList(QMdiArea::StackingOrder)) {
            if (window->isVisible()) {
                front = window->objectName();
            }
        }
        return front;
    }

    std::unique_ptr<Window> document_;
    std::unique_ptr<Window> protect_;
    std::unique_ptr<Window> about_;

private:
    static FormSpec form(const char* name, BorderStyle border) {
        ControlSpec box;
        box.kind = ControlKind::TextBox;
        box.name = "txtInput";
        box.place = {120, 120, 1500, 300};
        FormSpec design;
        design.name = name;
        design.caption = name;
        design.size = {3000, 2000};
        design.border = border;
        design.controls = {box};
        return design;
    }
    QMdiArea& area() { return *widget().findChild<QMdiArea*>(); }
};

// Qt's document area activated the next window in creation order, the document window,
// which then covered the dialog that was still open.
TEST_F(WindowActivation, ClosingAboutBringsBackTheProtectDialogNotTheDocument) {
    protect_ = openDialog("frmProtect");
    about_ = openDialog("frmAbout");
    closeDialog(about_);
    EXPECT_EQ(activeWindow(), "frmProtect");
    EXPECT_EQ(frontWindow(), "frmProtect");
}

TEST_F(WindowActivation, ClosingTheDialogBehindLeavesTheActiveOneInFront) {
    protect_ = openDialog("frmProtect");
    about_ = openDialog("frmAbout");
    closeDialog(protect_);
    EXPECT_EQ(activeWindow(), "frmAbout");
    EXPECT_EQ(frontWindow(), "frmAbout");
}

TEST_F(WindowActivation, ClosingTheLastDialogBringsBackTheDocument) {
    about_ = openDialog("frmAbout");
    closeDialog(about_);
    EXPECT_EQ(activeWindow(), "RTFPrint");
    EXPECT_EQ(frontWindow(), "RTFPrint");
}

}  // namespace
}  // namespace kestrelle::platform::qt
