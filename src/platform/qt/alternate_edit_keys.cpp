// SPDX-License-Identifier: MIT
#include "platform/qt/alternate_edit_keys.h"

#include <array>
#include <utility>

namespace kestrelle::platform::qt {

namespace {

const std::array<std::pair<QKeyCombination, QKeyCombination>, 8> kAlternates{{
    {Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
    {Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
    {Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y},
    // The plus sign needs Shift on many keyboards: Ctrl and the key under it zoom in too.
    {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
    // The next and previous document, as tabs go in Kate and gedit; Shift+Tab reaches Qt as
    // Backtab.
    {Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_Tab},
    {Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab},
    {Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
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
