#!/bin/sh
# Runs PROGRAM with the arguments help2man gives it, its usage lines put the
# way help2man reads a synopsis: "Usage: NAME ..." and "  or:  NAME ..." for
# each further form, a form's wrapped tail joined to it.
#   help-for-man.sh PROGRAM ARG...
program=$1
shift
name=$(basename "$program")
"$program" "$@" | awk -v name="$name" '
    usage && /^$/ { print form; usage = 0 }
    NR == 1 && sub(/^usage: /, "Usage: ") { form = $0; usage = 1; next }
    usage && $1 == name { print form; sub(/^ +/, ""); form = "  or:  " $0; next }
    usage { sub(/^ +/, " "); form = form $0; next }
    { print }
    END { if (usage) print form }'
