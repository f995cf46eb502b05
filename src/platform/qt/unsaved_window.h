// SPDX-License-Identifier: MIT
#pragma once

#include "platform/unsaved_question.h"

class QWidget;

namespace kestrelle::platform::qt {

// The modal list of unsaved documents, each with its check box (the list "lstUnsaved"), and
// Save, Don't Save and Cancel below it; Enter saves.
UnsavedAnswer runUnsavedWindow(QWidget* parent, const UnsavedQuestion& question);

}  // namespace kestrelle::platform::qt
