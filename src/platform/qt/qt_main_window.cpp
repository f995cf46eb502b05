// SPDX-License-Identifier: MIT
#include "platform/qt/qt_main_window.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/qt/alternate_edit_keys.h"
#include "platform/qt/pictures.h"
#include "platform/qt/twips.h"

namespace kestrelle::platform::qt {

namespace {

constexpr int kClockIntervalMs = 1000;
constexpr int kPictureSize = 16;
constexpr double kNormalShareOfScreen = 0.75;

// Where the window goes when the user restores it from maximised: well inside the free
// area, so that its title bar is on the screen.
QRect normalPlace(const QRect& available) {
    QRect place(QPoint(), available.size() * kNormalShareOfScreen);
    place.moveCenter(available.center());
    return place;
}

// A panel's name says what its changing text is, for a screen reader.
QLabel* statusPanel(const QString& accessibleName) {
    auto* panel = new QLabel;
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAccessibleName(accessibleName);
    return panel;
}

// Tells the program each time the document area changes size.
class AreaResizeWatcher final : public QObject {
public:
    AreaResizeWatcher(QObject* parent, std::function<void()> resized)
        : QObject(parent), resized_(std::move(resized)) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Resize && resized_) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

}  // namespace

QtMainWindow::QtMainWindow(const MainWindowSpec& design)
    : window_(new MainWindowWidget(design.closed, design.fileDropped)),
      maximised_(design.maximised) {
    window_->setWindowTitle(QString::fromStdString(design.caption));
    area_ = new QMdiArea(window_);
    // The desktop's colour for the background of application workspaces.
    area_->setBackground(area_->palette().brush(QPalette::Dark));
    // When a window closes, the one active before it comes back (a dialog still open stays
    // in front), not the next one in creation order.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // The find bar takes its room from the document area, not from the status bar.
    auto* centre = new QWidget(window_);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new DocumentTabs(design.documentChosen, design.documentCloseAsked, centre);
    column->addWidget(tabs_);
    notice_ = new NoticeBar(centre);
    column->addWidget(notice_);
    column->addWidget(area_, 1);
    findBar_ = new FindBar(design.findBar, centre);
    column->addWidget(findBar_);
    handlers_.push_back(QObject::connect(findBar_, &FindBar::closed, [this] { focusDocument(); }));
    window_->setCentralWidget(centre);
    if (design.resized) {
        resizeWatcher_ = new AreaResizeWatcher(area_, design.resized);
        area_->viewport()->installEventFilter(resizeWatcher_);
    }
    addMenus(design);
    addToolBar(design);
    addStatusBar();
}

QtMainWindow::~QtMainWindow() {
    for (const auto& [name, handlers] : listHandlers_) {
        for (const QMetaObject::Connection& handler : handlers) QObject::disconnect(handler);
    }
    delete resizeWatcher_;
    for (const QMetaObject::Connection& handler : handlers_) {
        QObject::disconnect(handler);
    }
    if (window_ != nullptr) {
        findBar_->detach();
        window_->detach();
        window_->hide();
        window_->deleteLater();
    }
}

void QtMainWindow::showNotice(const NoticeSpec& notice) {
    notice_->showNotice(notice);
}

void QtMainWindow::hideNotice() {
    notice_->hideNotice();
}

std::string QtMainWindow::noticeText() const {
    return notice_->text().toStdString();
}

void QtMainWindow::setDocumentTabs(const std::vector<DocumentTab>& tabs, std::size_t active) {
    tabs_->setTabs(tabs, active);
}

std::vector<DocumentTab> QtMainWindow::documentTabs() const {
    return tabs_->tabs();
}

std::size_t QtMainWindow::activeDocumentTab() const {
    return static_cast<std::size_t>(std::max(tabs_->currentIndex(), 0));
}

void QtMainWindow::addMenus(const MainWindowSpec& design) {
    for (const MenuSpec& topMenu : design.menus) {
        QMenu* menu = window_->menuBar()->addMenu(QString::fromStdString(topMenu.caption));
        menuActions_.emplace(topMenu.name, menu->menuAction());
        if (topMenu.click) {
            handlers_.push_back(
                QObject::connect(menu, &QMenu::aboutToShow, [click = topMenu.click] { click(); }));
        }
        for (const MenuSpec& entry : topMenu.entries) {
            addMenu(*menu, entry);
        }
    }
}

void QtMainWindow::addMenu(QMenu& parent, const MenuSpec& design) {
    if (design.caption == "-") {
        menuActions_.emplace(design.name, parent.addSeparator());
        return;
    }
    if (!design.entries.empty() || design.list) {
        QMenu* menu = parent.addMenu(QString::fromStdString(design.caption));
        menu->setEnabled(!design.list);  // a list starts empty
        menuActions_.emplace(design.name, menu->menuAction());
        if (design.click) {
            handlers_.push_back(
                QObject::connect(menu, &QMenu::aboutToShow, [click = design.click] { click(); }));
        }
        for (const MenuSpec& entry : design.entries) {
            addMenu(*menu, entry);
        }
        return;
    }
    QAction* action = parent.addAction(QString::fromStdString(design.caption));
    menuActions_.emplace(design.name, action);
    action->setCheckable(design.checkable);
    const QKeySequence shortcut(QString::fromStdString(design.shortcut));
    if (!design.click) {
        // An entry without a command leaves its key to the focused control; the menu still
        // shows the key beside the caption.
        if (!shortcut.isEmpty()) {
            action->setText(action->text() + '\t' + shortcut.toString(QKeySequence::NativeText));
        }
        return;
    }
    action->setShortcuts(withAlternateKeys(shortcut));
    if (design.checkable) {
        // Qt turns the mark over before the command runs: it goes back, and the command sets it.
        handlers_.push_back(
            QObject::connect(action, &QAction::triggered, [action, click = design.click] {
                action->setChecked(!action->isChecked());
                click();
            }));
        return;
    }
    handlers_.push_back(
        QObject::connect(action, &QAction::triggered, [click = design.click] { click(); }));
}

void QtMainWindow::addToolBar(const MainWindowSpec& design) {
    QToolBar* bar = window_->addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    bar->setIconSize(QSize(kPictureSize, kPictureSize));
    for (const ToolButtonSpec& buttonSpec : design.buttons) {
        if (buttonSpec.key.empty()) {
            // A separator before the first button would only be a gap at the bar's edge.
            if (!bar->actions().isEmpty()) {
                bar->addSeparator();
            }
            continue;
        }
        const bool hasPicture = buttonSpec.picture >= 1 &&
                                buttonSpec.picture <= static_cast<int>(design.pictures.size());
        QAction* action = bar->addAction(
            hasPicture ? picture(design.pictures[static_cast<std::size_t>(buttonSpec.picture - 1)])
                       : QIcon(),
            QString::fromStdString(buttonSpec.key));
        action->setToolTip(QString::fromStdString(buttonSpec.tooltip));
        // The button shows a picture only: its key names it, its tool tip says what it does.
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setAccessibleName(QString::fromStdString(buttonSpec.key));
            button->setAccessibleDescription(QString::fromStdString(buttonSpec.tooltip));
        }
        buttons_.emplace(buttonSpec.key, action);
        if (design.buttonClick) {
            handlers_.push_back(QObject::connect(
                action, &QAction::triggered,
                [click = design.buttonClick, key = buttonSpec.key] { click(key); }));
        }
    }
}

