// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/common_dialog.h"
#include "text/text_form.h"

namespace kestrelle::editor {

// What Save As offers beside the file name: the encoding (with or without a byte order mark)
// and the line ends, each set to the document's form as it stands.
std::vector<platform::DialogChoice> formChoices(const text::TextForm& form);

// The form those choices give, as the user left them, for a document of form `form`.
text::TextForm chosenForm(const text::TextForm& form,
                          const std::vector<platform::DialogChoice>& choices);

}  // namespace kestrelle::editor
