// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "editor/recovery_folder.h"
#include "platform/main_window.h"
#include "platform/platform.h"
#include "platform/window.h"

namespace kestrelle::editor {

// The "Unsaved Text" window: every copy that ended runs left, listed at once. The selected one
// is recovered, or discarded for good after a question; Later closes the window and keeps the
// rest for the next start. A copy that cannot be recovered is listed with the reason, and may
// only be discarded. The document window takes no input while it is open.
class frmRecovery {
public:
    // `recover` shows a copy as the unsaved document it was; false when it did not.
    frmRecovery(platform::Platform& platform, platform::MainWindow& main,
                platform::Window& document, RecoveryFolder& folder,
                std::function<bool(const FoundCopy&)> recover);
    ~frmRecovery();
    frmRecovery(const frmRecovery&) = delete;
    frmRecovery& operator=(const frmRecovery&) = delete;

    // Loads the window over these copies and shows it; none, no window.
    void Show(std::vector<FoundCopy> copies);
    void Unload();
    bool loaded() const { return window_ != nullptr; }

    void cmdRecover_Click();
    void cmdDiscard_Click();
    void cmdLater_Click();

private:
    platform::FormSpec design();
    void showCopies();
    // The selected copy's place; none, after saying so, when no line is selected.
    std::optional<std::size_t> selected();
    void forget(std::size_t place);

    platform::Platform& platform_;
    platform::MainWindow& main_;
    platform::Window& document_;
    RecoveryFolder& folder_;
    const std::function<bool(const FoundCopy&)> recover_;
    std::vector<FoundCopy> copies_;
    std::unique_ptr<platform::Window> window_;
};

}  // namespace kestrelle::editor
