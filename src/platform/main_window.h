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
    bool list = false;       // a submenu whose entries the program sets with setMenuList
    bool checkable = false;  // an entry with a check mark, which only the program sets
};

// A toolbar button; an empty key makes a separator.
struct ToolButtonSpec {
    std::string key;
    std::string tooltip;
    int picture = 0;  // 1-based index into MainWindowSpec::pictures
};

// The find bar's events: the text to find or one of its options changed as the user typed or
// clicked; Find Next (Enter in the find box); Find Previous (Shift+Enter); Replace (Enter in the
// replace box); Replace All; the user hid the bar (Escape, or its close button), which
// forgetFindBar does not raise.
struct FindBarSpec {
    std::function<void()> change;
    std::function<void()> findNext;
    std::function<void()> findPrevious;
    std::function<void()> replace;
    std::function<void()> replaceAll;
    std::function<void()> closed;
};

// What the find bar holds.
struct FindRequest {
    std::string text;
    std::string replacement;
    bool matchCase = false;
    bool wholeWords = false;
    bool regularExpression = false;
};

// A tab above the document area: a document's name, and as its tooltip its file's path.
struct DocumentTab {
    std::string caption;
    std::string tooltip;
    bool operator==(const DocumentTab&) const = default;
};

// A bar above the document, as editors show a file changed on disk: a text and its buttons, and
// no window of its own. A button pressed hides it and calls `chosen` with the button's place.
struct NoticeSpec {
    std::string text;
    std::vector<std::string> buttons;
    std::function<void(std::size_t place)> chosen;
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
    // The user chose a document's tab, or asked to close one (its close button, or a middle
    // click on it); each gives the tab's place.
    std::function<void(std::size_t place)> documentChosen;
    std::function<void(std::size_t place)> documentCloseAsked;
    FindBarSpec findBar;
};

// The multiple-document main window with its menu bar, toolbar, find bar and status bar. The
// status bar has five panels: the status text, the caret's place, the document's form, then the
// time and the date, which keep themselves current.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual void show() = 0;
    // Shown, it comes in front of the desktop's other windows and takes the keyboard, as far as
    // the window manager lets a program raise itself.
    virtual void bringToFront() = 0;
    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string& caption) = 0;
    virtual MousePointer mousePointer() const = 0;
    virtual void setMousePointer(MousePointer pointer) = 0;

    virtual TwipSize scaleSize() const = 0;  // the document area between toolbar and status bar

    virtual bool menuEnabled(std::string_view name) const = 0;
    virtual void setMenuEnabled(std::string_view name, bool enabled) = 0;
    // The check mark of a checkable entry; a click leaves it to the entry's command.
    virtual bool menuChecked(std::string_view name) const = 0;
    virtual void setMenuChecked(std::string_view name, bool checked) = 0;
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
    virtual std::string positionText() const = 0;
    virtual void setPositionText(const std::string& text) = 0;  // the caret's place panel
    // The panel after it: the form the document is saved in (its encoding, line ends).
    virtual std::string formText() const = 0;
    virtual void setFormText(const std::string& text) = 0;
    // A warning that stays in the status bar, beside the status text, until it is replaced or
    // emptied: something the user must know for as long as it holds. Empty, none shows.
    virtual std::string warningText() const = 0;
    virtual void setWarningText(const std::string& text) = 0;

    // The find bar, under the document area, hidden at first. Showing it (again) puts the
    // focus in its find box with the box's text selected; `text`, unless empty, replaces that
    // text. The replace box and its buttons show only when `replacing`. Escape in the bar
    // hides it and gives the focus back to the document window.
    virtual void showFindBar(bool replacing, const std::string& text) = 0;
    virtual bool findBarShown() const = 0;
    virtual FindRequest findRequest() const = 0;
    // The text beside the find box that tells how many matches there are ("3 of 17"); empty,
    // none shows.
    virtual std::string findCount() const = 0;
    virtual void setFindCount(const std::string& text) = 0;
    // Shows the notice, in place of any shown before.
    virtual void showNotice(const NoticeSpec& notice) = 0;
    virtual void hideNotice() = 0;
    // Empty while none shows.
    virtual std::string noticeText() const = 0;

    // The tabs above the document area, one for each open document, `active` the one shown.
    // Setting them raises no documentChosen.
    virtual void setDocumentTabs(const std::vector<DocumentTab>& tabs, std::size_t active) = 0;
    virtual std::vector<DocumentTab> documentTabs() const = 0;
    virtual std::size_t activeDocumentTab() const = 0;

    // Hides the find bar and empties its find and replace boxes, their undo history with them:
    // what was searched for is a piece of the text.
    virtual void forgetFindBar() = 0;
};

}  // namespace kestrelle::platform
