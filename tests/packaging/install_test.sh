#!/usr/bin/env bash
# Installs the build under the three prefixes a user may choose (/usr as the package does,
# /usr/local, ~/.local) and asks systemd and zsh whether they find what was installed.
set -uo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

failures=0
fail() {
    echo "ÉCHEC ($prefix) : $*" >&2
    failures=$((failures + 1))
}

unit_paths="$(systemd-analyze --user unit-paths)"
debian_fpath="$(zsh -fc 'print -l $fpath')"
for prefix in /usr /usr/local "$HOME/.local"; do
    # The system prefixes go to a staging folder; ~/.local is installed for real.
    root="$work/root"
    [ "$prefix" = "$HOME/.local" ] && root=
    rm -rf "$work/root"
    DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >/dev/null || { fail "install"; continue; }

    units=$(cd "$root/" && find ".$prefix" -name quovarines-rappels.service -printf '%h\n' | cut -c2-)
    grep -qxF "$units" <<<"$unit_paths" || fail "unités dans « $units », que systemd ne lit pas"
    grep -qx "ExecStart=$prefix/bin/quovarin-outil rappels" "$root$units/quovarines-rappels.service" ||
        fail "ExecStart ne nomme pas $prefix/bin/quovarin-outil"
    [ -x "$root$prefix/bin/quovarin-outil" ] || fail "$prefix/bin/quovarin-outil absent"

    zsh_dir=$(cd "$root/" && find ".$prefix" -name _quovarin -printf '%h\n' | cut -c2-)
    if [ "$prefix" = "$HOME/.local" ]; then
        # The README's line for ~/.zshrc.
        zsh -fc "fpath=(~/.local/share/zsh/site-functions \$fpath); autoload -Uz +X _quovarin _quovarin-outil" ||
            fail "zsh ne trouve pas les complétions avec la ligne fpath du README"
        MANPATH="$prefix/share/man:" systemd-analyze --user verify \
            "$units/quovarines-rappels.service" "$units/quovarines-rappels.timer" ||
            fail "systemd-analyze verify"
        [ "$(PATH="$prefix/bin:$PATH" command -v quovarin-outil)" = "$prefix/bin/quovarin-outil" ] ||
            fail "command -v quovarin-outil"
    else
        grep -qxF "$zsh_dir" <<<"$debian_fpath" || fail "complétions zsh dans « $zsh_dir », hors du fpath"
    fi
    overrides="$root$prefix/share/lintian/overrides/quovarines"
    if [ "$prefix" = /usr ]; then
        [ -f "$overrides" ] || fail "les exceptions de lintian manquent au paquet"
    elif [ -e "$overrides" ]; then
        fail "exceptions de lintian hors du paquet"
    fi
done
[ "$failures" -eq 0 ]
