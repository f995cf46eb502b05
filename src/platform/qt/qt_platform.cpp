// SPDX-License-Identifier: MIT
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QInputDialog>
#include <QScreen>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/platform_error.h"
#include "platform/qt/busy_work.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/message_box.h"
#include "platform/qt/passphrase_window.h"
#include "platform/qt/printer_dialog.h"
#include "platform/qt/program_wait_window.h"
#include "platform/qt/qt_end_signals.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_wakeup.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/twips.h"
#include "platform/qt/unsaved_window.h"

namespace kestrelle::platform::qt {

namespace {

// Installed on the application once the program has ended: events already due (timers,
// queued calls, input) reach no handler; only the deletion of windows goes on.
class ProgramEnded final : public QObject {
protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Returning true from a filter stops the event before its target sees it. Deferred
        // deletions pass, so objects given to deleteLater, such as the main window's widget, still
        // go if a loop handles their events.
        return event->type() != QEvent::DeferredDelete;
    }
};

}  // namespace

std::unique_ptr<MainWindow> QtPlatform::loadMainWindow(const MainWindowSpec& design) {
    auto window = std::make_unique<QtMainWindow>(design);
    // The platform keeps only guarded pointers to the window, which the caller owns. They turn
    // null by themselves when the widgets are deleted, so neither can dangle.
    mainWindow_ = &window->widget();
    documentArea_ = &window->documentArea();
    // A copy taken at this moment: windows loaded earlier were built with the list as it stood
    // then, and later ones get this list even after the main window is gone.
    menuShortcuts_ = window->menuShortcuts();
    return window;
}

std::unique_ptr<Window> QtPlatform::loadWindow(const FormSpec& design) {
    // A desktop window has no parent area, so it can be loaded before the main window; its
    // shortcut list is then empty.
    if (design.parent == WindowParent::Desktop) {
        return std::make_unique<QtWindow>(design, nullptr, menuShortcuts_);
    }
    // True before the first loadMainWindow and again once the document area has been deleted,
    // since the guarded pointer is cleared then.
    if (documentArea_ == nullptr) {
        throw std::logic_error(design.name + " needs the main window, which is not loaded");
    }
    return std::make_unique<QtWindow>(design, documentArea_, menuShortcuts_);
}

// Picks the parent for every dialog below. The active window comes first, so a question raised
// while another dialog is open belongs to that dialog and not to the main window behind it. With
// neither window there, the result is null and the dialog has no parent.
QWidget* QtPlatform::dialogParent() const {
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return mainWindow_;
}

Answer QtPlatform::msgBox(std::string_view text, MessageStyle style, std::string_view title) {
    return runMessageBox(dialogParent(), text, style, title);
}

std::size_t QtPlatform::askChoice(const ChoiceQuestion& question) {
    return runChoiceBox(dialogParent(), question);
}

UnsavedAnswer QtPlatform::askWhichToSave(const UnsavedQuestion& question) {
    return runUnsavedWindow(dialogParent(), question);
}

// Opening and saving share one remembered folder, so a choice made in either dialog can serve the
// other.
void QtPlatform::showOpen(CommonDialog& dialog) {
    runFileDialog(dialogParent(), dialog, QFileDialog::AcceptOpen, lastFileFolder_);
}

void QtPlatform::showSave(CommonDialog& dialog) {
    runFileDialog(dialogParent(), dialog, QFileDialog::AcceptSave, lastFileFolder_);
}

std::optional<TypedPassphrase> QtPlatform::askPassphrase(const PassphraseQuestion& question) {
    return runPassphraseWindow(dialogParent(), question);
}

void QtPlatform::runBusy(const std::string& text, const std::function<void()>& work) {
    runBusyWork(dialogParent(), text, work);
}

void QtPlatform::runWithProgress(const std::string& text,
                                 const std::function<void(WorkProgress&)>& work) {
    runBusyWorkWithProgress(dialogParent(), text, work);
}

ProgramWaitEnd QtPlatform::waitForProgram(const ProgramWait& wait,
                                          const std::function<bool()>& progressed) {
    return runProgramWait(dialogParent(), wait, progressed);
}

