#!/usr/bin/env bash
# Builds both Debian packages (or takes the two named by QV_DEBS), checks what they hold and
# depend on, unpacks the main one and runs both commands from it on a small diary, then the PDF
# printer once its package is unpacked too, and asks lintian about both.
# Output is taken whole before it is searched: `cmd | grep -q` under pipefail fails when grep
# stops reading first.
set -euo pipefail
repo="$1"
packages="${QV_DEBS:-}"
[ -n "$packages" ] || packages="$(CMAKE_BUILD_PARALLEL_LEVEL=4 "$repo/scripts/package")"
read -r -d '' -a debs <<<"$packages" || true  # blanks or line ends between them

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
# holds TEXT GREP-ARGS...: whether grep finds them in TEXT.
holds() {
    local text="$1"
    shift
    grep -q "$@" <<<"$text"
}
# has_paths DEB PATH...: each path is in the package.
has_paths() {
    local package="$1" contents
    shift
    contents="$(dpkg-deb -c "$package" | awk '{print $6}')"
    for path in "$@"; do
        holds "$contents" -xF "$path" || fail "$path manque dans $(basename "$package")"
    done
}

deb="" pdf_deb=""
for package in "${debs[@]}"; do
    case "$(dpkg-deb -f "$package" Package)" in
        quovarines) deb="$package" ;;
        quovarines-pdf) pdf_deb="$package" ;;
    esac
