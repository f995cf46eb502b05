# SPDX-License-Identifier: MIT
# What bench/peers and bench/typing share: a private X display (Xvfb and openbox), the texts
# they open, and each editor started on a file with a fresh home and watched until it shows
# the text and is idle. Sourced; the script sets $root, $work (a folder on the disk), $cap
# (the seconds a run may take) and $kestrelle (the program) first.

readonly welcome_title="Kestrelle v1.2 - Welcome to Kestrelle"
declare -A shown_name=([kestrelle]=Kestrelle [kwrite]=KWrite [featherpad]=FeatherPad
    [mousepad]=Mousepad [gedit]=gedit)

now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# x_session.sh's helpers expect these.
wait_until() {  # wait_until SECONDS COMMAND...
    local limit=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < limit)) || return 1
        sleep 0.05
    done
}
stop_process() {  # stop_process PID
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
fail() {
    echo "$(basename "$0"): expected $1" >&2
    exit 1
}
source "$root/tests/e2e/x_session.sh"

finish() {
    end_program
    stop_x_session
    rm -rf "$work"
}

# Ordinary prose in UTF-8: lines of about 60 to 80 characters of whole words, some of them
# accented, and the odd dash and quotation mark, up to the last whole line within SIZE MiB.
# With "one line", the same words make a single line of SIZE MiB.
make_text() {  # make_text MIB FILE [one line]
    LC_ALL=C awk -v limit=$(($1 << 20)) -v one="${3:-}" 'BEGIN {
        n = split("the of and to in a is that for it as was with be by on not he this are or " \
            "his from at which but have an they you were her she there been one all we their " \
            "kestrel café naïve façade über déjà vu — “quoted” river window morning letter " \
            "harbour garden 2026 12:45 north south station bridge over under through", words, " ")
        srand(1)
        total = 0
        while (1) {
            want = 58 + int(rand() * 15)
            line = words[1 + int(rand() * n)]
            while (length(line) < want) line = line " " words[1 + int(rand() * n)]
            line = line "."
            if (total + length(line) + 1 > limit) break
            if (one != "") printf "%s ", line; else print line
            total += length(line) + 1
        }
        if (one != "") print ""
    }' >"$2"
}

cpu_ticks() {  # cpu_ticks PID: user + system clock ticks of all the process's threads
    local stat fields
    read -r stat <"/proc/$1/stat" || return 1
    read -r -a fields <<<"${stat##*) }"  # after the command name, which may hold spaces
    echo $((fields[11] + fields[12]))
}

visible_windows() {  # visible_windows PID: the shown windows of the process, one a line
    xdotool search --onlyvisible --pid "$1" 2>/dev/null || true
}

main_window() {  # main_window PID: a shown window of the process other than the welcome window
    local w
    for w in $(visible_windows "$1"); do
        if [ "$(xdotool getwindowname "$w" 2>/dev/null)" != "$welcome_title" ]; then
            echo "$w"
            return 0
        fi
    done
}

# A window of the program other than the one it came up with, raised while it opened the file,
# is a question: the default answer (Return) goes on with the opening.
answer_questions() {  # answer_questions PID MAIN_WINDOW
    local other
    for other in $(visible_windows "$1"); do
        [ "$other" = "$2" ] && continue
        # Kestrelle's welcome window may still be closing after its OK.
        [ "$(xdotool getwindowname "$other" 2>/dev/null)" = "$welcome_title" ] && continue
        echo "    $(xdotool getwindowname "$other" 2>/dev/null): answered with Return" >&2
        xdotool windowactivate --sync "$other" key Return 2>/dev/null || true
    done
}

# The window's mean brightness on the screen, 0 (black) to 1 (white): text drawn darkens it.
brightness() {  # brightness WINDOW
    import -window "$1" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null || echo 1
}

# start_program PROGRAM FILE: starts it with a fresh home; sets program_pid and started_us.
# Kestrelle shows its welcome window first: OK (Alt+O) is pressed as soon as it maps, and
# skipped_us is the time between its mapping and that press, the benchmark's own reaction,
# which the times leave out; welcome_us is the launch to the welcome window.
start_program() {
    local program=$1 file=$2 home
    home=$(mktemp -d -p "$work" home.XXXXXX)
    program_home=$home
    mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    local command=("$program" "$file")
    [ "$program" = kestrelle ] && command=("$kestrelle" "$file")
    started_us=$(now_us)
    env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u QT_QPA_PLATFORMTHEME \
        "HOME=$home" "XDG_RUNTIME_DIR=$home/runtime" "XDG_CONFIG_HOME=$home/.config" \
        "XDG_CACHE_HOME=$home/.cache" "XDG_DATA_HOME=$home/.local/share" \
        "XDG_STATE_HOME=$home/.local/state" LC_ALL=C.UTF-8 NO_AT_BRIDGE=1 QT_QPA_PLATFORM=xcb \
        GSETTINGS_BACKEND=memory "${command[@]}" >>"$work/$program.log" 2>&1 &
    program_pid=$!
    skipped_us=0
    welcome_us=0
    if [ "$program" = kestrelle ]; then
        local deadline=$((started_us + cap * 1000000)) seen
        window=
        until find_window "$welcome_title"; do
            if (($(now_us) >= deadline)) || ! kill -0 "$program_pid" 2>/dev/null; then break; fi
            sleep 0.02
        done
        seen=$(now_us)
        welcome_us=$((seen - started_us))
        if [ -n "$window" ]; then
            xdotool windowactivate --sync "$window" key alt+o 2>/dev/null || true
        fi
        skipped_us=$(($(now_us) - seen))
    fi
}

