#!/usr/bin/env bash
# No function above a cyclomatic complexity of 15 (pmccabe's count, a switch as one decision):
# each stays small enough to be read and tested whole. pmccabe reads C: the C++ it cannot parse
# (noexcept, digit separators, attributes) is taken out of a copy first, and a file it still
# cannot parse fails the check rather than going unmeasured.
set -euo pipefail
src="$(cd "$1" && pwd)"
limit=15
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cd "$src"
find . -name '*.cpp' | while read -r f; do
    mkdir -p "$copy/$(dirname "$f")"
    sed -E "s/([0-9])'([0-9])/\1\2/g; s/\[\[[a-z_:]+(\([^)]*\))?\]\]//g; s/\bnoexcept(\([^)]*\))?//g" \
        "$f" >"$copy/$f"
done
cd "$copy"
if ! scores="$(find . -name '*.cpp' -print0 | sort -z | xargs -0 pmccabe 2>"$copy/errors")" ||
    [ -s "$copy/errors" ]; then
    echo "ÉCHEC : pmccabe ne lit pas ces sources :" >&2
    cat "$copy/errors" >&2
    exit 1
fi
over="$(awk -F'\t' -v limit=$limit '$1 > limit' <<<"$scores")"
if [ -n "$over" ]; then
    echo "ÉCHEC : fonctions au-dessus d'une complexité de $limit (complexité, lignes, fichier(ligne) : fonction) :" >&2
    awk -F'\t' '{print $1 "\t" $5 "\t" $6}' <<<"$over" | sed "s#\./#$src/#" >&2
    exit 1
fi
