// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/window.h"

namespace kestrelle::platform {

// A menu entry or, with entries, a menu. The caption "-" makes a separator.
struct MenuSpec {
    std::string name;
    std::string caption;          // with its access-key marker "&"
    std::string shortcut;         // "Ctrl+N", "F2", "Del"; empty for none
    std::function<void()> click;  // a menu: raised when it opens, before its entries show
    std::vector<MenuSpec> entries;
    bool list = false;  // a submenu whose entries the program sets with setMenuList
};

// A toolbar button; an empty key makes a separator.
struct ToolButtonSpec {
    std::string key;
    std::string tooltip;
    int picture = 0;  // 1-based index into MainWindowSpec::pictures
};

struct MainWindowSpec {
    std::string caption;
    bool maximised = false;
    std::vector<MenuSpec> menus;
    // Freedesktop icon names; the platform takes the theme's icon where it has one and
    // its own picture of the same name otherwise.
    std::vector<std::string> pictures;
    std::vector<ToolButtonSpec> buttons;
    std::function<void(const std::string& key)> buttonClick;
    // The user closed the main window by its close box; gives whether the close may go on.
    // Left empty, the window closes.
    std::function<bool()> closed;
    // The document area (scaleSize) changed size: the window was resized, or a bar took its
    // room.
    std::function<void()> resized;
    // The user dropped a file (a local one, from a file manager) onto the window.
    std::function<void(const std::string& path)> fileDropped;
};

// The multiple-document main window with its menu bar, toolbar and status bar. The
// status bar has three panels: the status text, then the time and the date, which keep
// themselves current.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual void show() = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual MousePointer mousePointer() const = 0;
    virtual void setMousePointer(MousePointer pointer) = 0;

    virtual TwipSize scaleSize() const = 0;  // the document area between toolbar and status bar

    virtual bool menuEnabled(std::string_view name) const = 0;
    virtual void setMenuEnabled(std::string_view name, bool enabled) = 0;
    // Toolbar buttons by their keys; an unknown key throws std::out_of_range.
    virtual bool buttonEnabled(std::string_view key) const = 0;
    virtual void setButtonEnabled(std::string_view key, bool enabled) = 0;

    // Replaces the entries of a submenu with these captions (their "&" marks the access key);
    // choosing one calls `chosen` with its place in the list. An empty list disables the
    // submenu.
    virtual void setMenuList(std::string_view menu, const std::vector<std::string>& captions,
                             std::function<void(std::size_t)> chosen) = 0;

    virtual std::string statusText() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void refreshStatusBar() = 0;  // repaint now, before the work that follows
};

}  // namespace kestrelle::platform
