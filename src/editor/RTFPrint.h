#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::editor {

class frmMain;

// The document window: one rich-text control, RichTextBox1, whose content is the document.
class RTFPrint {
public:
    RTFPrint(platform::Platform& platform, frmMain& main);
    ~RTFPrint();
    RTFPrint(const RTFPrint&) = delete;
    RTFPrint& operator=(const RTFPrint&) = delete;

    void Load();
    void Show();
    void Unload();

    void Form_Load();

    // The dialogs and the About window switch its Enabled while they are open.
    platform::Window& window() { return *window_; }

    std::string Text() const;  // the document as plain text
    void Clear();              // empties the document
    // Blank: nothing but spaces (code 32 only; tabs and line breaks count as text).
    bool isBlank() const;

private:
    platform::Platform& platform_;
    frmMain& main_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::editor
