// SPDX-License-Identifier: MIT
#include "document_window.h"

#include <QApplication>

#include "platform/qt/qt_main_window.h"

namespace kestrelle::bench {

// Loads the main window before the document form, since the Qt control is looked up last among the
// main window's own children.
DocumentWindow::DocumentWindow() {
    using namespace platform;
    MainWindowSpec mainDesign;
    mainDesign.caption = "Kestrelle";
    main_ = platform_.loadMainWindow(mainDesign);
    FormSpec design;
    design.name = "RTFPrint";
    // 9360 + 200 = 9560 twips, a little wider than the line the text is bound to below.
    design.size = {kLineWidthTwips + 200, 10000};
    design.border = BorderStyle::None;
    ControlSpec control;
    control.kind = ControlKind::RichText;
    control.name = "RichTextBox1";
    control.place = {0, 0, 15000, 10000};
    design.controls = {control};
    window_ = platform_.loadWindow(design);
    document_ = &window_->richTextBox("RichTextBox1");
    document_->setSelFontName("Courier New");
    document_->setSelFontSize(10);
    platform_.printer().setTargetDevice(*document_, kLineWidthTwips);
    main_->show();
    window_->show();
    QApplication::processEvents();
    // The name must equal control.name above: findChild gives null when nothing matches, and
    // control() dereferences the pointer.
    control_ = static_cast<qt::QtMainWindow&>(*main_).widget().findChild<qt::DocumentControl*>(
        "RichTextBox1");
}

}  // namespace kestrelle::bench
