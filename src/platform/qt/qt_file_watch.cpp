// SPDX-License-Identifier: MIT
#include "platform/qt/qt_file_watch.h"

#include <QFileInfo>

namespace kestrelle::platform::qt {

QtFileWatch::QtFileWatch(const std::string& path, std::function<void()> changed)
    : path_(QFile::decodeName(path.c_str())) {
    watcher_.addPath(path_);
    // The folder tells of a file renamed over the one watched, or made again after it went.
    watcher_.addPath(QFileInfo(path_).absolutePath());
    const auto rearmAndTell = [this, changed = std::move(changed)] {
        if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
        changed();
    };
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, rearmAndTell);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, rearmAndTell);
}

}  // namespace kestrelle::platform::qt
