#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The built desktop program worked as a user would, with real keys under a private X display:
# the welcome window, OK, typing, the program killed and its text recovered at the next start,
# Ctrl+S through the save dialog, F2 protecting the saved file,
# F3 and the password giving it back, Ctrl+P printing through a private CUPS spooler to a PDF,
# Exit; then two files named at the start and typed in, Ctrl+S saving one in place, F3 and
# Escape leaving the other's text, SIGTERM, and both back with their text at the next start;
# and a second start handing its file to the running program. Windows inside the main window are no X windows of their own:
# they are checked by the files they write, the message boxes they raise and the screen read back
# by OCR.
#   desktop_end_to_end.sh PROGRAM EVIDENCE_FOLDER [--keyboard-only]
# The story takes the commands' shortcut keys and activates each new window as a click on it
# would. With --keyboard-only nothing but keys reaches the program, as for a user without a
# pointer: the commands come from the menus by their Alt keys and underlined letters, each
# window must take the keyboard focus by itself, buttons are pressed by Tab and Enter, and a file
# dialog and the About window are closed by Escape.
# On failure the screenshots, the program's standard error and the logs are kept in
# EVIDENCE_FOLDER; KESTRELLE_E2E_KEEP=1 keeps them after a pass too. Exit status 77: all passed
# but printing, which needs root, was skipped.
set -euo pipefail

readonly program=$1 evidence=$2
keyboard_only=false
case "${3:-}" in
"") ;;
--keyboard-only) keyboard_only=true ;;
*)
    echo "usage: $0 PROGRAM EVIDENCE_FOLDER [--keyboard-only]" >&2
    exit 64
    ;;
esac
readonly keyboard_only
here=$(dirname "$0")
readonly here
readonly step_seconds=30
readonly deadline=$((SECONDS + 210))  # ends the run before ctest's timeout would kill it
readonly skipped_status=77
readonly password="Kestrel 42"
readonly wrong_password="kestrel 42"  # case counts
readonly lines=("Kestrelle end to end test" "Second line of the letter" "Third line 12345")

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelle-e2e.XXXXXX")
readonly work
readonly screens=$work/screens documents=$work/documents
# The spooler's filters run as the user lp and must reach its spool inside this folder.
chmod 711 "$work"
mkdir -p "$screens" "$documents" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

# Nothing of the user's session reaches the program: its own home, no desktop bus, Qt's own
# widgets, and a spooler that is the test's or none at all.
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 CUPS_SERVER=$work/no-spooler.sock
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER QT_QPA_PLATFORMTHEME PRINTER LPDEST