void QtMainWindow::addStatusBar() {
    statusBar_ = window_->statusBar();
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setAccessibleName(QStringLiteral("Status bar"));
    statusText_ = statusPanel(QStringLiteral("Status"));
    position_ = statusPanel(QStringLiteral("Caret position"));
    position_->setObjectName(QStringLiteral("Position"));
    // Wide enough for long documents, so that the panels beside it stay where they are.
    position_->setMinimumWidth(
        position_->fontMetrics().horizontalAdvance(QStringLiteral("Ln 99999, Col 9999")));
    form_ = statusPanel(QStringLiteral("Saved as"));
    form_->setObjectName(QStringLiteral("Form"));
    QLabel* time = statusPanel(QStringLiteral("Time"));
    QLabel* date = statusPanel(QStringLiteral("Date"));
    warning_ = statusPanel(QStringLiteral("Warning"));
    warning_->setObjectName(QStringLiteral("Warning"));
    warning_->hide();
    statusBar_->addWidget(statusText_, 1);
    statusBar_->addWidget(warning_);
    // Further panels about the document go after the caret's place, before the clock.
    statusBar_->addPermanentWidget(position_);
    statusBar_->addPermanentWidget(form_);
    statusBar_->addPermanentWidget(time);
    statusBar_->addPermanentWidget(date);

    auto* clock = new QTimer(window_);
    const auto showNow = [time, date] {
        const QLocale locale;
        time->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
        date->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    };
    QObject::connect(clock, &QTimer::timeout, time, showNow);
    showNow();
    clock->start(kClockIntervalMs);
}

QList<QKeySequence> QtMainWindow::menuShortcuts() const {
    QList<QKeySequence> shortcuts;
    for (const auto& [name, action] : menuActions_) {
        shortcuts << action->shortcuts();
    }
    return shortcuts;
}

// A maximised window is laid out over the screen's free area at once, so that the document
// area has its size before the window manager (if any) answers; the window's own geometry
// stays its normal place, which the window manager restores it to.
void QtMainWindow::bringToFront() {
    if (window_->isMinimized()) window_->showNormal();
    window_->raise();
    window_->activateWindow();
}

void QtMainWindow::show() {
    const QScreen* screen = window_->screen();
    if (!maximised_ || screen == nullptr) {
        window_->show();
    } else {
        const QRect available = screen->availableGeometry();
        window_->setGeometry(normalPlace(available));
        window_->showMaximized();
        if (window_->size() != available.size()) {
            window_->layout()->setGeometry(QRect(QPoint(), available.size()));
        }
    }
    // Asks for the keyboard at once, so that keys typed as the window opens reach the document
    // rather than the window that had the focus before.
    window_->activateWindow();
}

