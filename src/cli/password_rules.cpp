#include "cli/password_rules.h"

#include <algorithm>

#include "engine/file_work.h"

namespace kestrelle::cli {

namespace {

// The password is UTF-8; every byte but a continuation byte starts a character.
std::size_t countCharacters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

}  // namespace

std::optional<PasswordRefusal> refusePassword(Action action, std::string_view password) {
    if (engine::isPasswordEmpty(password)) return PasswordRefusal::Empty;
    if (action == Action::Protect && countCharacters(password) > maxPasswordCharacters) {
        return PasswordRefusal::TooLong;
    }
    return std::nullopt;
}

}  // namespace kestrelle::cli
