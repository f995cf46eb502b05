// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"

namespace kestrelle::fake {

// Settings held in memory for one test; the test reads and sets them directly.
class FakeSettings final : public platform::Settings {
public:
    std::string text(std::string_view key, std::string_view fallback) const override {
        const auto found = texts.find(key);
        // The fallback stands in only for a key that is not there; a text stored empty comes back
        // empty.
        return found == texts.end() ? std::string(fallback) : found->second;
    }
    void setText(std::string_view key, std::string_view value) override {
        texts.insert_or_assign(std::string(key), std::string(value));
    }
    std::vector<std::string> list(std::string_view key) const override {
        const auto found = lists.find(key);
        // A missing key and a list stored empty look the same to the caller.
        return found == lists.end() ? std::vector<std::string>{} : found->second;
    }
    void setList(std::string_view key, const std::vector<std::string>& values) override {
        lists.insert_or_assign(std::string(key), values);
    }

    // std::less<> lets find() take a std::string_view without building a std::string for each
    // lookup; text() and list() need it to compile.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::vector<std::string>, std::less<>> lists;
};

}  // namespace kestrelle::fake
