// SPDX-License-Identifier: MIT
#include "services/freed_memory.h"

#include <malloc.h>

namespace kestrelle::services {

namespace {

// What a freed byte becomes; a new block's bytes are its complement until written. Any value
// but 0, which turns the overwriting off.
constexpr int kFreedByte = 0xa5;

}  // namespace

void overwriteFreedMemory() {
    mallopt(M_PERTURB, kFreedByte);
}

void scrubFreedMemory() {
    malloc_trim(0);
}

}  // namespace kestrelle::services
