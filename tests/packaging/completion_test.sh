#!/usr/bin/env bash
# Asks the bash completions of quovarin-outil (and of quovarin, beside it) what they offer after each command line of a table,
# in a folder holding a calendar, a spreadsheet file and two folders.
set -uo pipefail
completion="$1"
source "$completion"
source "$(dirname "$completion")/quovarin"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir vdir "mon dossier"
touch agenda.ics tableur.csv quovarin.don quovarin.idx notes.txt

failures=0
# check EXPECTED WORD...: the words as readline splits them, the last being the one completed
# unless AT names another.
check() {
    local expected="$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=${AT:-$((${#COMP_WORDS[@]} - 1))}
    COMPREPLY=()
    "${COMPLETE:-_quovarin_outil}"
    local got
    got="$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' ' -)"
    if [ "$got" != "$expected" ]; then
        echo "ÉCHEC : « ${COMP_WORDS[*]} » propose « $got », attendu « $expected »" >&2
        failures=$((failures + 1))
    fi
}

check "agenda ajouter chercher creer export import liste modifier planning rappels supprimer sync" quovarin-outil ""
check "agenda ajouter" quovarin-outil a
check "agenda ajouter" quovarin-outil --dossier vdir a
check "agenda ajouter" quovarin-outil --dossier = vdir a
check "supprimer sync" quovarin-outil --date 1/1/2026 s
check "--annees --date --dossier --format --help --sortie" quovarin-outil export --
check "--avance --date --dossier --format --help --retard" quovarin-outil agenda --
check "--date --dossier --essai --format --help" quovarin-outil import -
check "--essai" quovarin-outil ajouter --e
check "--a --date --de --dossier --format --help" quovarin-outil liste --
check "--texte --tous" quovarin-outil supprimer --t
check "--jour" quovarin-outil supprimer --j
check "--jour --jour-nouveau" quovarin-outil modifier --j
check "" quovarin-outil modifier --texte-nouveau ""
check "--essai" quovarin-outil sync vdir --e
check "--si-libre" quovarin-outil sync vdir --s
check "--avance --date --dossier --essai --help --retard" quovarin-outil rappels --
check "--date --dossier --help --version" quovarin-outil --
check "csv ics" quovarin-outil export --format ""
check "csv ics" quovarin-outil import agenda.ics --format ""
AT=2 check "csv ics" quovarin-outil --format "" import
check "json text tsv" quovarin-outil agenda --format ""
check "json text tsv" quovarin-outil liste --format=
check "json text tsv" quovarin-outil chercher --format = ""
check "text tsv" quovarin-outil chercher --format = t
check "csv html ics json pdf text tsv" quovarin-outil --format ""
check "--annee --date --dossier --feries --format --help --mois --neutre --papier --sans-feries --sortie" quovarin-outil planning --
check "html pdf text" quovarin-outil planning --format ""
check "alsace-moselle france" quovarin-outil planning --feries ""
check "A3 A4" quovarin-outil planning --papier ""
check "" quovarin-outil planning --mois ""
check "agenda.ics mon dossier tableur.csv vdir" quovarin-outil import ""
check "tableur.csv" quovarin-outil import t
check "tableur.csv" quovarin-outil export --sortie t
check "quovarin.don quovarin.idx" quovarin-outil export --sortie q
check "" quovarin-outil import q
check "mon dossier vdir" quovarin-outil --dossier ""
check "mon dossier" quovarin-outil agenda --dossier=m
check "mon dossier vdir" quovarin-outil sync ""
check "vdir" quovarin-outil --dossier "mon dossier" sync v
check "" quovarin-outil agenda --avance ""
check "" quovarin-outil ajouter 14/07/2026 ""
check "" quovarin-outil supprimer --texte ""
check "demain dimanche" quovarin-outil liste --de d
check "aujourd\\'hui" quovarin-outil --date=au
check "mardi mercredi" quovarin-outil ajouter m
check "" quovarin-outil ajouter mardi m

COMPLETE=_quovarin check "C N" quovarin ""
COMPLETE=_quovarin check "--help --version" quovarin -
COMPLETE=_quovarin check "" quovarin C ""

for name in quovarin quovarin-outil; do
    [[ "$(complete -p $name)" == *"-F _${name//-/_} $name" ]] ||
        { echo "ÉCHEC : la complétion n'est pas déclarée pour $name" >&2; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ]
