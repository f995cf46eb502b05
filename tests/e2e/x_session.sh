# SPDX-License-Identifier: MIT
# An X session of the test's own: Xvfb on a free display, openbox in it (without a window
# manager no window can be activated), and what a user sees: windows by their titles, and the
# screen read back by OCR. Sourced by desktop_end_to_end.sh, which defines wait_until, fail,
# step_seconds, screens and keyboard_only.

readonly screen_size=1024x768x24

# Starts Xvfb and openbox and exports DISPLAY. Xvfb picks the display number itself, so runs
# side by side never collide.
start_x_session() {  # start_x_session FOLDER
    local folder=$1
    Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_until 20 test -s "$folder/display" || fail "Xvfb to report its display number"
    DISPLAY=":$(head -n 1 "$folder/display")"
    export DISPLAY
    # On a loaded machine the display has been seen to refuse a first client just after
    # Xvfb named it: openbox is started once the display answers, and again if it gave up.
    wait_until 20 xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the display to answer"
    wait_until 20 openbox_manages "$folder" || fail "openbox to manage the display"
}

# True once openbox manages the display (the current desktop is its property); starts it when
# it is not running.
openbox_manages() {  # openbox_manages FOLDER
    if [ -z "${openbox_pid:-}" ] || ! kill -0 "$openbox_pid" 2>/dev/null; then
        openbox --sm-disable >>"$1/openbox.log" 2>&1 &
        openbox_pid=$!
    fi
    xdotool get_desktop >/dev/null 2>&1
}

stop_x_session() {
    stop_process "${openbox_pid:-}"
    stop_process "${xvfb_pid:-}"
}

# xdotool matches titles as regular expressions; this one matches TITLE and nothing longer.
title_pattern() {  # title_pattern TITLE
    printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$(){}?+|]/\\&/g')"
}

# Sets $window to a shown window titled TITLE other than SKIP; false when there is none.
find_window() {  # find_window TITLE [SKIP]
    window=$(xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null |
        grep -v -x -F "${2:-0}" | head -n 1)
    [ -n "$window" ]
}

# Sets $window to the shown main window, whose title names the document before the program.
find_main_window() {
    window=$(xdotool search --onlyvisible --name ' — Kestrelle v1\.2$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

no_window_titled() {  # no_window_titled TITLE
    ! find_window "$1"
}

window_is_active() {  # window_is_active WINDOW
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

# Makes WINDOW the one that takes the keys: activates it as a click on it would, or in the
# keyboard-only run waits for it to become active by itself, which a user without a pointer needs.
take_keys() {  # take_keys WINDOW WHAT
    if $keyboard_only; then
        wait_until "$step_seconds" window_is_active "$1" ||
            fail "$2 to take the keyboard focus by itself"
    else
        timeout 10 xdotool windowactivate --sync "$1" || fail "$2 to become active"
    fi
}

# Waits for a window titled TITLE (other than SKIP), sets $window and gives it the keys.
await_window() {  # await_window TITLE [SKIP]
    wait_until "$step_seconds" find_window "$@" || fail "a window titled \"$1\""
    take_keys "$window" "the window titled \"$1\""
}

await_no_window() {  # await_no_window TITLE
    wait_until "$step_seconds" no_window_titled "$1" || fail "the window titled \"$1\" to close"
}

# Lower case, words of letters and digits only, one space between them: OCR's spacing and
# punctuation vary, the words do not.
normalised() {
    tr '[:upper:]' '[:lower:]' | tr -c '[:alnum:]\n' ' ' | tr -s ' ' | sed 's/^ //; s/ $//'
}

screenshot() {  # screenshot NAME: saves the whole screen as screens/NAME.png, sets $shot
    shot=$screens/$1.png
    import -window root "$shot"
}

# True when the screen, read by tesseract at twice its size, shows every given line.
screen_shows() {  # screen_shows NAME LINE...
    local name=$1 read_text line
    shift
    screenshot "$name"
    convert "$shot" -resize 200% "$screens/ocr.png"
    read_text=$(OMP_THREAD_LIMIT=1 tesseract "$screens/ocr.png" stdout 2>/dev/null | normalised)
    rm -f "$screens/ocr.png"
    for line in "$@"; do
        grep -q -F "$(printf '%s' "$line" | normalised)" <<<"$read_text" || return 1
    done
}

await_screen_showing() {  # await_screen_showing NAME LINE...
    wait_until "$step_seconds" screen_shows "$@" ||
        fail "the screen to show: $(printf '"%s" ' "${@:2}")"
}
