// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include "platform/form_spec.h"

namespace kestrelle::platform::qt {

// Builds the widget that a control declaration describes, placed in parent's client area.
// The rich-text control leaves the menus' shortcut keys to the menus.
QWidget* buildControl(const ControlSpec& design, QWidget& parent,
                      const QList<QKeySequence>& menuShortcuts);

}  // namespace kestrelle::platform::qt