end_program() {
    if [ -n "${program_pid:-}" ]; then
        kill -KILL "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    program_pid=
    if [ -n "${program_home:-}" ]; then rm -rf "$program_home"; fi
    program_home=
}

# sample_cpu PID FILE: appends "microseconds ticks" (cpu_ticks) to FILE every 10 ms while the
# process lives; the wait is a read that times out, so that sampling forks nothing.
sample_cpu() {
    local stat fields pause
    [ -p "$2.pause" ] || mkfifo "$2.pause"
    exec {pause}<>"$2.pause"
    while read -r stat <"/proc/$1/stat" 2>/dev/null; do
        read -r -a fields <<<"${stat##*) }"
        echo "${EPOCHREALTIME/[.,]/} $((fields[11] + fields[12]))" >>"$2"
        read -r -t 0.01 -u "$pause" || true
    done
}

# quiet_since FILE FROM_US: the first sample of FILE at or after FROM_US since which the process
# used at most 2 clock ticks (20 ms), the samples reaching 0.9 s past it; nothing when none is.
quiet_since() {
    awk -v from="$2" '{ t[NR] = $1; k[NR] = $2 } END {
        for (i = 1; i <= NR; i++) {
            if (t[i] < from) continue
            if (t[NR] - t[i] < 900000) exit
            if (k[NR] - k[i] <= 2) { print t[i]; exit }
        }
    }' "$1"
}

# until_idle [DARKER_THAN]: watches the started program until a window of it other than the
# welcome window is shown and its processor time (/proc/PID/stat, utime + stime of all its
# threads) grew by at most 20 ms over the last second, or the cap. Sets main to that window,
# idle_us to the launch to the start of that quiet second ("never" when it did not settle),
# shown_us to the launch to the first screen grab of the window darker than DARKER_THAN (the
# text drawn; "never" without one, or when not asked), and idle_kib to the peak memory
# (VmHWM) once idle. The times leave out skipped_us. The processor time is sampled every
# 10 ms on the side, so that the quiet second starts where the work ended, not at the next
# turn of this loop, whose window checks and screen grabs take a tenth of a second or more.
until_idle() {
    local darker=${1:-} deadline=$((started_us + cap * 1000000)) now quiet_from=""
    local questions_checked=0 mapped_us=0 light samples=$work/cpu-samples sampler
    main=
    shown_us=never
    rm -f "$samples"
    sample_cpu "$program_pid" "$samples" &
    sampler=$!
    while kill -0 "$program_pid" 2>/dev/null && now=$(now_us) && ((now < deadline)); do
        if [ -z "$main" ]; then
            main=$(main_window "$program_pid")
            [ -n "$main" ] && mapped_us=$now
        elif ((now - questions_checked > 500000)); then
            answer_questions "$program_pid" "$main"
            questions_checked=$now
        fi
        if [ -n "$main" ] && [ -n "$darker" ] && [ "$shown_us" = never ]; then
            light=$(brightness "$main")
            if awk -v b="$light" -v d="$darker" 'BEGIN { exit !(b < d) }'; then
                shown_us=$((now - started_us - skipped_us))
            fi
        fi
        if [ -n "$main" ] && [ -s "$samples" ]; then
            quiet_from=$(quiet_since "$samples" "$mapped_us")
            [ -n "$quiet_from" ] && break
        fi
        # Often while no window is shown: the window's showing is timed by this loop's turns.
        if [ -z "$main" ]; then sleep 0.02; else sleep 0.1; fi
    done
    stop_process "$sampler"
    idle_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status" 2>/dev/null || echo 0)
    idle_us=never
    [ -n "$quiet_from" ] && idle_us=$((quiet_from - started_us - skipped_us))
    return 0
}

# until_key_answered: from the moment the started program's window shows, types a letter into
# it every tenth of a second until its title gains the mark of a changed document ("*"), as
# every editor measured here shows it, or the cap; sets answered_us to the launch to that
# title ("never" without it), less skipped_us.
until_key_answered() {
    local deadline=$((started_us + cap * 1000000)) now window=""
    answered_us=never
    while kill -0 "$program_pid" 2>/dev/null && now=$(now_us) && ((now < deadline)); do
        if [ -n "$window" ]; then
            if [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == *"*"* ]]; then
                answered_us=$((now - started_us - skipped_us))
                return 0
            fi
            answer_questions "$program_pid" "$window"
            xdotool key x 2>/dev/null || true
        else
            window=$(main_window "$program_pid")
            # The keyboard's keys go where the focus is: to the window, once it shows.
            [ -n "$window" ] && xdotool windowactivate "$window" 2>/dev/null || true
        fi
        sleep 0.1
    done
}

median() {  # median VALUE...: "never" counts as longer than any number
    printf '%s\n' "$@" | sed 's/^never$/999999999999/' | sort -n |
        awk '{ v[NR] = $1 } END { m = v[int((NR + 1) / 2)]; print (m == 999999999999 ? "never" : m) }'
}

seconds() {  # seconds MICROSECONDS|never
    if [ "$1" = never ]; then echo never; else awk -v us="$1" 'BEGIN { printf "%.2f s", us / 1e6 }'; fi
}
