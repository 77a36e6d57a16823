#!/usr/bin/env bash
# No function of the companion above a cyclomatic complexity of 15 (pmccabe's count, a switch
# as one decision): each stays small enough to be read and tested whole.
set -euo pipefail
src="$1"
limit=15
over="$(find "$src" -name '*.cpp' -print0 | xargs -0 pmccabe | awk -F'\t' -v limit=$limit '$1 > limit')"
if [ -n "$over" ]; then
    echo "ÉCHEC : fonctions au-dessus d'une complexité de $limit (complexité, lignes, fichier(ligne) : fonction) :" >&2
    awk -F'\t' '{print $1 "\t" $5 "\t" $6}' <<<"$over" >&2
    exit 1
fi
