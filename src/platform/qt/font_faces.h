// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include "platform/form_spec.h"

namespace kestrelle::platform::qt {

// The font a control declares, in its named face where the system has it and otherwise in
// that face's metric twin, so that texts laid out for the named face still fit.
QFont fontOf(const FontSpec& design);

}  // namespace kestrelle::platform::qt