done
[ ${#debs[@]} -eq 2 ] && [ -n "$deb" ] && [ -n "$pdf_deb" ] ||
    fail "attendu les paquets quovarines et quovarines-pdf, reçu : ${debs[*]}"
has_paths "$deb" ./usr/bin/quovarin ./usr/bin/quovarin-outil \
          ./usr/lib/quovarines/modules/quovarines-bus.so \
          ./usr/share/man/man1/quovarin.1.gz ./usr/share/man/man1/quovarin-outil.1.gz \
          ./usr/share/bash-completion/completions/quovarin-outil \
          ./usr/share/bash-completion/completions/quovarin \
          ./usr/share/zsh/vendor-completions/_quovarin-outil \
          ./usr/share/zsh/vendor-completions/_quovarin \
          ./usr/share/doc/quovarines/copyright ./usr/share/doc/quovarines/changelog.gz \
          ./usr/share/doc/quovarines/guide.md.gz \
          ./usr/share/doc/quovarines/examples/vdirsyncer-config \
          ./usr/share/doc/quovarines/examples/quovarin-sync.service \
          ./usr/share/doc/quovarines/examples/quovarin-sync.timer \
          ./usr/share/lintian/overrides/quovarines \
          ./usr/lib/systemd/user/quovarines-rappels.service \
          ./usr/lib/systemd/user/quovarines-rappels.timer \
          ./usr/share/quovarines/quovarines-rappels.desktop
has_paths "$pdf_deb" ./usr/lib/quovarines/modules/quovarines-pdf.so \
          ./usr/share/doc/quovarines-pdf/copyright ./usr/share/doc/quovarines-pdf/changelog.gz
! holds "$(dpkg-deb -c "$deb")" -F quovarines-pdf.so || fail "le module PDF est dans le paquet principal"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libncursesw6 libstdc++6 libsystemd0; do
    holds "$depends" "$library" || fail "Depends sans $library : $depends"
done
# The graphics stack is the PDF package's alone.
graphics='cairo|pango|glib|fontconfig|freetype|harfbuzz|pixman|png|libx|xcb'
! holds "$depends" -E "$graphics" || fail "le paquet principal tire une bibliothèque graphique : $depends"
pdf_depends="$(dpkg-deb -f "$pdf_deb" Depends)"
for library in "quovarines (= $(dpkg-deb -f "$deb" Version))" libcairo2 libpangocairo-1.0-0; do
    holds "$pdf_depends" -F "$library" || fail "Depends de quovarines-pdf sans $library : $pdf_depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = quovarines-pdf ] ||
    fail "Recommends : « $(dpkg-deb -f "$deb" Recommends) », attendu « quovarines-pdf »"
[ "$(dpkg-deb -f "$deb" Suggests)" = "vdirsyncer, khal" ] ||
    fail "Suggests : « $(dpkg-deb -f "$deb" Suggests) », attendu « vdirsyncer, khal »"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "Homepage inventé : $(dpkg-deb -f "$deb" Homepage)"
description="$(dpkg-deb -f "$deb" Description)"
for word in sync vdirsyncer iCalendar JSON scripts; do
    holds "$description" -F "$word" || fail "la description ne nomme pas $word"
done

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"

# Debian's hardening: a position-independent executable, relocations read-only and bound at
# start, the stack protector and fortified libc calls; the C++ runtime a shared library, so that
# a security update of libstdc++ reaches both commands.
for program in quovarin quovarin-outil; do
    elf="$bin/$program"
    holds "$(readelf -hW "$elf")" 'Type: *DYN' || fail "$program n'est pas un exécutable PIE"
    holds "$(readelf -lW "$elf")" GNU_RELRO || fail "$program sans RELRO"
    holds "$(readelf -dW "$elf")" 'BIND_NOW' || fail "$program sans liaison immédiate (BIND_NOW)"
    symbols="$(readelf --dyn-syms -W "$elf")"
    holds "$symbols" '__stack_chk_fail' || fail "$program sans protection de la pile"
    holds "$symbols" -E '__[a-z]+_chk@' || fail "$program sans fonctions fortifiées"
    holds "$(readelf -dW "$elf")" 'NEEDED.*libstdc++\.so' ||
        fail "$program ne charge pas libstdc++ : liée statiquement ?"
done
# The companion needs the C and C++ runtimes and the time zones' library of its iCalendar reader
# alone; the modules are loaded by the verbs that use them.
runtimes=" libc.so.6 libgcc_s.so.1 libm.so.6 libstdc++.so.6 libdate-tz.so.3 "
for needed in $(readelf -dW "$bin/quovarin-outil" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p'); do
    [[ "$runtimes" == *" $needed "* ]] || fail "quovarin-outil charge $needed au démarrage"
done
! holds "$(dpkg-deb -c "$deb" | awk '{print $6}')" -xF ./usr/share/doc/quovarines/README.md.gz ||
    fail "le paquet installe le README des développeurs"
holds "$(zcat "$work/root/usr/share/doc/quovarines/guide.md.gz")" '^## Sync with a phone' ||
    fail "le guide installé n'a pas la partie sur la synchronisation"
holds "$(cat "$work/root/usr/lib/systemd/user/quovarines-rappels.service")" -x \
    "ExecStart=/usr/bin/quovarin-outil rappels" ||
    fail "le service des rappels ne nomme pas /usr/bin/quovarin-outil"
usage="$("$bin/quovarin" </dev/null)" || fail "quovarin sans paramètre ne finit pas par 0"
grep -qF "Vous devez lancer QUOVARIN avec le paramètre C ou N." <<<"$usage" ||
    fail "quovarin sans paramètre n'affiche pas l'aide d'utilisation : $usage"
holds "$("$bin/quovarin-outil" --help)" -F "Usage : quovarin-outil COMMANDE" ||
    fail "quovarin-outil --help n'affiche pas l'usage"
holds "$(zcat "$work/root/usr/share/man/man1/quovarin.1.gz")" '^\.TH QUOVARIN 1' ||
    fail "page de manuel quovarin illisible"

# An empty pair as a first run creates it, then one event imported and seen by the agenda.
diary="$work/diary"
mkdir "$diary"
/usr/bin/python3 - "$diary" <<'PY'
import struct, sys
empty_day_number = bytes([155]) + ((10**8 << 13) & ((1 << 39) - 1)).to_bytes(5, "little")
with open(sys.argv[1] + "/quovarin.don", "wb") as f:
    for slot in range(1, 1001):
        f.write(struct.pack("<hhhh", slot, 0, 0, 0) + bytes(256) + bytes(9) + empty_day_number)
with open(sys.argv[1] + "/quovarin.idx", "wb") as f:
    f.write(struct.pack("<hhhh", 0, 15, 7, 300))
PY
# The reminders' timer as systemd reads it (its service runs the installed command, not
# there until the package is installed).
if command -v systemd-analyze >/dev/null; then
    mkdir -m 700 "$work/run"
    units="$work/root/usr/lib/systemd/user"
    report="$(XDG_RUNTIME_DIR="$work/run" systemd-analyze --user verify --man=no \
              "$units/quovarines-rappels.timer" 2>&1)" || fail "minuteur des rappels refusé : $report"
    [ -z "$report" ] || fail "minuteur des rappels : $report"
fi
# creer writes that same first-run pair, byte for byte.
"$bin/quovarin-outil" --dossier "$work/made" creer >/dev/null || fail "creer a échoué"
cmp -s "$diary/quovarin.don" "$work/made/quovarin.don" && cmp -s "$diary/quovarin.idx" "$work/made/quovarin.idx" ||
    fail "creer n'écrit pas la paire d'un premier lancement"
printf 'date,texte\r\n24/12/2026,Réveillon\r\n' >"$work/events.csv"
"$bin/quovarin-outil" --dossier "$diary" import "$work/events.csv" --date 20/12/2026 >/dev/null
agenda="$("$bin/quovarin-outil" --dossier "$diary" agenda --date 20/12/2026)"
holds "$agenda" "24/12/2026.*Réveillon" || fail "l'agenda ne montre pas l'événement importé : $agenda"

# What each reading, listing, exporting, importing or syncing verb loads, as the loader reports it.
mkdir "$work/vdir"
while read -r -a verb; do
    rm -f "$work"/loader.*
    LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$bin/quovarin-outil" --dossier "$diary" \
        --date 20/12/2026 "${verb[@]}" >/dev/null || fail "${verb[*]} a échoué"
    for file in $(sed -n 's/.*file=\([^ ]*\) .*/\1/p' "$work"/loader.*); do
        [[ "$runtimes" == *" $(basename "$file") "* ]] || fail "${verb[*]} charge $file"
    done
done <<VERBS
--version
agenda
liste
chercher reveillon
export --format ics
export --format csv
import $work/events.csv --essai
sync $work/vdir --essai
planning --format html
planning --format text
VERBS

# The PDF printer is the second package's: without it, a French message names it.
pdf_status=0
pdf_error="$("$bin/quovarin-outil" --dossier "$diary" planning --sortie "$work/an.pdf" 2>&1)" ||
    pdf_status=$?
[ "$pdf_status" -eq 1 ] && holds "$pdf_error" -F "sudo apt install quovarines-pdf" ||
    fail "planning en PDF sans quovarines-pdf (code $pdf_status) : $pdf_error"
[ ! -e "$work/an.pdf" ] || fail "planning en PDF sans quovarines-pdf a écrit un fichier"
dpkg-deb -x "$pdf_deb" "$work/root"
"$bin/quovarin-outil" --dossier "$diary" planning --sortie "$work/an.pdf" ||
    fail "planning en PDF avec quovarines-pdf a échoué"
[ "$(head -c 5 "$work/an.pdf")" = "%PDF-" ] || fail "planning avec quovarines-pdf n'écrit pas un PDF"

report="$(lintian --pedantic --fail-on error,warning "$deb" "$pdf_deb" 2>&1)" ||
    fail "lintian signale une erreur ou un avertissement :
$report"
