// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "platform/form_spec.h"
#include "platform/main_window.h"

namespace kestrelle::contract {

// What the desk's windows raised, counted.
struct Events {
    int selChange = 0;
    int change = 0;
    int mouseUp = 0;
    int textBoxChange = 0;
    int textBoxEnter = 0;
    int listSelChange = 0;
    std::vector<std::string> clicks;  // the form's button and the toolbar's keys, in order
    std::vector<std::size_t> tabsChosen;
    std::vector<std::size_t> tabsClosed;
    int findBarClosed = 0;
};

// One desk, whichever platform it stands on: a main window with an Edit menu (two of its entries
// checkable: mnuEditWrap, mnuEditNumbers) and a toolbar, and
// a form with the document control, a text box, a button, a list box and a check box, every
// event counted in
// events. Each platform's desk adds the user's actions:
//   show()                  the main window and the form shown, the form active
//   type(text)              typed into the document control at the caret, "\n" as Enter
//   select(start, length)   one move of the document's selection, in characters
//   rightClick()            the right mouse button pressed and released over the document
//   typeIntoTextBox(text)   the text box's content selected and typed over
//   enterInTextBox()        Enter pressed in the text box
//   clickListLine(place)    the list box's line at that place clicked
//   clickButton()           the form's button clicked
//   clickCheckBox()         the form's check box clicked
//   clickToolButton(key)    a toolbar button clicked
//   clickTab(place)         a document's tab clicked
//   closeTab(place)         a document tab's close button clicked
//   escapeInFindBar()       Escape pressed in the find bar's find box
//   willCancelFileDialog()  the next file dialog is cancelled
//   willCancelProgramWait() the next wait for a program is cancelled in its window
//   willChooseFile(path, filter)  in the next file dialog, the filter at that place is
//                           selected and the path typed, then OK
//   willChooseFiles(paths)  in the next file dialog, the paths typed as one list, then OK
//   willAnswerUnsaved(choice, unticked)  in the next list of unsaved documents, the boxes at
//                           those places unticked by the keyboard, then the choice's button
//                           (Cancel: Escape)
//   clipboardHoldsPicture() another program puts a picture, and no text, on the clipboard
//   sendEndSignal(signal)   the system sends the process that end signal (a watch must take it)
//   waitFor(done)           events go on until done() holds, for at most a few seconds of
//                           the platform's time; gives done()
//   letTimePass(ms)         events go on for that many milliseconds of the platform's time
// and what the user sees:
//   highlightedMatches()    the matches marked in the document control, in order
// An action that the user cannot do (the window disabled, say) does nothing.
class DeskDesign {
public:
    static constexpr const char* kForm = "frmDesk";
    static constexpr const char* kDocument = "Document";
    static constexpr const char* kTextBox = "Name";
    static constexpr const char* kButton = "Go";
    static constexpr const char* kList = "Keys";
    static constexpr const char* kCheckBox = "Again";
    // Toolbar: "Cut", a separator, "Copy".
    static constexpr const char* kCutButton = "Cut";
    static constexpr const char* kCopyButton = "Copy";
    // The bound of waitFor().
    static constexpr int kWaitMs = 5000;

    DeskDesign() = default;
    DeskDesign(const DeskDesign&) = delete;
    DeskDesign& operator=(const DeskDesign&) = delete;

    Events events;

protected:
    platform::MainWindowSpec mainWindowDesign();
    platform::FormSpec formDesign();
};

}  // namespace kestrelle::contract
