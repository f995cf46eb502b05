// SPDX-License-Identifier: MIT
#include "platform/qt/secret_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace kestrelle::platform::qt {
namespace {

// Checks that a secret on the clipboard carries a hint for clipboard managers, and that clearing
// removes it only while it is still there. Both tests work on the application's one clipboard.
QClipboard& clipboard() {
    return *QGuiApplication::clipboard();
}

TEST(SecretClipboard, IsMarkedForClipboardManagersAndClearedWhileItIsStillThere) {
    SecretClipboard secret;
    secret.put("the key");
    ASSERT_NE(clipboard().mimeData(), nullptr);
    EXPECT_EQ(clipboard().text(), "the key");
    EXPECT_EQ(clipboard().mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), "secret");

    secret.clear();
    EXPECT_EQ(clipboard().text(), "");
}

TEST(SecretClipboard, LeavesWhatWasCopiedSince) {
    SecretClipboard secret;
    secret.put("the key");
    // Setting new text replaces the whole clipboard content, the hint included, so the clear()
    // that follows must leave it alone.
    clipboard().setText(QStringLiteral("copied later"));
    secret.clear();
    EXPECT_EQ(clipboard().text(), "copied later");
    EXPECT_FALSE(clipboard().mimeData()->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
}

}  // namespace
}  // namespace kestrelle::platform::qt