std::string QtMainWindow::caption() const {
    return window_->windowTitle().toStdString();
}

void QtMainWindow::setCaption(const std::string& caption) {
    window_->setWindowTitle(QString::fromStdString(caption));
}

// Over the main window only: a file dialog opened by the busy command keeps its arrow.
void QtMainWindow::setMousePointer(MousePointer pointer) {
    pointer_ = pointer;
    if (pointer == MousePointer::Hourglass) {
        window_->setCursor(Qt::WaitCursor);
    } else {
        window_->unsetCursor();
    }
}

TwipSize QtMainWindow::scaleSize() const {
    return toTwips(area_->viewport()->size());
}

QAction& QtMainWindow::menuAction(std::string_view name) const {
    const auto found = menuActions_.find(name);
    if (found == menuActions_.end()) {
        throw std::out_of_range("no menu entry named " + std::string(name));
    }
    return *found->second;
}

QAction& QtMainWindow::button(std::string_view key) const {
    const auto found = buttons_.find(key);
    if (found == buttons_.end()) {
        throw std::out_of_range("no toolbar button " + std::string(key));
    }
    return *found->second;
}

bool QtMainWindow::menuEnabled(std::string_view name) const {
    return menuAction(name).isEnabled();
}

void QtMainWindow::setMenuEnabled(std::string_view name, bool enabled) {
    menuAction(name).setEnabled(enabled);
}

bool QtMainWindow::menuChecked(std::string_view name) const {
    return menuAction(name).isChecked();
}

void QtMainWindow::setMenuChecked(std::string_view name, bool checked) {
    menuAction(name).setChecked(checked);
}

bool QtMainWindow::buttonEnabled(std::string_view key) const {
    return button(key).isEnabled();
}

void QtMainWindow::setButtonEnabled(std::string_view key, bool enabled) {
    button(key).setEnabled(enabled);
}

void QtMainWindow::setMenuList(std::string_view name, const std::vector<std::string>& captions,
                               std::function<void(std::size_t)> chosen) {
    QMenu* menu = menuAction(name).menu();
    if (menu == nullptr) throw std::out_of_range("no submenu named " + std::string(name));
    for (const QMetaObject::Connection& handler : listHandlers_[std::string(name)]) {
        QObject::disconnect(handler);
    }
    listHandlers_[std::string(name)].clear();
    menu->clear();
    for (std::size_t place = 0; place < captions.size(); ++place) {
        QAction* entry = menu->addAction(QString::fromStdString(captions[place]));
        listHandlers_[std::string(name)].push_back(
            QObject::connect(entry, &QAction::triggered, [chosen, place] { chosen(place); }));
    }
    menu->setEnabled(!captions.empty());
}

std::string QtMainWindow::statusText() const {
    return statusText_->text().toStdString();
}

void QtMainWindow::setStatusText(const std::string& text) {
    statusText_->setText(QString::fromStdString(text));
}

void QtMainWindow::refreshStatusBar() {
    statusBar_->repaint();
}

}  // namespace kestrelle::platform::qt

namespace kestrelle::platform::qt {

std::string QtMainWindow::positionText() const {
    return position_->text().toStdString();
}

void QtMainWindow::setPositionText(const std::string& text) {
    position_->setText(QString::fromStdString(text));
}

std::string QtMainWindow::formText() const {
    return form_->text().toStdString();
}

void QtMainWindow::setFormText(const std::string& text) {
    form_->setText(QString::fromStdString(text));
}

std::string QtMainWindow::warningText() const {
    return warning_->text().toStdString();
}

void QtMainWindow::setWarningText(const std::string& text) {
    warning_->setText(QString::fromStdString(text));
    warning_->setVisible(!text.empty());
}

void QtMainWindow::showFindBar(bool replacing, const std::string& text) {
    findBar_->open(replacing, QString::fromStdString(text));
}

bool QtMainWindow::findBarShown() const {
    return !findBar_->isHidden();
}

void QtMainWindow::forgetFindBar() {
    findBar_->forget();
}

FindRequest QtMainWindow::findRequest() const {
    return findBar_->request();
}

std::string QtMainWindow::findCount() const {
    return findBar_->count().toStdString();
}

void QtMainWindow::setFindCount(const std::string& text) {
    findBar_->setCount(QString::fromStdString(text));
}

// Into the control that had the focus in the active document window.
void QtMainWindow::focusDocument() {
    const QMdiSubWindow* active = area_->currentSubWindow();
    if (active == nullptr || active->widget() == nullptr) return;
    QWidget* content = active->widget();
    QWidget* focus = content->focusWidget() != nullptr ? content->focusWidget() : content;
    focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace kestrelle::platform::qt
