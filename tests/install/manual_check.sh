#!/usr/bin/env bash
# The manual pages say what the programs do today: every command that `jkr --help` lists is an
# entry of jkr(1) with the same synopsis (and the same as the command's own --help), jkr(1) has no
# command the help lacks, and the options of the help are those of the manual's OPTIONS; the
# options of `nonogram --help` are those of nonogram(6). The pages are rendered as man shows them,
# without a warning.
#
#   manual_check.sh JKR JKR_MANUAL GAME GAME_MANUAL
set -euo pipefail

JKR=$1
JKR_MANUAL=$2
GAME=$3
GAME_MANUAL=$4
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# render PAGE: the page as plain text, one entry heading to a line.
render() {
    groff -man -Tascii -rLL=250n -rHY=0 -P-c -P-b -P-u -ww "$1" 2>"$WORK/warnings" ||
        fail "groff could not render $1"
    [[ ! -s $WORK/warnings ]] || fail "$1: $(cat "$WORK/warnings")"
}
# entries TEXT SECTION: the headings of the tagged entries of that section: a command or an
# option at the section's indent, its text on the next lines, indented further; a heading shorter
# than that indent has the text beside it, from column 15.
entries() {
    sed -n "/^$2\$/,/^[A-Z]/p" <<<"$1" | awk '
        function flush(next_line) {
            if (pending == "") return
            heading = substr(pending, 8)
            if (next_line !~ /^              [^ ]/) heading = substr(pending, 8, 7)
            sub(/ +$/, "", heading)
            print heading
            pending = ""
        }
        { flush($0) }
        /^       [-a-z]/ { pending = $0 }
        END { flush("") }'
}
# same WHAT LEFT RIGHT: the two lists hold the same lines.
same() {
    diff <(sort <<<"$2") <(sort <<<"$3") >"$WORK/diff" || fail "$1 differ (< help, > manual):
$(cat "$WORK/diff")"
}

HELP=$("$JKR" --help)
MANUAL=$(render "$JKR_MANUAL")
# "  jkr NAME ARGS" lines of the command list, without "jkr ".
COMMANDS=$(sed -n '/^commands:/,/^options:/p' <<<"$HELP" | sed -n 's/^  jkr //p')
[[ $(wc -l <<<"$COMMANDS") -ge 10 ]] || fail "jkr --help lists too few commands: $COMMANDS"
same "jkr's commands" "$COMMANDS" "$(entries "$MANUAL" COMMANDS)"
while read -r name usage; do
    expect="usage: jkr [--work-dir DIR] $name${usage:+ $usage}"
    got=$("$JKR" "$name" --help | head -1)
    [[ $got == "$expect" ]] || fail "jkr $name --help says \"$got\", the command list \"$expect\""
done <<<"$COMMANDS"
# "  OPTION  text" lines of the option list: the option up to the two blanks before its text.
OPTIONS=$(sed -n '/^options:/,/^$/p' <<<"$HELP" | sed -n 's/^  \(-[^ ]*\( [A-Z]*\|, -[^ ]*\)*\)  .*/\1/p' | sed 's/ *$//')
[[ -n $OPTIONS ]] || fail "jkr --help lists no options"
same "jkr's options" "$OPTIONS" "$(entries "$MANUAL" OPTIONS)"

# nonogram: "Usage: nonogram [--version | --help]  (...)".
GAME_OPTIONS=$("$GAME" --help | sed 's/ (.*//' | grep -o -- '--[a-z-]*')
[[ -n $GAME_OPTIONS ]] || fail "nonogram --help names no option"
same "nonogram's options" "$GAME_OPTIONS" "$(entries "$(render "$GAME_MANUAL")" OPTIONS)"
echo "manual pages match the help: $(wc -l <<<"$COMMANDS") commands and $(wc -l <<<"$OPTIONS") options of jkr, $(wc -l <<<"$GAME_OPTIONS") options of nonogram"
