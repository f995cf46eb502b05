// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrelle::age {

// Bytes for a passphrase or a key: in locked memory that is never swapped out, between guard
// pages, and wiped when they go.
class SecureBytes {
public:
    explicit SecureBytes(std::size_t size);
    static SecureBytes copyOf(std::span<const unsigned char> bytes);
    static SecureBytes copyOf(std::string_view text);
    ~SecureBytes();
    SecureBytes(SecureBytes&& other) noexcept;
    SecureBytes& operator=(SecureBytes&& other) noexcept;
    SecureBytes(const SecureBytes&) = delete;
    SecureBytes& operator=(const SecureBytes&) = delete;

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    std::span<unsigned char> span() { return {bytes_, size_}; }
    std::span<const unsigned char> span() const { return {bytes_, size_}; }

private:
    unsigned char* bytes_;
    std::size_t size_;
};

// Overwrites all the room of a string that held a passphrase in ordinary memory, as far as
// its capacity, and empties it.
void wipe(std::string& secret);

// Wipes the strings it names when its scope ends, however it ends: for a passphrase that a
// window gave in ordinary memory.
class WipedAtScopeEnd {
public:
    template <typename... Secrets>
    explicit WipedAtScopeEnd(Secrets&... secrets) : secrets_{&secrets...} {}
    ~WipedAtScopeEnd() {
        for (std::string* secret : secrets_) wipe(*secret);
    }
    WipedAtScopeEnd(const WipedAtScopeEnd&) = delete;
    WipedAtScopeEnd& operator=(const WipedAtScopeEnd&) = delete;

private:
    std::vector<std::string*> secrets_;
};

// Makes libsodium ready for use; every entry to the room calls it first. Throws when the
// library cannot start (no source of randomness).
void requireSodium();

}  // namespace kestrelle::age
