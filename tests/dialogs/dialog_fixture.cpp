// SPDX-License-Identifier: MIT
#include "dialog_fixture.h"

#include "age/age_files.h"
#include "dialogs/frmDecrypt.h"
#include "dialogs/frmEncrypt.h"
#include "dialogs/frmProtect.h"
#include "dialogs/frmUNProtect.h"
#include "engine/file_work.h"

namespace kestrelle::dialogs_test {

namespace {

// Supplies the data and set-up steps shared by the tests of the four dialogs. The constants hold,
// for each dialog, its control names, its files, a password and the exact texts it is expected to
// show. The form name in such a constant decides which dialog class make builds, and the chosen
// file name decides how prepareChosenFile fills the temporary folder, running the engine or the
// age code when the input must be a finished .kst or .age file. The constructor puts up the main
// and document windows first, because make hands references to both to the dialog.
class NoProgress : public files::ProgressSink {
public:
    void range(std::int64_t, std::int64_t) override {}
    void value(std::int64_t) override {}
};

}  // namespace

// The initialisers are positional and all twelve fields are strings, so two swapped entries would
// still compile. Keep them in the order of DialogKind.
const DialogKind kProtectDialog{
    "frmProtect",
    "txtPassword",
    "letter.txt",
    "Choose a Text File",
    "*.txt",
    "An error was encountered while attempting to Protect the file.  Ensure it is a valid (.TXT) "
    "file and is currently not in use by another program.",
    "secret",
    "",
    "Continue with Protection?",
    "letter.kst",
    "Protection Complete!",
    "Protection Request",
};
const DialogKind kUnprotectDialog{
    "frmUNProtect",
    "txtGetPassword",
    "letter.kst",
    "Choose a Protected File",
    "*.kst",
    "An error was encountered while attempting to UNProtect the file.  Ensure it is a valid "
    "(.KST) file created by Kestrelle and is currently not in use by another program.",
    "secret",
    "",
    "Continue with UNProtection?",
    "letter.txt",
    "UNProtection Complete!",
    "UNProtection Request",
};
// The only kind with a confirm box, which is what makes type fill in two boxes and the passphrase
// tests expect extra controls.
const DialogKind kEncryptDialog{
    "frmEncrypt",
    "txtPassphrase",
    "letter.txt",
    "Choose a Text File",
    "*.txt",
    "An error was encountered while attempting to Encrypt the file.  Ensure it is a valid (.TXT) "
    "file and is currently not in use by another program.",
    "open sesame, please",
    "txtConfirmPassphrase",
    "Continue with Encryption?",
    "letter.txt.age",
    "Encryption Complete!",
    "Encryption Request",
};
const DialogKind kDecryptDialog{
    "frmDecrypt",
    "txtGetPassphrase",
    "letter.txt.age",
    "Choose an Encrypted File",
    "*.age",
    "An error was encountered while attempting to Decrypt the file.  Ensure it is a whole (.AGE) "
    "file encrypted with a Passphrase and is currently not in use by another program.",
    "open sesame, please",
    "",
    "Continue with Decryption?",
    "letter.txt",
    "Decryption Complete!",
    "Decryption Request",
};

// GoogleTest finds this through the namespace of DialogKind and prints a parameter as frmEncrypt,
// say, instead of as raw bytes.
void PrintTo(const DialogKind& kind, std::ostream* out) {
    *out << kind.form;
}

DialogTest::DialogTest() {
    main = desktop.loadMainWindow({});
    main->setStatusText("Protect a Text File");
    document = desktop.loadWindow({.name = "RTFPrint"});
    document->show();
}

std::unique_ptr<dialogs::ProtectionDialog> DialogTest::make(const DialogKind& kind) {
    return make(kind, files::systemFiles());
}

std::unique_ptr<dialogs::ProtectionDialog> DialogTest::make(const DialogKind& kind,
                                                            files::Files& files) {
    if (kind.form == kProtectDialog.form) {
        return std::make_unique<dialogs::frmProtect>(desktop, *main, *document, files);
    }
    if (kind.form == kEncryptDialog.form) {
        return std::make_unique<dialogs::frmEncrypt>(desktop, *main, *document, files);
    }
    if (kind.form == kDecryptDialog.form) {
        return std::make_unique<dialogs::frmDecrypt>(desktop, *main, *document, files);
    }
    // A form that equals none of the three above gets the unprotect dialog.
    return std::make_unique<dialogs::frmUNProtect>(desktop, *main, *document, files);
}

void protectLetter(fake::FakePlatform& desktop, const test_support::TempFolder& folder,
                   const std::string& password) {
    folder.write("letter.txt", kLetter);
    NoProgress progress;
    const files::Result result = engine::protectFile(folder.path("letter.txt"), password,
                                                     desktop.clock(), desktop.random(), progress);
    ASSERT_EQ(result.outcome, files::Outcome::Completed) << result.reason;
}

void encryptLetter(const test_support::TempFolder& folder, const std::string& passphrase) {
    // The view's length stops before the terminating zero, so 40 bytes are encrypted: 11 + 24 + 5
    // for the three lines with their CR LF.
    const std::string_view letter = kLetter;
    const age::Result result = age::encryptFromMemory(
        {reinterpret_cast<const unsigned char*>(letter.data()), letter.size()},
        folder.path("letter.txt.age"), passphrase, files::systemFiles(), {.workFactor = 1});
    ASSERT_EQ(result.outcome, age::Outcome::Completed) << result.reason;
}

std::string DialogTest::prepareChosenFile(const DialogKind& kind) {
    if (kind.chosenFile == "letter.kst") {
        protectLetter(kind.password);
        // protectLetter leaves the clear letter beside letter.kst. Unprotecting writes to that
        // same name, so the letter has to go for the dialog to find its output name free.
        std::filesystem::remove(folder.path("letter.txt"));
    } else if (kind.chosenFile == "letter.txt.age") {
        encryptLetter(folder, kind.password);
    } else {
        folder.write("letter.txt", kLetter);
    }
    return folder.path(kind.chosenFile);
}

}  // namespace kestrelle::dialogs_test
