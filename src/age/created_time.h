// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>
#include <string>

namespace kestrelle::age {

// A time as age-keygen writes it in an identity file's "# created:" line (RFC 3339, local
// time): 2024-05-01T09:30:00+02:00.
std::string createdTime(std::time_t time);

}  // namespace kestrelle::age
