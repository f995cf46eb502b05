// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::editor {

// What the document area shows in place of a locked document: its name and the Unlock...
// button, which takes the focus.
class frmLocked {
public:
    frmLocked(platform::Platform& platform, std::function<void()> unlock);
    ~frmLocked();
    frmLocked(const frmLocked&) = delete;
    frmLocked& operator=(const frmLocked&) = delete;

    // Loaded (again) and shown for the document of that name, filling the document area.
    void Show(const std::string& documentName, const platform::TwipSize& area);
    // Out of sight; unloaded only by the next Show or Unload, since it may be hidden from its
    // own button's click.
    void Hide();
    void Unload();
    // The document area changed size: the view fills it still.
    void fitToArea(const platform::TwipSize& area);

    void cmdUnlock_Click();

private:
    platform::Platform& platform_;
    std::function<void()> unlock_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::editor
