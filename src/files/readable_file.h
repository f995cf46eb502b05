// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace kestrelle::files {

// Why the file cannot be read, as the core tools say it, naming it by its file name alone
// ("notes.txt: No such file or directory"); empty when it can. Nothing is opened: a FIFO or a
// device there is left for the reader, which refuses it.
std::string whyNotReadable(const std::string& path);

}  // namespace kestrelle::files
