#!/usr/bin/env bash
# The two packages on a minimal Debian 12 (debootstrap's minbase, from Debian's archive): the main
# one without its recommendation pulls at most 23 packages (calcurse's count the same way) and
# runs; planning in PDF then names the package that brings it, which, once installed, makes one.
# Needs root (a chroot); status 77, skipped, otherwise. QV_DEBS names the packages as for the
# package test, else they are built.
set -euo pipefail
repo="$1"
# debootstrap and chroot live in the system folders, which a user's PATH may leave out.
PATH="$PATH:/usr/sbin:/sbin"
limit=23
if [ "$(id -u)" -ne 0 ] || ! command -v debootstrap >/dev/null; then
    echo "ignoré : il faut root et debootstrap" >&2
    exit 77
fi
packages="${QV_DEBS:-}"
[ -n "$packages" ] || packages="$(CMAKE_BUILD_PARALLEL_LEVEL=4 "$repo/scripts/package")"
read -r -d '' -a debs <<<"$packages" || true

root="$(mktemp -d)" log="$(mktemp)"
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf --one-file-system "$root" "$log"
}
trap cleanup EXIT
fail() {
    echo "ÉCHEC : $*" >&2
    exit 1
}
chmod 755 "$root"  # apt's downloads run as _apt
debootstrap --variant=minbase bookworm "$root" >"$log" 2>&1 || fail "debootstrap : $(tail -n 5 "$log")"
mount -t proc proc "$root/proc"
for deb in "${debs[@]}"; do
    cp "$deb" "$root/tmp/$(dpkg-deb -f "$deb" Package).deb"
done
in_root() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}
# apt's own chatter (no terminal in the chroot) goes to the log, shown when a step fails.
apt_in_root() {
    in_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$log" 2>&1 ||
        fail "apt-get $* dans le système minimal : $(tail -n 5 "$log")"
}
apt_in_root update -qq

plan="$(in_root apt-get install -s --no-install-recommends /tmp/quovarines.deb)"
count="$(grep -c '^Inst ' <<<"$plan" || true)"
[ "$count" -le "$limit" ] ||
    fail "quovarines sans recommandations tire $count paquets (au plus $limit) :
$(grep '^Inst ' <<<"$plan")"
apt_in_root install -y -qq --no-install-recommends /tmp/quovarines.deb

diary=/tmp/agenda
in_root quovarin-outil --dossier "$diary" creer >/dev/null || fail "creer sur le système minimal"
in_root quovarin-outil --dossier "$diary" ajouter 24/12/2026 Réveillon >/dev/null ||
    fail "ajouter sur le système minimal"
status=0
message="$(in_root quovarin-outil --dossier "$diary" planning --sortie /tmp/an.pdf 2>&1)" || status=$?
[ "$status" -eq 1 ] && grep -qF "sudo apt install quovarines-pdf" <<<"$message" ||
    fail "planning en PDF sans quovarines-pdf (code $status) : $message"
apt_in_root install -y -qq /tmp/quovarines-pdf.deb
in_root quovarin-outil --dossier "$diary" planning --sortie /tmp/an.pdf ||
    fail "planning en PDF avec quovarines-pdf"
[ "$(head -c 5 "$root/tmp/an.pdf")" = "%PDF-" ] || fail "planning n'écrit pas un PDF"
echo "quovarines : $count paquets sans recommandations (au plus $limit)"
