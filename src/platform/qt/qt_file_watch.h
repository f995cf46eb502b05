// SPDX-License-Identifier: MIT
#pragma once

#include <QFileSystemWatcher>
#include <functional>
#include <string>

#include "platform/file_watch.h"

namespace kestrelle::platform::qt {

// One file watched by Qt. A save by rename (editors', sync tools') replaces the inode and drops
// the path from the watch: it is watched again whenever it is there.
class QtFileWatch final : public FileWatch {
public:
    QtFileWatch(const std::string& path, std::function<void()> changed);

private:
    QFileSystemWatcher watcher_;
    QString path_;
};

}  // namespace kestrelle::platform::qt
