#!/usr/bin/env bash
# Every manual page formats without a groff warning, has a NOM line that man's index reads and the
# sections a Debian user looks for, and never splits a word or a name at a line end when man
# renders it in French at 80 or 72 columns.
set -uo pipefail
failures=0
locales="$(mktemp -d)"
trap 'rm -rf "$locales"' EXIT
localedef -f UTF-8 -i fr_FR "$locales/fr_FR.UTF-8" >/dev/null 2>&1
[ -d "$locales/fr_FR.UTF-8" ] || { echo "ÉCHEC : localedef ne fait pas fr_FR.UTF-8" >&2; exit 1; }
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
    for section in OPTIONS ENVIRONNEMENT FICHIERS "VOIR AUSSI" BOGUES; do
        grep -qx "\.SH $section" "$page" || {
            echo "ÉCHEC : $page : pas de section $section" >&2
            failures=$((failures + 1))
        }
    done
    for width in 80 72; do
        split="$(LOCPATH="$locales" LC_ALL=fr_FR.UTF-8 MANWIDTH=$width MAN_KEEP_FORMATTING= \
                 man -l "$page" 2>/dev/null | grep -E -- '[-‐]$')"
        if [ -n "$split" ]; then
            echo "ÉCHEC : $page à $width colonnes, mots coupés en fin de ligne :" >&2
            echo "$split" >&2
            failures=$((failures + 1))
        fi
    done
done
[ "$failures" -eq 0 ]