# Runs a check again and again until it holds, for at most SECONDS.
wait_until() {  # wait_until SECONDS COMMAND...
    local limit=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < limit && SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

stop_process() {  # stop_process PID
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

fail() {  # fail WHAT_WAS_EXPECTED
    echo "FAILED: expected $1" >&2
    if [ -n "${DISPLAY:-}" ] && screenshot failure 2>/dev/null; then
        echo "screenshot: $evidence/$(basename "$shot")" >&2
    fi
    if [ -s "$work/program.stderr" ]; then
        echo "--- the program's standard error:" >&2
        cat "$work/program.stderr" >&2
    fi
    exit 1
}

keep_evidence() {
    rm -rf "$evidence"
    mkdir -p "$evidence"
    cp "$screens"/*.png "$work"/*.log "$work"/*.txt "$work/program.stderr" "$documents"/* \
        ${printed_pdf:+"$printed_pdf"} "$evidence" 2>/dev/null || true
    copy_spooler_logs "$evidence"
    echo "evidence kept in $evidence" >&2
}

finish() {
    local status=$?
    stop_process "${program_pid:-}"
    stop_private_spooler
    stop_x_session
    if [ "$status" -ne 0 ] && [ "$status" -ne "$skipped_status" ] ||
        [ "${KESTRELLE_E2E_KEEP:-0}" = 1 ]; then
        keep_evidence
    fi
    rm -rf "$work"
    exit "$status"
}
source "$here/x_session.sh"
source "$here/private_spooler.sh"
if $keyboard_only; then
    # Nothing but keys: a step of the story that would use the pointer, or activate a window
    # from outside as a click does, is a fault of the story itself.
    xdotool() {
        case "$1" in
        click | mousedown | mouseup | mousemove | mousemove_relative | windowactivate | windowfocus)
            fail "no xdotool $1 in the keyboard-only run"
            ;;
        esac
        command xdotool "$@"
    }
fi
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

file_is() {  # file_is FILE EXPECTED_FILE
    [ -f "$1" ] && cmp -s "$1" "$2"
}

file_holds_line() {  # file_holds_line FILE LINE: a line of the file, CR LF ended, is LINE
    tr -d '\r' <"$1" | grep -q -x -F -e "$2"
}

# True when the main window names CAPTION as its document: "notes.txt — Kestrelle v1.2", with a
# "*" before the name while it has unsaved changes.
main_window_titled() {  # main_window_titled CAPTION
    find_main_window && [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1 — Kestrelle v1.2" ]
}

only_the_main_window_shows() {
    find_main_window && [ "$(xdotool search --onlyvisible --name . 2>/dev/null)" = "$window" ]
}

program_has_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}

type_line() {  # type_line TEXT: types the text and ends the line
    xdotool type --delay 10 "$1"
    xdotool key Return
}

# Names a file in a file dialog that has the keyboard focus, and closes the dialog.
choose_in_file_dialog() {  # choose_in_file_dialog TITLE PATH [SKIP]
    await_window "$1" "${3:-}"
    local dialog=$window
    type_line "$2"
    wait_until "$step_seconds" no_window_titled_id "$dialog" ||
        fail "the file dialog \"$1\" to close on Return after $2"
}

no_window_titled_id() {  # no_window_titled_id WINDOW
    ! xdotool search --onlyvisible --name . 2>/dev/null | grep -q -x -F "$1"
}

# Gives a command: by its SHORTCUT, or in the keyboard-only run by the menu keys.
give_command() {  # give_command SHORTCUT MENU_KEYS...
    if $keyboard_only; then
        xdotool key "${@:2}"
    else
        xdotool key "$1"
    fi
}

# Moves the focus from a text box to the next button and presses it: by Space, or in the
# keyboard-only run by Enter, which presses the button that has the focus.
press_next_button() {
    if $keyboard_only; then
        xdotool key Tab Return
    else
        xdotool key Tab space
    fi
}

# True when the screen shows every LINE and not ABSENT.
screen_shows_without() {  # screen_shows_without NAME ABSENT LINE...
    screen_shows "$1" "${@:3}" && ! screen_shows "$1" "$2"
}

answer_message_box() {  # answer_message_box TITLE KEYS...
    await_window "$1"
    local box=$window
    xdotool key "${@:2}"
    wait_until "$step_seconds" no_window_titled_id "$box" ||
        fail "the message box \"$1\" to close on ${*:2}"
}

printf '%s\r\n' "${lines[@]}" >"$work/expected.txt"
readonly letter=$documents/letter.txt protected=$documents/letter.kst

start_x_session "$work"
printing=false
if can_print_to_pdf; then
    start_private_spooler "$work/spooler" "$work/printed"
    printing=true
fi

# Starts the program on the FILEs, if any, and takes it past the welcome window to its main
# window.
start_program() {  # start_program [FILE...]
    "$program" "$@" 2>>"$work/program.stderr" &
    program_pid=$!
    await_window "Kestrelle v1.2 - Welcome to Kestrelle"
    ! find_main_window || fail "the welcome window alone at start"
    screenshot 1-welcome
    xdotool key alt+o
    await_no_window "Kestrelle v1.2 - Welcome to Kestrelle"
}

# True once a recovery copy in the state folder holds the typed lines.
recovery_copy_written() {
    grep -q -r -F -e "${lines[2]}" "$HOME/.local/state/kestrelle/recovery" 2>/dev/null
}

echo "welcome window, then OK"
start_program
# Typed as soon as the main window shows, without activating it first: the program gives the
# document the keys itself.
wait_until "$step_seconds" find_main_window || fail "the main window"

echo "typing"
for line in "${lines[@]}"; do
    type_line "$line"
done
await_screen_showing 2-typed "${lines[@]}"

echo "SIGKILL after typing, then the start again offers the text back"
wait_until "$step_seconds" recovery_copy_written || fail "a recovery copy of the typed lines"
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
start_program
wait_until "$step_seconds" find_main_window || fail "the main window"
readonly main_window=$window
# The list of unsaved documents shows with the main window, in the same step, and has the
# focus; the button after it recovers the one selected.
screenshot 2-offered
press_next_button
await_screen_showing 2-recovered "${lines[@]}"

if $keyboard_only; then
    echo "Help, About by its keys, and Escape closes it"
    xdotool key alt+h a
    await_screen_showing 2-about "Message Text Protection"
    xdotool key Escape
    wait_until "$step_seconds" screen_shows_without 2-about-closed "Message Text Protection" \
        "${lines[@]}" || fail "Escape to close the About window over the typed text"
fi

echo "Save: the save offer, then the save dialog"
give_command ctrl+s alt+f s
await_window "Save File"
offer=$window
xdotool key alt+y
choose_in_file_dialog "Save File" "$letter" "$offer"
wait_until "$step_seconds" file_is "$letter" "$work/expected.txt" ||
    fail "$letter to hold the typed lines, each ending in CR LF"

echo "Protect: protecting the saved file"
if $keyboard_only; then
    echo "  Escape first leaves the file dialog and nothing else"
    xdotool key alt+p p
    await_window "Choose a Text File"
    xdotool key Escape
    wait_until "$step_seconds" no_window_titled_id "$window" ||
        fail "Escape to close the file dialog \"Choose a Text File\""
    wait_until "$step_seconds" window_is_active "$main_window" ||
        fail "the main window to take the keyboard focus back after Escape"
fi
give_command F2 alt+p p
choose_in_file_dialog "Choose a Text File" "$letter"
await_screen_showing 3-protect "Ensure that your Password is unique." "Protect a Text File"
xdotool type --delay 10 "$password"
press_next_button
answer_message_box "Protection Request" Return
[ -f "$protected" ] || fail "$protected to be written"
[ "$(grep -c $'\r$' "$protected")" -eq $((${#lines[@]} + 2)) ] ||
    fail "$protected to hold the password line, the scheme line and one line per line of text"
! grep -q -F -e "${lines[1]}" "$protected" || fail "$protected not to hold the plain text"

echo "UNProtect: a wrong password, then the right one"
mv "$letter" "$documents/saved.txt"
give_command F3 alt+p u
choose_in_file_dialog "Choose a Protected File" "$protected"
# Typed once the dialog shows, as for Protect: keys sent before it has the focus are lost.
await_screen_showing 3-unprotect "Ensure that you enter the Password" \
    "Remember, capitilization is important"
xdotool type --delay 10 "$wrong_password"
press_next_button
answer_message_box "Password Error" Return
[ ! -e "$letter" ] || fail "no text written for a wrong password"
# Back to the password box, whose text Tab selects, and the right password over it.
xdotool key shift+Tab
xdotool type --delay 10 "$password"
press_next_button
answer_message_box "UNProtection Request" Return
file_is "$letter" "$documents/saved.txt" || fail "$letter to give back the saved text byte for byte"

if $printing; then
    echo "Print: printing through the spooler"
    take_keys "$main_window" "the main window"
    give_command ctrl+p alt+f p
    wait_until "$step_seconds" printed_pdf_arrived || fail "the print job to arrive as a PDF"
    pdftotext "$printed_pdf" "$work/printed.txt" 2>/dev/null
    for line in "${lines[@]}"; do
        [ "$(grep -c -x -F -e "$line" "$work/printed.txt")" -eq 1 ] ||
            fail "the printed PDF to hold \"$line\" once; it read: $(cat "$work/printed.txt")"
    done
else
    echo "SKIPPED printing: the cups-pdf backend runs only as root"
fi

echo "Exit from the File menu"
screenshot 4-before-exit
xdotool key alt+f
xdotool key x
wait_until "$step_seconds" program_has_ended || fail "the program to end after File, Exit"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program to exit with status 0, not $status"
[ -z "$(xdotool search --onlyvisible --name . 2>/dev/null)" ] || fail "no window left"

echo "Two files named at the start, typed in both; Ctrl+S writes the one shown, asking nothing"
readonly alpha=$documents/alpha.txt beta=$documents/beta.txt
readonly typed_alpha="Typed into alpha" typed_beta="Typed into beta"
printf 'Alpha file\r\n' >"$alpha"
printf 'Beta file\r\n' >"$work/beta.txt"
cp "$work/beta.txt" "$beta"
start_program "$alpha" "$beta"
wait_until "$step_seconds" main_window_titled "beta.txt" ||
    fail "beta.txt shown at the start, the last file named"
type_line "$typed_beta"
wait_until "$step_seconds" main_window_titled "*beta.txt" || fail "beta.txt marked as changed"
xdotool key ctrl+Prior
wait_until "$step_seconds" main_window_titled "alpha.txt" || fail "Ctrl+PgUp to show alpha.txt"
type_line "$typed_alpha"
wait_until "$step_seconds" main_window_titled "*alpha.txt" || fail "alpha.txt marked as changed"
give_command ctrl+s alt+f s
wait_until "$step_seconds" file_holds_line "$alpha" "$typed_alpha" ||
    fail "Ctrl+S to write alpha.txt where it is"
wait_until "$step_seconds" main_window_titled "alpha.txt" || fail "alpha.txt saved, unmarked"
only_the_main_window_shows || fail "no window for the save of a file that is open"

echo "F3 then Escape leaves the typed text"
xdotool key ctrl+Next
wait_until "$step_seconds" main_window_titled "*beta.txt" || fail "Ctrl+PgDown to show beta.txt"
give_command F3 alt+p u
await_window "Choose a Protected File"
xdotool key Escape
wait_until "$step_seconds" no_window_titled_id "$window" ||
    fail "Escape to close the file dialog \"Choose a Protected File\""
wait_until "$step_seconds" main_window_titled "*beta.txt" || fail "beta.txt still unsaved"
await_screen_showing 5-kept "$typed_beta" "Beta file"

echo "SIGTERM: at the next start both documents and the typed text are back"
kill -TERM "$program_pid"
wait_until "$step_seconds" program_has_ended || fail "the program to end after SIGTERM"
wait "$program_pid" 2>/dev/null || true
program_pid=
file_is "$beta" "$work/beta.txt" || fail "beta.txt on disk as it was, its changes kept aside"
start_program
wait_until "$step_seconds" main_window_titled "*beta.txt" ||
    fail "beta.txt back at the next start, with its unsaved changes"
await_screen_showing 5-beta-back "$typed_beta" "Beta file"
xdotool key ctrl+Prior
wait_until "$step_seconds" main_window_titled "alpha.txt" || fail "alpha.txt back beside it"
await_screen_showing 5-alpha-back "$typed_alpha" "Alpha file"

echo "A second start with a file hands it to the running program and ends"
readonly handed_line="Handed to the running one"
printf '%s\r\n' "$handed_line" >"$documents/handed.txt"
"$program" "$documents/handed.txt" 2>>"$work/program.stderr" &
second_pid=$!
wait_until "$step_seconds" eval '! kill -0 "$second_pid" 2>/dev/null' ||
    fail "the second start to end once the running program took its file"
status=0
wait "$second_pid" || status=$?
[ "$status" -eq 0 ] || fail "the second start to exit with status 0, not $status"
kill -0 "$program_pid" 2>/dev/null || fail "the running program to go on"
wait_until "$step_seconds" main_window_titled "handed.txt" ||
    fail "handed.txt in a tab of the running program"
await_screen_showing 6-handed "$handed_line"

echo "passed in ${SECONDS} s"
$printing || exit "$skipped_status"
