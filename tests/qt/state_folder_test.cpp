// SPDX-License-Identifier: MIT
// Where the program keeps its state, read from the environment as the XDG base directories say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/qt/qt_platform.h"

namespace kestrelle::platform::qt {
namespace {

// Sets a variable for the test's length, or unsets it, and puts it back afterwards.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StateFolder, IsUnderXdgStateHomeWhenItIsAnAbsolutePathAndUnderHomeOtherwise) {
    const struct {
        std::optional<std::string> stateHome;
        std::string folder;
    } rows[] = {
        {"/var/state-of/ann", "/var/state-of/ann/kestrelle"},
        {std::nullopt, "/home/ann/.local/state/kestrelle"},
        {"", "/home/ann/.local/state/kestrelle"},
        {"relative/state", "/home/ann/.local/state/kestrelle"},
    };
    const EnvironmentVariable home("HOME", "/home/ann");
    for (const auto& row : rows) {
        const EnvironmentVariable stateHome("XDG_STATE_HOME", row.stateHome);
        EXPECT_EQ(QtPlatform().stateFolder(), row.folder) << row.stateHome.value_or("(unset)");
    }
}

}  // namespace
}  // namespace kestrelle::platform::qt
