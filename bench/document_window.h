// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/main_window.h"
#include "platform/qt/document_control.h"
#include "platform/qt/qt_platform.h"
#include "platform/rich_text_box.h"
#include "platform/window.h"

namespace kestrelle::bench {

// The document window as the editor makes it, over the program's platform, shown: the control
// that the benchmarks time, the typing font set and bound to a Letter page's line. Needs a
// QApplication.
class DocumentWindow {
public:
    static constexpr int kLineWidthTwips = 9360;  // Letter paper less one-inch margins

    DocumentWindow();

    platform::RichTextBox& document() { return *document_; }
    platform::qt::DocumentControl& control() { return *control_; }

private:
    platform::qt::QtPlatform platform_;
    std::unique_ptr<platform::MainWindow> main_;
    std::unique_ptr<platform::Window> window_;
    platform::RichTextBox* document_ = nullptr;
    platform::qt::DocumentControl* control_ = nullptr;
};

}  // namespace kestrelle::bench
