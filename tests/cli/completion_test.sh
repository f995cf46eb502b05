#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# kestrelle-cli's bash completion in an interactive bash, as a user's shell loads it (the
# completion loader finds the file by the command's name): `complete -p` names our function, and
# each line of the table below offers exactly its words, among files of every kind.
#   completion_test.sh COMPLETIONS_FOLDER   (the folder holding the file "kestrelle-cli")
set -euo pipefail
readonly completions=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelle-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p files/folder
touch files/letter.txt files/letter.kst files/notes.kst files/letter.txt.age

# The command line typed so far | the words offered, sorted, one space apart.
readonly table=(
    "kestrelle-cli |decrypt encrypt keygen protect unprotect"
    "kestrelle-cli un|unprotect"
    "kestrelle-cli --|--help --version"
    "kestrelle-cli protect --|--force --help --password-stdin"
    "kestrelle-cli unprotect -|--force --help --password-stdin -f"
    "kestrelle-cli unprotect |folder/ letter.kst notes.kst"
    "kestrelle-cli decrypt --password-stdin |folder/ letter.txt.age"
    "kestrelle-cli protect |folder/ letter.kst letter.txt letter.txt.age notes.kst"
    "kestrelle-cli encrypt -- |folder/ letter.kst letter.txt letter.txt.age notes.kst"
    "kestrelle-cli decrypt -i |folder/ letter.kst letter.txt letter.txt.age notes.kst"
    "kestrelle-cli decrypt -i key.txt |folder/ letter.txt.age"
    "kestrelle-cli encrypt -r |"
    "kestrelle-cli encrypt -|--armor --force --help --password-stdin --recipient --recipients-file -R -a -f -r"
    "kestrelle-cli keygen |"
    "kestrelle-cli keygen -o |folder/ letter.kst letter.txt letter.txt.age notes.kst"
    "kestrelle-cli shred |"
)

cat >rc <<EOF
source /usr/share/bash-completion/bash_completion
# Where the loader looks first: the user's own completions folder.
BASH_COMPLETION_USER_DIR=$work/user
mkdir -p $work/user
ln -sfn $completions $work/user/completions
EOF

# Offers what completion gives at the end of LINE, as bash would on Tab.
cat >offer <<'EOF'
offered() {
    COMP_LINE=$1 COMP_POINT=${#1}
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    local function
    function=$(complete -p kestrelle-cli | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
    "$function" kestrelle-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local word shown=()
    # A folder is offered by name; bash shows it with its slash.
    for word in "${COMPREPLY[@]}"; do
        [ -d "$word" ] && word+=/
        shown+=("$word")
    done
    printf '%s\n' "${shown[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
    echo
}
EOF

{
    echo "_completion_loader kestrelle-cli"
    echo "complete -p kestrelle-cli"
    echo "source offer"
    echo "cd files"
    for row in "${table[@]}"; do
        printf 'offered %q\n' "${row%%|*}"
    done
} >commands
bash --rcfile rc -i <commands >out 2>err || true

status=0
expected="complete -F _kestrelle_cli kestrelle-cli"
got=$(sed -n 1p out)
if [ "$got" != "$expected" ]; then
    printf 'complete -p: expected "%s", got "%s"\n' "$expected" "$got"
    cat err
    exit 1
fi
line=2
for row in "${table[@]}"; do
    got=$(sed -n "${line}p" out)
    if [ "$got" != "${row#*|}" ]; then
        printf '"%s": expected "%s", got "%s"\n' "${row%%|*}" "${row#*|}" "$got"
        status=1
    fi
    line=$((line + 1))
done
exit "$status"
