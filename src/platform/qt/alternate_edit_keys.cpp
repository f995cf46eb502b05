// SPDX-License-Identifier: MIT
#include "platform/qt/alternate_edit_keys.h"

#include <array>
#include <utility>

namespace kestrelle::platform::qt {

namespace {

const std::array<std::pair<QKeyCombination, QKeyCombination>, 3> kAlternates{{
    {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
    {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
    {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
}};

}  // namespace

QList<QKeySequence> withAlternateKeys(const QKeySequence& key) {
    QList<QKeySequence> keys{key};
    for (const auto& [usual, alternate] : kAlternates) {
        if (key == QKeySequence(usual)) {
            keys << QKeySequence(alternate);
        }
    }
    return keys;
}

}  // namespace kestrelle::platform::qt
