#include "editor/RTFPrint.h"

#include "editor/frmMain.h"

namespace kestrelle::editor {

namespace {
constexpr const char* kRichText = "RichTextBox1";
}

RTFPrint::RTFPrint(platform::Platform& platform, frmMain& main)
    : platform_(platform), main_(main) {}

RTFPrint::~RTFPrint() = default;

void RTFPrint::Load() {
    const platform::TwipSize area = main_.window().scaleSize();
    window_ = platform_.loadWindow({
        .name = "RTFPrint",
        .size = area,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls = {{.kind = platform::ControlKind::RichText,
                      .name = kRichText,
                      .place = {0, 0, area.width, area.height}}},
        // No closeRequested: the document window lives as long as the main window.
    });
    Form_Load();
}

void RTFPrint::Show() {
    window_->show();
}

void RTFPrint::Unload() {
    window_.reset();
}

void RTFPrint::Form_Load() {
    const platform::TwipSize area = main_.window().scaleSize();
    window_->move({0, 0, area.width, area.height});
}

std::string RTFPrint::Text() const {
    return window_->textBox(kRichText).text();
}

void RTFPrint::Clear() {
    window_->textBox(kRichText).setText("");
}

bool RTFPrint::isBlank() const {
    return Text().find_first_not_of(' ') == std::string::npos;
}

}  // namespace kestrelle::editor
