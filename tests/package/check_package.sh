#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package checked as a user of a fresh Debian 12 meets it: lintian finds no error and
# no unhardened program, and appstreamcli validates its metadata; in a new Debian 12 tree
# (mmdebstrap, as root) apt installs the package with what it needs, the installed programs
# answer --version, protect, unprotect, encrypt and decrypt a file, the desktop knows the file
# types, the bash completion loads, the desktop end-to-end story runs against
# /usr/bin/kestrelle, and apt-get remove leaves no file of the package behind.
#   check_package.sh PACKAGE.deb EVIDENCE_FOLDER
set -euo pipefail
package=$(realpath "$1")
readonly package evidence=$2
here=$(realpath "$(dirname "$0")")
readonly here

started=$SECONDS
step() {
    echo "== $* ($((SECONDS - started)) s)"
}
fail() {
    echo "FAILED: expected $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "to run as root: mmdebstrap, mount and chroot need it"

# In /tmp, which the new tree shares, so that a path names the same file inside and outside.
work=$(mktemp -d /tmp/kestrelle-package.XXXXXX)
readonly work root=$work/root
mounted=()
finish() {
    local status=$? i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null || true
    done
    # The tree's /tmp is this machine's own: never remove through a mount still there.
    for i in "${mounted[@]}"; do
        if mountpoint -q "$i"; then
            echo "left $work in place: $i is still mounted" >&2
            exit "$status"
        fi
    done
    rm -rf --one-file-system "$work"
    exit "$status"
}
trap finish EXIT

step "lintian"
lintian --fail-on error --display-info "$package" | tee "$work/lintian.txt"
# The programs are built hardened as dpkg-buildflags builds a package (cmake/hardening.cmake).
! grep -q ' hardening-' "$work/lintian.txt" || fail "lintian to find the programs hardened"

step "appstreamcli validate --pedantic"
dpkg-deb -x "$package" "$work/contents"
appstreamcli validate --pedantic --no-net "$work"/contents/usr/share/metainfo/*.metainfo.xml

step "a fresh Debian 12"
# The package lists are kept for apt-get install, and the machine's name server for its
# downloads; a download that fails is tried again, there and later inside.
mmdebstrap --variant=apt --mode=root --skip=cleanup/apt/lists --aptopt='Acquire::Retries "3"' \
    bookworm "$root" >"$work/mmdebstrap.log" 2>&1 ||
    { cat "$work/mmdebstrap.log"; fail "a Debian 12 tree made by mmdebstrap"; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 HOME=/root "$@"
}
# The system's own file systems, and this machine's /tmp, where the end-to-end story keeps its
# X display's socket and its files, at the same paths inside as outside.
for fs in proc sys dev tmp; do
    mount --rbind "/$fs" "$root/$fs"
    mounted+=("$root/$fs")
done
# Every file or folder outside the package manager's records named like us or our age file type
# (the file type database makes files of its own from ours).
find_our_files() {
    in_root find / \( -path /var/lib/dpkg -o -path /var/cache/apt -o -path /var/log \
        -o -path /proc -o -path /sys -o -path /dev -o -path /tmp \) -prune \
        -o \( -iname '*kestrelle*' -o -iname '*x-age-encrypted*' \) -print
}
[ -z "$(find_our_files)" ] || fail "no Kestrelle file before the install"

step "apt-get install ./$(basename "$package")"
cp "$package" "$work/"
# Without the recommended packages, so that what the package names as needed is shown to be
# enough (and the download stays small).
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "$work/$(basename "$package")" >"$work/install.log" ||
    { cat "$work/install.log"; fail "the package to install"; }

step "the installed programs"
for program in kestrelle kestrelle-cli; do
    [ "$(in_root which "$program")" = "/usr/bin/$program" ] || fail "$program in /usr/bin"
done
in_root kestrelle-cli --version | grep -q -x 'kestrelle-cli [0-9.]*' ||
    fail "kestrelle-cli --version to name its version"
in_root kestrelle --version | grep -q -x 'Kestrelle [0-9.]*' ||
    fail "kestrelle --version to name its version"
for page in kestrelle kestrelle-cli; do
    [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "the manual page $page(1)"
done

files=$work/files
mkdir -p "$files"
chmod 755 "$work"
printf 'Dear reader,\r\nsecond line\r\n' >"$files/letter.txt"
cp "$files/letter.txt" "$files/original.txt"
cli() {  # cli COMMAND FILE SECRET
    printf '%s\n' "$3" | in_root kestrelle-cli "$1" --password-stdin "$files/$2" >/dev/null
}
cli protect letter.txt "Kestrel 42" || fail "protect to complete"
mv "$files/letter.txt" "$files/saved.txt"
cli unprotect letter.kst "Kestrel 42" || fail "unprotect to complete"
cmp -s "$files/letter.txt" "$files/original.txt" || fail "unprotect to give the text back"
cli encrypt letter.txt "correct horse battery" || fail "encrypt to complete"
rm "$files/letter.txt"
cli decrypt letter.txt.age "correct horse battery" || fail "decrypt to complete"
cmp -s "$files/letter.txt" "$files/original.txt" || fail "decrypt to give the text back"
status=0
in_root kestrelle-cli unprotect --password-stdin "$files/absent.kst" </dev/null 2>"$work/err" ||
    status=$?
[ "$status" -eq 1 ] && head -n 1 "$work/err" |
    grep -q -x -F "kestrelle-cli: $files/absent.kst: No such file or directory" ||
    fail "a missing file reported as the core tools do; got $(cat "$work/err")"

step "file types (xdg-mime), with the desktop tools and bash completion installed"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    xdg-utils libfile-mimeinfo-perl bash-completion >/dev/null
[ -f "$root/usr/share/mime/application/x-age-encrypted.xml" ] ||
    fail "the file type database to know the age file type once installed"
# An encrypted file is known by its first line whatever its name; a protected one by its name.
cp "$files/letter.txt.age" "$files/binary-without-suffix"
printf -- '-----BEGIN AGE ENCRYPTED FILE-----\nYWdl\n-----END AGE ENCRYPTED FILE-----\n' \
    >"$files/armored"
for row in letter.kst:application/x-kestrelle-protected \
    letter.txt.age:application/x-age-encrypted \
    binary-without-suffix:application/x-age-encrypted \
    armored:application/x-age-encrypted; do
    type=$(in_root xdg-mime query filetype "$files/${row%%:*}")
    [ "$type" = "${row#*:}" ] || fail "${row%%:*} of type ${row#*:}, not $type"
    default=$(in_root xdg-mime query default "${row#*:}")
    [ "$default" = kestrelle.desktop ] || fail "${row#*:} opened by kestrelle.desktop, not $default"
done

step "bash completion"
cp "$here/../cli/completion_test.sh" "$work/"
in_root bash "$work/completion_test.sh" /usr/share/bash-completion/completions ||
    fail "the installed bash completion to offer what it should"

step "the desktop story against /usr/bin/kestrelle"
cat >"$work/kestrelle" <<EOF
#!/bin/sh
exec chroot "$root" /usr/bin/kestrelle "\$@"
EOF
chmod +x "$work/kestrelle"
status=0
TMPDIR=/tmp KESTRELLE_E2E_KEEP=1 "$here/../e2e/desktop_end_to_end.sh" "$work/kestrelle" "$evidence" || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || fail "the end-to-end story to pass"

step "apt-get remove kestrelle"
in_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q kestrelle >/dev/null
left=$(find_our_files)
[ -z "$left" ] || fail "no file left behind, found: $left"
step "passed"
