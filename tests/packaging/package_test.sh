#!/usr/bin/env bash
# Builds the Debian package (or takes the one named by QV_DEB), checks what it holds and what
# it depends on, unpacks it and runs both commands from it on a small diary, then asks lintian.
set -euo pipefail
repo="$1"
deb="${QV_DEB:-}"
[ -n "$deb" ] || deb="$(CMAKE_BUILD_PARALLEL_LEVEL=4 "$repo/scripts/package")"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "ÉCHEC : $*" >&2
    exit 1
}

contents="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for path in ./usr/bin/quovarin ./usr/bin/quovarin-outil \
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
            ./usr/share/quovarines/quovarines-rappels.desktop; do
    grep -qxF "$path" <<<"$contents" || fail "$path manque dans le paquet"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libncursesw6 libstdc++6 libsystemd0; do
    grep -q "$library" <<<"$depends" || fail "Depends sans $library : $depends"
done
[ "$(dpkg-deb -f "$deb" Suggests)" = "vdirsyncer, khal" ] ||
    fail "Suggests : « $(dpkg-deb -f "$deb" Suggests) », attendu « vdirsyncer, khal »"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "Homepage inventé : $(dpkg-deb -f "$deb" Homepage)"
description="$(dpkg-deb -f "$deb" Description)"
for word in sync vdirsyncer iCalendar JSON scripts; do
    grep -qF "$word" <<<"$description" || fail "la description ne nomme pas $word"
done

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin"

# Debian's hardening: a position-independent executable, relocations read-only and bound at
# start, the stack protector and fortified libc calls; the C++ runtime a shared library, so that
# a security update of libstdc++ reaches both commands.
for program in quovarin quovarin-outil; do
    elf="$bin/$program"
    readelf -hW "$elf" | grep -q 'Type: *DYN' || fail "$program n'est pas un exécutable PIE"
    readelf -lW "$elf" | grep -q GNU_RELRO || fail "$program sans RELRO"
    readelf -dW "$elf" | grep -q 'BIND_NOW' || fail "$program sans liaison immédiate (BIND_NOW)"
    symbols="$(readelf --dyn-syms -W "$elf")"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program sans protection de la pile"
    grep -qE '__[a-z]+_chk@' <<<"$symbols" || fail "$program sans fonctions fortifiées"
    readelf -dW "$elf" | grep -q 'NEEDED.*libstdc++\.so' ||
        fail "$program ne charge pas libstdc++ : liée statiquement ?"
done
grep -qxF ./usr/share/doc/quovarines/README.md.gz <<<"$contents" &&
    fail "le paquet installe le README des développeurs"
zcat "$work/root/usr/share/doc/quovarines/guide.md.gz" | grep -q '^## Sync with a phone' ||
    fail "le guide installé n'a pas la partie sur la synchronisation"
grep -qx "ExecStart=/usr/bin/quovarin-outil rappels" \
    "$work/root/usr/lib/systemd/user/quovarines-rappels.service" ||
    fail "le service des rappels ne nomme pas /usr/bin/quovarin-outil"
usage="$("$bin/quovarin" </dev/null)" || fail "quovarin sans paramètre ne finit pas par 0"
grep -qF "Vous devez lancer QUOVARIN avec le paramètre C ou N." <<<"$usage" ||
    fail "quovarin sans paramètre n'affiche pas l'aide d'utilisation : $usage"
"$bin/quovarin-outil" --help | grep -qF "Usage : quovarin-outil COMMANDE" ||
    fail "quovarin-outil --help n'affiche pas l'usage"
zcat "$work/root/usr/share/man/man1/quovarin.1.gz" | grep -q '^\.TH QUOVARIN 1' ||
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
grep -q "24/12/2026.*Réveillon" <<<"$agenda" || fail "l'agenda ne montre pas l'événement importé : $agenda"

report="$(lintian --pedantic --fail-on error,warning "$deb" 2>&1)" ||
    fail "lintian signale une erreur ou un avertissement :
$report"
