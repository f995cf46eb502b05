// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "files/work.h"

namespace kestrelle::age {

// For the work on the editor's text, which shows no progress bar.
class NoProgress final : public files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

}  // namespace kestrelle::age
