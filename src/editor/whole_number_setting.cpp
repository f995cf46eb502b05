// SPDX-License-Identifier: MIT
#include "editor/whole_number_setting.h"

#include <charconv>
#include <string>

namespace kestrelle::editor {

// Accepts the text only when from_chars uses all of it and the number is in range: with `largest`
// 60, "60" gives 60, while "61", "-1", "5x" and an empty text give `fallback`, which is itself not
// checked against `largest`.
int wholeNumberSetting(const platform::Settings& settings, std::string_view key, int fallback,
                       int largest) {
    const std::string value = settings.text(key, "");
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < 0 ||
        number > largest)
        return fallback;
    return number;
}

}  // namespace kestrelle::editor
