// SPDX-License-Identifier: MIT
#pragma once

#include "platform/main_window.h"

namespace kestrelle::editor {

class frmMain;

inline constexpr const char* kMainCaption = "Kestrelle v1.2";

// The main window's menus, toolbar and pictures, with their events bound to `form`.
platform::MainWindowSpec mainWindowDesign(frmMain& form);

}  // namespace kestrelle::editor