// Qt's own font window, so that it behaves alike on every desktop and a test can answer it.
std::optional<FontSpec> QtPlatform::askFont(const FontSpec& current) {
    QFont shown(QString::fromStdString(current.name));
    // Qt takes only sizes above zero here; for others it keeps the font's default size.
    shown.setPointSizeF(current.points);
    QFontDialog dialog(shown, dialogParent());
    dialog.setObjectName(QStringLiteral("FontWindow"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    return FontSpec{.name = chosen.family().toStdString(), .points = chosen.pointSizeF()};
}

// The spin box takes no number outside the range: a digit that would leave it is refused.
std::optional<long> QtPlatform::askNumber(const NumberQuestion& question) {
    QInputDialog dialog(dialogParent());
    dialog.setObjectName(QStringLiteral("NumberWindow"));
    dialog.setWindowTitle(QString::fromStdString(question.caption));
    dialog.setLabelText(QString::fromStdString(question.prompt));
    dialog.setInputMode(QInputDialog::IntInput);
    // A long can be wider than an int, which is all the spin box holds. Clamping keeps the nearest
    // value: 5000000000 becomes 2147483647, where a plain cast to 32 bits would give 705032704.
    const auto inInt = [](long value) {
        return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
    };
    // The range goes in before the value, because the spin box bounds a value by the range in
    // force when it is set. With a range of 1 to 50, a value of 80 is shown as 50.
    dialog.setIntRange(inInt(question.minimum), inInt(question.maximum));
    dialog.setIntValue(inInt(question.value));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.intValue();
}

void QtPlatform::showHelp(const std::string& helpFile) {
    if (helpViewer_ == nullptr) {
        helpViewer_ = std::make_unique<HelpViewer>();
    }
    helpViewer_->open(findHelpFile(QFile::decodeName(helpFile.c_str()), installedDataFolder()));
}

// One printer object serves setup, preview and jobs, so what is chosen in showPrinter holds for
// the next job.
QtPrinter& QtPlatform::printer() {
    if (printer_ == nullptr) {
        printer_ = std::make_unique<QtPrinter>();
    }
    return *printer_;
}

void QtPlatform::showPrintPreview(const std::function<void()>& printPages) {
    QtPrinter& device = printer();
    // Both captures are references, one of them to this function's own variable, so the callback
    // may run only until this call returns.
    runPrintPreview(dialogParent(), device.device(), [&device, &printPages] {
        // This must be a named object: it marks the printer as previewing until the block ends,
        // also when printPages throws. A temporary would clear the mark before the first page is
        // drawn.
        const QtPrinter::Previewing previewing(device);
        printPages();
    });
}

void QtPlatform::showPrinter(CommonDialog& dialog) {
    runPrinterDialog(dialogParent(), dialog, printer().device());
}

std::string QtPlatform::clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtPlatform::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

TwipSize QtPlatform::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the size is the default TwipSize. Otherwise it is the whole screen,
    // including the space that desktop panels take.
    return screen != nullptr ? toTwips(screen->geometry().size()) : TwipSize{};
}

std::string QtPlatform::programFolder() const {
    // Paths leave as bytes in the file system's encoding, which changeFolder decodes the same way,
    // so a folder returned here can be passed to it.
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

QtSettings& QtPlatform::settings() {
    if (settings_ == nullptr) settings_ = std::make_unique<QtSettings>();
    return *settings_;
}

std::string QtPlatform::documentsFolder() const {
    return QFile::encodeName(documentsLocation()).toStdString();
}

// The XDG base directories: a relative XDG_STATE_HOME is to be ignored, as if unset.
std::string QtPlatform::stateFolder() const {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // With /var/state set, the result is /var/state/kestrelle. With the variable unset, empty or
    // relative, a home of /home/u gives /home/u/.local/state/kestrelle. The folder is only named
    // here, not created.
    const QString base = !state.isEmpty() && QDir::isAbsolutePath(state)
                             ? state
                             : QDir::homePath() + QStringLiteral("/.local/state");
    return QFile::encodeName(base + QStringLiteral("/kestrelle")).toStdString();
}

// The caller owns what this and the next two makers return; the platform keeps no pointer to it.
std::unique_ptr<Wakeup> QtPlatform::makeWakeup(std::function<void()> woken) {
    return std::make_unique<QtWakeup>(std::move(woken));
}

std::unique_ptr<EndSignals> QtPlatform::watchEndSignals(std::function<void(EndSignal)> raised) {
    return std::make_unique<QtEndSignals>(std::move(raised));
}

std::unique_ptr<Timer> QtPlatform::makeTimer(std::function<void()> timeout) {
    return std::make_unique<QtTimer>(std::move(timeout));
}

void QtPlatform::changeFolder(const std::string& path) {
    // The current folder belongs to the whole process, so relative paths used anywhere afterwards
    // start from the new one.
    if (!QDir::setCurrent(QFile::decodeName(path.c_str()))) {
        throw PlatformError(Failure::General, "Cannot change the current folder to " + path);
    }
}

// Leaves every event loop, nested ones included, and lets no further event reach a
// handler; the windows go at once, as the program is over.
void QtPlatform::endProgram() {
    // This only asks the loops to end: the call returns, and the callers up the stack still run to
    // their own ends.
    QCoreApplication::exit(0);
    // A second call finds the filter in place and keeps it.
    if (programEnded_ == nullptr) {
        programEnded_ = std::make_unique<ProgramEnded>();
        // A filter on the application object sees the events of every object in the main thread.
        // It stays for as long as the platform owns it.
        QCoreApplication::instance()->installEventFilter(programEnded_.get());
    }
    // Hiding comes after the filter is installed, so the hide events it sends are swallowed too
    // and no window's handler runs. The windows are hidden and not deleted, as their owners still
    // hold them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
}

}  // namespace kestrelle::platform::qt
