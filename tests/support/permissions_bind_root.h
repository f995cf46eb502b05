// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::test_support {

// Root reads and writes whatever a file's permissions say. While one of these lives, they bind
// the calling thread even so: root's two capabilities that pass over them are lowered for this
// thread, and the threads it starts meanwhile inherit that; the programs it starts get no
// capabilities as root. Everything is raised again when it goes. For anyone but root it does
// nothing. holds() is false where the capabilities cannot be changed (a test then skips).
class PermissionsBindRoot {
public:
    PermissionsBindRoot();
    ~PermissionsBindRoot();
    PermissionsBindRoot(const PermissionsBindRoot&) = delete;
    PermissionsBindRoot& operator=(const PermissionsBindRoot&) = delete;

    bool holds() const { return holds_; }

private:
    bool holds_ = false;
    bool lowered_ = false;
    bool secureBitsSet_ = false;
    int previousSecureBits_ = 0;
};

}  // namespace kestrelle::test_support
