// SPDX-License-Identifier: MIT
#pragma once

namespace kestrelle::platform {

// A file watched for what another program does to it, for as long as this lives.
class FileWatch {
public:
    virtual ~FileWatch() = default;
};

}  // namespace kestrelle::platform
