// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/files.h"
#include "files/work.h"
#include "services/clock.h"

namespace kestrelle::engine {

// Writes the protected ".kst" file next to sourcePath. Completed or Failed.
files::Result protectFile(const std::string& sourcePath, std::string_view password,
                          services::Clock& clock, services::RandomNumbers& random,
                          files::ProgressSink& progress, files::Files& files = files::systemFiles(),
                          files::ExistingOutput existing = files::ExistingOutput::Replaced);

// Writes the ".txt" file next to protectedPath when the password matches.
// WrongPassword, Completed or Failed.
files::Result unprotectFile(const std::string& protectedPath, std::string_view password,
                            files::ProgressSink& progress,
                            files::Files& files = files::systemFiles(),
                            files::ExistingOutput existing = files::ExistingOutput::Replaced);

}  // namespace kestrelle::engine
