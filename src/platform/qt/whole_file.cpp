// SPDX-License-Identifier: MIT
#include "platform/qt/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/platform_error.h"

namespace kestrelle::platform::qt {

namespace {

// Read in pieces of this size where the file's size is not known beforehand.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;

}  // namespace

std::string readWholeFile(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!QFileInfo::exists(file.fileName())) {
        throw PlatformError(kFileNotFound, "File not found: " + path);
    }
    const auto failure = [&file, &path] {
        return PlatformError(kGeneralFailure,
                             "Cannot read " + path + ": " + file.errorString().toStdString());
    };
    if (!file.open(QIODevice::ReadOnly)) {
        throw failure();
    }
    // The size is a first guess: a file may grow while it is read, or tell no size at all. One
    // byte more than the size finds the end without growing the buffer.
    std::string bytes(static_cast<std::size_t>(file.size()) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() + std::max(bytes.size(), kPieceSize));
        }
        const qint64 read =
            file.read(bytes.data() + filled, static_cast<qint64>(bytes.size() - filled));
        if (read < 0) {
            throw failure();
        }
        if (read == 0) {
            break;
        }
        filled += static_cast<std::size_t>(read);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace kestrelle::platform::qt
