// SPDX-License-Identifier: MIT
#include "start/frmStart.h"

#include "start/build_statement.h"

namespace kestrelle::start {

namespace {

// Shows the welcome window, or skips it, and then opens the main window with whatever the start
// named. Both routes, the OK click and a start with the box unticked, change to the program folder
// and create the main window before the session is restored, the waiting files are opened and
// recovery is offered. Paths handed over while there is no main window join the waiting files;
// once it exists they are opened at once. Closing the welcome window by its close box ends the
// program instead.
constexpr platform::TwipSize kSize{6690, 4140};
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kBlack = 0x000000;

// The protected format keeps a text from casual readers; it is no encryption, and the
// welcome window says so rather than promise secrecy.
constexpr const char* kDescription =
    "Allowing you to create Text Files in the Text File Editor and Protect them with your "
    "Password, so casual readers cannot view the contents.  Not encryption, but a privacy "
    "screen for your messages and documents!";

// Whether the welcome window shows at start, as its check box was left.
constexpr const char* kShowAtStartKey = "start/showWelcome";
// These words are what the settings hold. If kNotShown changed, a stored "false" would no longer
// skip the window.
constexpr const char* kShown = "true";
constexpr const char* kNotShown = "false";
constexpr platform::ControlName<platform::CheckBox> kShowAtStart{"chkShowAtStart"};

}  // namespace

// The platform is kept by reference, so it must outlive this object.
frmStart::frmStart(platform::Platform& platform, std::vector<std::string> filesToOpen)
    : platform_(platform), filesToOpen_(std::move(filesToOpen)) {}

frmStart::~frmStart() = default;

platform::FormSpec frmStart::design() {
    using platform::ControlKind;
    // The handlers capture this, so the window must not outlive the form; window_ owns it, and the
    // form cannot be copied.
    return {
        .name = "frmStart",
        .caption = "Kestrelle v1.2 - Welcome to Kestrelle",
        .size = kSize,
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .parent = platform::WindowParent::Desktop,
        .controls =
            {
                {.kind = ControlKind::Image,
                 .name = "imgProt",
                 .place = {75, 285, 480, 480},
                 .picture = "kestrelle",
                 .accessibleName = "Kestrelle"},
                {.kind = ControlKind::Label,
                 .name = "lblTitle",
                 .place = {870, 300, 2280, 495},
                 .text = "Kestrelle v1.2",
                 .foreColour = kBlue,
                 .font = platform::FontSpec{"Times New Roman", 20.25, true, true}},
                {.kind = ControlKind::Frame, .name = "fraStart", .place = {105, 990, 6510, 345}},
                {.kind = ControlKind::Label,
                 .name = "lblDescription",
                 .place = {180, 1605, 6405, 780},
                 .text = kDescription,
                 .foreColour = kBlue,
                 .centred = true,
                 .font = platform::FontSpec{"MS Sans Serif", 9.75}},
                {.kind = ControlKind::Label,
                 .name = "lbl32Bit",
                 .place = {1545, 2550, 3555, 255},
                 .text = buildStatement(),
                 .foreColour = kBlack,
                 .centred = true,
                 .font = platform::FontSpec{"MS Sans Serif", 8.25, true}},
                {.kind = ControlKind::Frame, .name = "fraStart2", .place = {105, 2760, 6510, 345}},
                {.kind = ControlKind::Button,
                 .name = "cmdStart",
                 .place = {2715, 3420, 1215, 345},
                 .text = "&OK",
                 .click = [this] { cmdStart_Click(); }},
                // Between the lower frame and OK, after OK in the focus order so that Enter
                // still starts.
                {.kind = ControlKind::CheckBox,
                 .name = kShowAtStart.name,
                 .place = {1545, 3105, 3555, 300},
                 .text = "&Show this window at every start",
                 .click = [this] { chkShowAtStart_Click(); }},
            },
        .closeRequested = [this] { closeBoxPressed(); },
    };
}

void frmStart::Start() {
    // Only the exact text "false" skips the window. Form_Load sets the check box by the same test,
    // so the two must change together.
    if (platform_.settings().text(kShowAtStartKey, kShown) == kNotShown) {
        platform_.changeFolder(platform_.programFolder());
        startMainWindow();
        openWhatTheStartNames();
        return;
    }
    Show();
}

void frmStart::Load() {
    // window_ has to be set before Form_Load, which uses it unchecked. Show calls this only when
    // nothing is loaded; a direct call replaces a window already there.
    window_ = platform_.loadWindow(design());
    Form_Load();
}

void frmStart::Show() {
    if (!loaded()) Load();
    window_->show();
}

void frmStart::Unload() {
    // From here loaded() is false, so a later Show builds a new window and reads the setting
    // again.
    window_.reset();
}

// Centred on the screen, each quotient kept with its fraction.
void frmStart::Form_Load() {
    const platform::TwipSize screen = platform_.screenSize();
    // A screen of 15360 by 11520 puts the window at 4335, 3690; one smaller than the window gives
    // a negative position.
    window_->move({(screen.width - kSize.width) / 2, (screen.height - kSize.height) / 2,
                   kSize.width, kSize.height});
    window_->control(kShowAtStart)
        .setChecked(platform_.settings().text(kShowAtStartKey, kShown) != kNotShown);
}

void frmStart::chkShowAtStart_Click() {
    // Stored at each click and not at OK, so the choice is also kept when the close box is used
    // next. The box must already have its new state when this runs.
    platform_.settings().setText(kShowAtStartKey,
                                 window_->control(kShowAtStart).checked() ? kShown : kNotShown);
}

void frmStart::cmdStart_Click() {
    window_->setMousePointer(platform::MousePointer::Hourglass);
    platform_.changeFolder(platform_.programFolder());
    // Hidden but still loaded while the main window starts, because the pointer is set back
    // through window_ afterwards; Unload has to come after that.
    window_->hide();
    startMainWindow();
    window_->setMousePointer(platform::MousePointer::Default);
    Unload();
    openWhatTheStartNames();
}

void frmStart::startMainWindow() {
    // main_ is set before its Start runs, so from this line on openHanded no longer queues paths.
    main_ = std::make_unique<editor::frmMain>(platform_);
    main_->Start();
}

// Needs startMainWindow to have run, since main_ is used unchecked.
void frmStart::openWhatTheStartNames() {
    main_->restoreSession();
    // A call of openHanded during this loop finds main_ set and opens its paths directly, so it
    // cannot grow the list being walked.
    for (const std::string& path : filesToOpen_) main_->openFromDesktop(path);
    filesToOpen_.clear();
    // Unsaved text the last runs lost is offered over it.
    main_->offerRecovery();
}

void frmStart::openHanded(const std::vector<std::string>& paths) {
    if (!main_) {
        // Added after the files named at start, in the order given. Duplicates stay, so a path
        // named twice is passed to openFromDesktop twice.
        filesToOpen_.insert(filesToOpen_.end(), paths.begin(), paths.end());
        if (window_) window_->show();
        return;
    }
    for (const std::string& path : paths) main_->openFromDesktop(path);
    // Reached with an empty list as well, so a later start that names no file still brings the
    // main window forward.
    main_->window().bringToFront();
}

// No OK step runs: the main window never opens, and with the welcome window gone no window
// is left.
void frmStart::closeBoxPressed() {
    Unload();
    platform_.endProgram();
}

}  // namespace kestrelle::start
