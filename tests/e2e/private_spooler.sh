# SPDX-License-Identifier: MIT
# A CUPS spooler of the test's own, as a user's desktop has one: cupsd with its configuration,
# spool, logs and socket under the test's folder (no port, so it never meets the system's
# spooler), and a cups-pdf queue made the default that writes each job as a PDF into a folder
# of the test. Sourced by desktop_end_to_end.sh, which defines wait_until and fail.
#
# The cups-pdf backend runs only as root (its file mode is 0700) and reads its settings from a
# fixed folder: a queue whose device is cups-pdf:/NAME reads /etc/cups/cups-pdf-NAME.conf. The
# queue gets a name of its own, so that file is the test's alone and is removed when it ends.

readonly cups_pdf_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

can_print_to_pdf() {
    [ "$(id -u)" -eq 0 ]
}

# Starts cupsd, adds the default queue and exports CUPS_SERVER for the program and lpstat.
start_private_spooler() {  # start_private_spooler FOLDER PDF_FOLDER
    local folder=$1
    printed_folder=$2
    spooler_folder=$folder
    mkdir -p "$folder"/{etc,spool,cache,state,log,cups-pdf} "$printed_folder"
    export CUPS_SERVER=$folder/cups.sock
    cat >"$folder/cupsd.conf" <<EOF
Listen $CUPS_SERVER
Browsing No
WebInterface No
DefaultAuthType None
LogLevel info
EOF
    cat >"$folder/cups-files.conf" <<EOF
ServerRoot $folder/etc
RequestRoot $folder/spool
CacheDir $folder/cache
StateDir $folder/state
Printcap $folder/printcap
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
EOF
    cupsd -f -c "$folder/cupsd.conf" -s "$folder/cups-files.conf" >"$folder/log/cupsd.out" 2>&1 &
    spooler_pid=$!
    wait_until 20 spooler_answers || fail "the test's cupsd to answer on its socket"

    local queue=kestrelle-e2e-$$
    queue_config=/etc/cups/cups-pdf-$queue.conf
    cat >"$queue_config" <<EOF
Out $printed_folder
AnonDirName $printed_folder
Spool $folder/cups-pdf
Log $folder/cups-pdf
GSTmp $folder/cups-pdf
EOF
    # Debian's default way from PDF to PostScript (Ghostscript) loses the text's character
    # codes, and pdftotext then reads nothing; pdftocairo keeps them.
    administer "lpadmin to add the cups-pdf queue" -p PDF -E -v "cups-pdf:/$queue" \
        -P "$cups_pdf_ppd" -o pdftops-renderer-default=pdftocairo
    administer "lpadmin to make the queue the default" -d PDF
}

# lpstat -r exits 0 whether or not the scheduler answers, and says which in the user's language.
spooler_answers() {
    [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

# Runs lpadmin, and again up to 4 times a second apart while it fails: a spooler that answers
# can still drop a connection, as it does while it reloads its configuration. What every try
# said is kept in log/lpadmin.log, and a failure tells the last.
administer() {  # administer WHAT_IS_EXPECTED LPADMIN_ARGUMENT...
    local expected=$1 attempt status said
    shift
    for attempt in 1 2 3 4 5; do
        status=0
        said=$(lpadmin "$@" 2>&1) || status=$?
        [ -z "$said" ] || echo "try $attempt, lpadmin $*: $said" >>"$spooler_folder/log/lpadmin.log"
        [ "$status" -ne 0 ] || return 0
        [ "$attempt" -eq 5 ] || sleep 1
    done
    fail "$expected; it said: $said"
}

stop_private_spooler() {
    stop_process "${spooler_pid:-}"
    [ -z "${queue_config:-}" ] || rm -f "$queue_config"
}

# True once a PDF has arrived and no job is left to print.
printed_pdf_arrived() {
    printed_pdf=$(find "$printed_folder" -name '*.pdf' | head -n 1)
    local jobs
    [ -n "$printed_pdf" ] && jobs=$(lpstat -o 2>/dev/null) && [ -z "$jobs" ]
}

copy_spooler_logs() {  # copy_spooler_logs FOLDER
    [ -n "${spooler_folder:-}" ] || return 0
    cp "$spooler_folder"/log/* "$spooler_folder"/cups-pdf/*_log "$1" 2>/dev/null || true
}
