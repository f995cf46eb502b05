// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <string>

namespace kestrelle::platform::qt {

// The picture of a freedesktop icon name: the icon theme's where it has one, else our own
// drawing of the same name, so that a desktop without a theme still shows every picture.
QIcon picture(const std::string& name);

// The program's own icon, drawn at whatever size a window asks, for every window.
QIcon programIcon();

}  // namespace kestrelle::platform::qt
