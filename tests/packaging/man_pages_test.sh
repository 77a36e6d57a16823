#!/usr/bin/env bash
# Every manual page formats without a groff warning and has a NOM line that man's index reads.
set -uo pipefail
failures=0
for page in "$@"; do
    warnings="$(LC_ALL=C.UTF-8 groff -man -ww -z -K utf-8 "$page" 2>&1)"
    if [ -n "$warnings" ]; then
        echo "ÉCHEC : $page : $warnings" >&2
        failures=$((failures + 1))
    fi
    if ! lexgrog "$page" >/dev/null 2>&1; then
        echo "ÉCHEC : $page : pas de section NOM lisible par lexgrog" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
