// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "files/files.h"

namespace kestrelle::files {

// An output that writes into the existing regular file `replaced` itself (the file `target`
// leads to) rather than renaming a new one over it; see InPlaceWhereNeeded. The bytes are held
// until commit(), which first copies the old file into `copiesFolder`, so that nothing of the
// file changes before it. None when the file cannot be opened for writing either; messages
// name `target`.
std::unique_ptr<OutputFile> openInPlace(const std::string& target, const std::string& replaced,
                                        const std::string& copiesFolder);

}  // namespace kestrelle::files
