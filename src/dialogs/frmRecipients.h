// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "age/keys.h"
#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::dialogs {

// The "Encrypt for Recipients..." window: the list of whom the document is encrypted for,
// added from a recipients file, a pasted line ("age1..." or "ssh-ed25519 ...") or the user's
// own identity files, and removed one by one; Save hands the list on. A line that age keys
// cannot use is refused, saying why. The document window takes no input while it is open.
class frmRecipients {
public:
    // Runs once the window is gone, with the recipients to save the document for.
    using Chosen = std::function<void(const std::vector<age::Recipient>& recipients)>;

    frmRecipients(platform::Platform& platform, platform::MainWindow& main,
                  platform::Window& document);
    ~frmRecipients();
    frmRecipients(const frmRecipients&) = delete;
    frmRecipients& operator=(const frmRecipients&) = delete;

    // What the document's save does once Save hands the list on.
    enum class Saving {
        AsksWhere,      // the save dialog follows: "Save..."
        WithoutDialog,  // nothing more is asked, the file being known or not needed: "Save"
    };

    // Loads the window listing the recipients of these lines (the ones no longer taken left
    // out), or brings it forward when it is loaded already for the same kind of save.
    void Show(const std::vector<std::string>& lines, Chosen chosen,
              Saving saving = Saving::AsksWhere);
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    void cmdAddLine_Click();
    void cmdAddFile_Click();
    void cmdAddOwn_Click();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void Form_Unload();

private:
    platform::FormSpec design();
    void add(std::vector<age::Recipient> more);
    void showList();
    void showRefusal(const std::string& text, const std::string& reason);

    platform::Platform& platform_;
    platform::MainWindow& main_;
    platform::Window& document_;
    std::vector<age::Recipient> recipients_;
    Chosen chosen_;
    Saving saving_ = Saving::AsksWhere;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::dialogs
