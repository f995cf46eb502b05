// SPDX-License-Identifier: MIT
#include "age/secure_bytes.h"

#include <sodium.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace kestrelle::age {

void requireSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("the cryptography library libsodium cannot start");
}

void wipe(std::string& secret) {
    // Within its size: growing to the capacity moves nothing.
    secret.resize(secret.capacity());
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

SecureBytes::SecureBytes(std::size_t size) : size_(size) {
    requireSodium();
    // Never a null pointer, not even for no bytes: libsodium takes none.
    bytes_ = static_cast<unsigned char*>(sodium_malloc(std::max<std::size_t>(size, 1)));
    if (bytes_ == nullptr) throw std::bad_alloc();
}

SecureBytes SecureBytes::copyOf(std::span<const unsigned char> bytes) {
    SecureBytes copy(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.bytes_);
    return copy;
}

SecureBytes SecureBytes::copyOf(std::string_view text) {
    return copyOf({reinterpret_cast<const unsigned char*>(text.data()), text.size()});
}

SecureBytes::~SecureBytes() {
    sodium_free(bytes_);  // wipes them first; takes a null pointer after a move
}

SecureBytes::SecureBytes(SecureBytes&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SecureBytes& SecureBytes::operator=(SecureBytes&& other) noexcept {
    if (this != &other) {
        sodium_free(bytes_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

}  // namespace kestrelle::age
