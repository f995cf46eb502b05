// SPDX-License-Identifier: MIT
#include "platform/qt/dropped_file.h"

#include <QUrl>

namespace kestrelle::platform::qt {

// Returns the path of the first URL that is a local file, passing over remote ones before it; null
// data gives an empty string.
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) return url.toLocalFile();
    }
    return {};
}

}  // namespace kestrelle::platform::qt
