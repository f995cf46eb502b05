// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "platform/passphrase_question.h"

class QWidget;

namespace kestrelle::platform::qt {

// The modal passphrase window: a box that hides what is typed, a second one when the question
// asks for it, Show (which shows what is typed), OK and Cancel; Enter in a box presses OK. None
// when the user cancelled.
std::optional<TypedPassphrase> runPassphraseWindow(QWidget* parent,
                                                   const PassphraseQuestion& question);

}  // namespace kestrelle::platform::qt
