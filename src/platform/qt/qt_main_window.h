// SPDX-License-Identifier: MIT
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <map>
#include <string>
#include <vector>

#include "platform/main_window.h"
#include "platform/qt/document_tabs.h"
#include "platform/qt/find_bar.h"
#include "platform/qt/main_window_widget.h"
#include "platform/qt/notice_bar.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;

namespace kestrelle::platform::qt {

// The multiple-document main window built from its declaration: menus, toolbar, a
// document area in the desktop's workspace colour, the find bar under it, and a status bar with
// the status text, the caret's place, the time and the date. Destroying it deletes the window once
// control is back in the event loop.
class QtMainWindow final : public MainWindow {
public:
    explicit QtMainWindow(const MainWindowSpec& design);
    ~QtMainWindow() override;
    QtMainWindow(const QtMainWindow&) = delete;
    QtMainWindow& operator=(const QtMainWindow&) = delete;

    QMainWindow& widget() { return *window_; }
    QMdiArea& documentArea() { return *area_; }
    // Every menu entry's shortcut key, for the controls that must leave those keys alone.
    QList<QKeySequence> menuShortcuts() const;

    void show() override;
    void bringToFront() override;
    std::string caption() const override;
    void setCaption(const std::string& caption) override;
    MousePointer mousePointer() const override { return pointer_; }
    void setMousePointer(MousePointer pointer) override;

    TwipSize scaleSize() const override;

    bool menuEnabled(std::string_view name) const override;
    void setMenuEnabled(std::string_view name, bool enabled) override;
    bool menuChecked(std::string_view name) const override;
    void setMenuChecked(std::string_view name, bool checked) override;
    bool buttonEnabled(std::string_view key) const override;
    void setButtonEnabled(std::string_view key, bool enabled) override;

    void setMenuList(std::string_view menu, const std::vector<std::string>& captions,
                     std::function<void(std::size_t)> chosen) override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    void refreshStatusBar() override;
    std::string positionText() const override;
    std::string formText() const override;
    void setFormText(const std::string& text) override;
    std::string warningText() const override;
    void setWarningText(const std::string& text) override;
    void setPositionText(const std::string& text) override;
    void showFindBar(bool replacing, const std::string& text) override;
    bool findBarShown() const override;
    void forgetFindBar() override;
    FindRequest findRequest() const override;
    std::string findCount() const override;
    void setFindCount(const std::string& text) override;
    void showNotice(const NoticeSpec& notice) override;
    void hideNotice() override;
    std::string noticeText() const override;
    void setDocumentTabs(const std::vector<DocumentTab>& tabs, std::size_t active) override;
    std::vector<DocumentTab> documentTabs() const override;
    std::size_t activeDocumentTab() const override;

private:
    void addMenu(QMenu& parent, const MenuSpec& design);
    void addMenus(const MainWindowSpec& design);
    void addToolBar(const MainWindowSpec& design);
    void addStatusBar();
    void focusDocument();
    QAction& menuAction(std::string_view name) const;
    QAction& button(std::string_view key) const;

    QPointer<MainWindowWidget> window_;
    QMdiArea* area_ = nullptr;
    DocumentTabs* tabs_ = nullptr;
    NoticeBar* notice_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusText_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* form_ = nullptr;
    QLabel* warning_ = nullptr;
    FindBar* findBar_ = nullptr;
    bool maximised_ = false;
    std::map<std::string, QAction*, std::less<>> menuActions_;
    std::map<std::string, QAction*, std::less<>> buttons_;
    std::vector<QMetaObject::Connection> handlers_;
    // The entries of the lists set by setMenuList, by the list's name.
    std::map<std::string, std::vector<QMetaObject::Connection>, std::less<>> listHandlers_;
    QPointer<QObject> resizeWatcher_;  // goes with this object: it calls into the program
    MousePointer pointer_ = MousePointer::Default;
};

}  // namespace kestrelle::platform::qt
