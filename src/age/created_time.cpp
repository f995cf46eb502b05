// SPDX-License-Identifier: MIT
#include "age/created_time.h"

namespace kestrelle::age {

// Formats a time in the local zone and puts a colon into its offset, since strftime's %z gives
// +0200 where RFC 3339 wants +02:00.
std::string createdTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[40] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string created = text;
    constexpr std::size_t kOffsetMinutes = 2;
    if (created.size() > kOffsetMinutes) created.insert(created.size() - kOffsetMinutes, ":");
    return created;
}

}  // namespace kestrelle::age
