#!/bin/sh
# Turns a program's help text into a manual page: help2roff.sh NAME SECTION "SUMMARY" VERSION
# OUTPUT PROGRAM [ARG]... runs PROGRAM ARG... and writes OUTPUT. Lines of capitals ending in ":"
# at the left margin become sections; everything between them is kept line by line as it stands,
# so the help's own columns survive. Lines before the first such heading (a banner) are dropped.
set -eu
name=$1 section=$2 summary=$3 version=$4 output=$5
shift 5
help=$("$@")
printf '%s\n' "$help" | awk -v name="$name" -v section="$section" -v summary="$summary" \
                             -v version="$version" '
function escape(text) {
    gsub(/\\/, "\\e", text)
    gsub(/-/, "\\-", text)
    if (text ~ /^[.'"'"']/)
        text = "\\&" text
    return text
}
BEGIN {
    upper = toupper(name)
    printf ".TH %s %s \"\" \"Pallisto %s\" \"User Commands\"\n", upper, section, version
    printf ".SH NAME\n%s \\- %s\n", escape(name), escape(summary)
    open = 0
}
/^[A-Z][A-Z ,]*:$/ {
    if (open)
        print ".fi"
    sub(/:$/, "")
    printf ".SH %s\n.nf\n", $0
    open = 1
    blanks = 0
    next
}
open {
    line = $0
    sub(/[ \t]+$/, "", line)
    # Blank lines inside a section stay; those that end it are dropped.
    if (line == "") {
        blanks++
        next
    }
    for (; blanks > 0; blanks--)
        print ""
    print escape(line)
}
END {
    if (open)
        print ".fi"
}' > "$output.tmp"
mv "$output.tmp" "$output"
