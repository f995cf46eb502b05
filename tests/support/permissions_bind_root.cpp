// SPDX-License-Identifier: MIT
#include "support/permissions_bind_root.h"

#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace kestrelle::test_support {

namespace {

// Both live in the first word of the capability sets.
constexpr std::uint32_t kPermissionOverrides =
    (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH);

// glibc has no wrapper for these two calls; libcap would be a dependency for two calls.
bool changeEffective(bool raise) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, sets) != 0) return false;
    if (raise) {
        sets[0].effective |= sets[0].permitted & kPermissionOverrides;
    } else {
        sets[0].effective &= ~kPermissionOverrides;
    }
    return ::syscall(SYS_capset, &header, sets) == 0;
}

}  // namespace

PermissionsBindRoot::PermissionsBindRoot() {
    if (::geteuid() != 0) {
        holds_ = true;
        return;
    }
    // Without this, a program started as root would get every capability back.
    previousSecureBits_ = ::prctl(PR_GET_SECUREBITS);
    secureBitsSet_ = previousSecureBits_ >= 0 &&
                     ::prctl(PR_SET_SECUREBITS, previousSecureBits_ | SECBIT_NOROOT) == 0;
    lowered_ = changeEffective(false);
    holds_ = secureBitsSet_ && lowered_;
}

PermissionsBindRoot::~PermissionsBindRoot() {
    if (lowered_) changeEffective(true);
    if (secureBitsSet_) ::prctl(PR_SET_SECUREBITS, previousSecureBits_);
}

}  // namespace kestrelle::test_support
