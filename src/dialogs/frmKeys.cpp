// SPDX-License-Identifier: MIT
#include "dialogs/frmKeys.h"

#include <algorithm>
#include <ctime>

#include "age/created_time.h"
#include "age/keys.h"
#include "age/messages.h"
#include "dialogs/file_filters.h"
#include "dialogs/plugin_windows.h"
#include "files/whole_file.h"
#include "platform/message_box.h"
#include "platform/platform_error.h"
#include "secret_prompts/identity_files.h"

namespace kestrelle::dialogs {

namespace {

using platform::ControlKind;

// Runs the window that keeps the user's identity files: it lists them, adds an existing one, makes
// a new one, and shows or copies their public keys. Show() loads the window and disables the
// document behind it, and Unload() undoes both. Add and New each ask for a path through
// chooseFile(), which leaves the answer in fileDialog_, then record the path in the settings and
// call showIdentityFiles() to rebuild the list from there. The settings hold the list itself; the
// window only mirrors it. Selecting a row reads that file again for its public keys.
constexpr platform::TwipSize kSize{6600, 4380};
constexpr platform::ControlName<platform::ListBox> kIdentityList{"lstIdentities"};
constexpr platform::ControlName<platform::TextBox> kPublicKeyBox{"txtPublicKey"};
constexpr const char* kTitle = "Keys";
constexpr const char* kAddFailure = "The file cannot be used as an identity file.";
// The kinds of identity New makes, as the save dialog offers them: post-quantum first, as age
// now advises, the classic kind for friends whose tools read no other.
enum class NewIdentityKind : std::size_t { PostQuantum, Classic };
constexpr const char* kKindLabel = "Kind of identity:";
constexpr const char* kPostQuantumKind = "Post-quantum (age1pq1..., ML-KEM-768 with X25519)";
constexpr const char* kClassicKind = "Classic (age1..., X25519), for older age tools";
// As age-keygen makes it: its owner's alone.
constexpr auto kIdentityFilePermissions =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// A file's public keys on one line, as `age -r` takes each; a plugin's identity, whose
// recipient only its program knows, by its plugin and whether that is installed.
std::string publicKeysOf(const age::Identities& identities) {
    // Two identities give "age1abc age1def": the space goes in before each key but the first, so
    // none trails. No identities give an empty string.
    std::string keys;
    for (const age::Identity& identity : identities) {
        if (!keys.empty()) keys += ' ';
        // The kind is tested first so that recipient() is not asked of a plugin's identity, which
        // has no public key to give here.
        keys += identity.kind() == age::KeyKind::Plugin ? pluginIdentityLine(identity)
                                                        : identity.recipient().text;
    }
    return keys;
}

}  // namespace

frmKeys::frmKeys(platform::Platform& platform, platform::MainWindow& main,
                 platform::Window& document, files::Files& files)
    : platform_(platform), main_(main), document_(document), files_(files) {}

frmKeys::~frmKeys() = default;

// The handlers capture `this`, so the form object must outlive its window. The Close button and
// closeRequested both lead to Unload(), so either way of closing gives the document back.
platform::FormSpec frmKeys::design() {
    return {
        .name = "frmKeys",
        .caption = "Keys",
        .size = kSize,
        .border = platform::BorderStyle::FixedSingle,
        .minButton = false,
        .maxButton = false,
        .showInTaskbar = false,
        .controls =
            {
                {.kind = ControlKind::Label,
                 .name = "lblIdentities",
                 .place = {120, 120, 4800, 255},
                 .text = "Identity files, which open files encrypted for you:"},
                {.kind = ControlKind::ListBox,
                 .name = kIdentityList.name,
                 .place = {120, 420, 4800, 1500},
                 .selChange = [this] { lstIdentities_SelChange(); },
                 .accessibleName = "Identity files"},
                {.kind = ControlKind::Button,
                 .name = "cmdAdd",
                 .place = {5100, 420, 1335, 345},
                 .text = "&Add...",
                 .click = [this] { cmdAdd_Click(); },
                 .accessibleDescription = "Adds an identity file that exists"},
                {.kind = ControlKind::Button,
                 .name = "cmdNew",
                 .place = {5100, 840, 1335, 345},
                 .text = "&New...",
                 .click = [this] { cmdNew_Click(); },
                 .accessibleDescription = "Makes a new identity in a file of its own"},
                {.kind = ControlKind::Label,
                 .name = "lblPublicKey",
                 .place = {120, 2040, 4800, 255},
                 .text = "Public key of the selected file:"},
                {.kind = ControlKind::TextBox,
                 .name = kPublicKeyBox.name,
                 .place = {120, 2340, 4800, 300},
                 .locked = true,
                 .accessibleName = "Public key"},
                {.kind = ControlKind::Button,
                 .name = "cmdCopy",
                 .place = {5100, 2325, 1335, 345},
                 .text = "&Copy",
                 .click = [this] { cmdCopy_Click(); },
                 .accessibleDescription = "Copies the public key"},
                {.kind = ControlKind::Label,
                 .name = "lblNote",
                 .place = {120, 2820, 6315, 555},
                 .text = "Give the public key to whoever encrypts for you.  The identity file "
                         "itself is secret: keep it to yourself."},
                {.kind = ControlKind::Button,
                 .name = "cmdClose",
                 .place = {5100, 3540, 1335, 345},
                 .text = "Close",
                 .click = [this] { cmdClose_Click(); },
                 .cancel = true},
            },
        .closeRequested = [this] { Unload(); },
    };
}

// Showing a window that is already loaded skips Form_Load(), so its list, selection and place stay
// as they are.
void frmKeys::Show() {
    if (!loaded()) {
        // The window has to exist before Form_Load(), which moves it and fills its controls.
        window_ = platform_.loadWindow(design());
        Form_Load();
    }
    window_->show();
}

void frmKeys::Unload() {
    Form_Unload();
    // From here window_ is null, and the methods that reach for controls would go through a null
    // pointer until Show() loads a window again. A handler that calls Unload() must therefore do
    // nothing with the window afterwards, as cmdClose_Click() does.
    window_.reset();
}

void frmKeys::Form_Load() {
    // kSize is also the size in design(), so the centring is worked out for the window as it is
    // built.
    window_->move(platform::centredOverDocument(platform_.screenSize(), main_.scaleSize(), kSize));
    // Keeps the user from editing while this window is open. Form_Unload() is the counterpart, and
    // without it the document would stay disabled.
    document_.setEnabled(false);
    // Two empty strings mean that no file is to be selected: the list is filled and the public key
    // box is left blank.
    showIdentityFiles({}, {});
}

void frmKeys::Form_Unload() {
    document_.setEnabled(true);
}

// Rebuilds the list from the settings, then selects `path` and shows `publicKeys` beside it. The
// caller passes the keys because it already has them, from the file just read or the identity just
// made, so this method reads no identity file itself.
void frmKeys::showIdentityFiles(const std::string& path, const std::string& publicKeys) {
    const std::vector<std::string> paths = secret_prompts::identityFiles(platform_.settings());
    platform::ListBox& list = window_->control(kIdentityList);
    list.setLines(paths);
    const auto place = std::find(paths.begin(), paths.end(), path);
    // The path must match an entry exactly. With entries a, b, c and path b, row 1 is selected; a
    // path that is empty or not in the list selects nothing and blanks the key box, so keys are
    // not shown without their row.
    const bool shown = !path.empty() && place != paths.end();
    if (shown) list.setSelected(static_cast<std::size_t>(place - paths.begin()));
    window_->control(kPublicKeyBox).setText(shown ? publicKeys : std::string());
}

void frmKeys::showPublicKeys(const std::string& path) {
    // Cleared before the file is read: if it is refused, the box stays empty instead of showing
    // the previous file's keys beside the new selection, where Copy would take them.
    window_->control(kPublicKeyBox).setText({});
    try {
        window_->control(kPublicKeyBox)
            .setText(publicKeysOf(secret_prompts::identitiesOf(platform_, path)));
    } catch (const age::KeyError& error) {
        showRefusal(kAddFailure, error.what());
    }
}

void frmKeys::showRefusal(const std::string& text, const std::string& reason) {
    platform_.msgBox(platform::withReason(text, reason), platform::MessageStyle::Exclamation,
                     kTitle);
}

void frmKeys::lstIdentities_SelChange() {
    const std::optional<std::size_t> selected = window_->control(kIdentityList).selected();
    // With no row selected there is no file to read, and the key box is left as it is.
    if (!selected) return;
    // The index and the lines come from the same list control, so they agree; at() would throw if
    // they ever did not.
    showPublicKeys(window_->control(kIdentityList).lines().at(*selected));
}

// Gives false when the user cancelled the file dialog.
bool frmKeys::chooseFile(bool forSaving, const std::string& title, const std::string& proposed,
                         std::vector<platform::DialogChoice> choices) {
    // The dialog is a member because callers read the chosen name, and for New the chosen kind,
    // from it after this returns. It is set up afresh on each call, so nothing carries over from
    // the last one. Only opening demands a file that exists; saving names one still to be made.
    fileDialog_ = {
        .Flags = forSaving ? platform::DialogFlags{platform::DialogFlag::HideReadOnly}
                           : platform::DialogFlags{platform::DialogFlag::FileMustExist,
                                                   platform::DialogFlag::HideReadOnly},
        .FileName = proposed,
        .Filter = kKeyFilesFilter,
        .DialogTitle = title,
        .CancelError = true,
        .Choices = std::move(choices),
    };
    // CancelError turns Cancel into a PlatformError, which becomes the false that callers take as
    // a quiet end.
    try {
        if (forSaving) {
            platform_.showSave(fileDialog_);
        } else {
            platform_.showOpen(fileDialog_);
        }
    } catch (const platform::PlatformError&) {
        return false;
    }
    return true;
}

// The file is read before it joins the list: one that gives no identity is refused, saying why.
void frmKeys::cmdAdd_Click() {
    if (!chooseFile(false, "Add an Identity File", {})) return;
    const std::string path = fileDialog_.FileName;
    // Declared outside the try block because the keys are needed after it, to show them without
    // reading the file a second time.
    std::string publicKeys;
    try {
        publicKeys = publicKeysOf(secret_prompts::identitiesOf(platform_, path));
    } catch (const age::KeyError& error) {
        showRefusal(kAddFailure, error.what());
        return;
    }
    secret_prompts::addIdentityFile(platform_.settings(), path);
    showIdentityFiles(path, publicKeys);
}

// As `kestrelle-cli keygen [--pq] -o FILE`: a new identity of the kind chosen in the save
// dialog, in a new file of its owner's alone; a file of that name already there is never
// replaced.
void frmKeys::cmdNew_Click() {
    // The dialog answers with a bare index, so the options must stand in the order of
    // NewIdentityKind: 0 is post-quantum, 1 is classic. Swapping one without the other would make
    // the wrong kind.
    const platform::DialogChoice kinds{
        .label = kKindLabel,
        .options = {kPostQuantumKind, kClassicKind},
        .selected = static_cast<std::size_t>(NewIdentityKind::PostQuantum)};
    if (!chooseFile(true, "Make a New Identity File", "key.txt", {kinds})) return;
    const std::string path = fileDialog_.FileName;
    // Classic has to be chosen expressly. If the dialog returns no choices at all, or any index
    // but 1, the identity made is post-quantum; the empty test also keeps front() from being
    // called on an empty list.
    const bool classic =
        !fileDialog_.Choices.empty() &&
        fileDialog_.Choices.front().selected == static_cast<std::size_t>(NewIdentityKind::Classic);
    const age::Identity identity =
        classic ? age::Identity::generate() : age::Identity::generatePostQuantum();
    // The text holds the secret key, so it stays in SecureBytes and reaches the writer as a span,
    // without passing through a std::string here.
    const age::SecureBytes text =
        age::identityFileText(identity, age::createdTime(std::time(nullptr)));
    try {
        // The file is written before the settings learn of it. If writing fails, the new identity
        // is dropped and the list keeps its old entries, so it gains no path to a file that was
        // not made.
        files::writeNewWholeFile(files_, path, text.span(), kIdentityFilePermissions);
    } catch (const files::FileError& error) {
        showRefusal(std::string(age::messages::kKeygenFailure), error.what());
        return;
    }
    secret_prompts::addIdentityFile(platform_.settings(), path);
    // The public key comes from the identity still in memory, so the new file need not be read
    // back.
    showIdentityFiles(path, identity.recipient().text);
}

// A public key is no secret: it goes to the clipboard as any text does.
void frmKeys::cmdCopy_Click() {
    const std::string keys = window_->control(kPublicKeyBox).text();
    // With nothing shown, the clipboard keeps what it had. A file with several identities is
    // copied as it is displayed, all keys on one line.
    if (!keys.empty()) platform_.setClipboardText(keys);
}

void frmKeys::cmdClose_Click() {
    Unload();
}

}  // namespace kestrelle::dialogs
