// SPDX-License-Identifier: MIT
#pragma once

#include "age/age_files.h"
#include "dialogs/protection_dialog.h"

namespace kestrelle::dialogs {

// A damaged, cut short or unreadable file is a failure, told with its reason.
WorkResult toWorkResult(const age::Result& result);

}  // namespace kestrelle::dialogs
