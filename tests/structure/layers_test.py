#!/usr/bin/env python3
"""Every include of src/ against the layer map of the README (Layout, "Layers"): a folder
includes its own headers and those of the folders it may use, directly or through them; the
map itself has a row for every folder and no cycle."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ROW = re.compile(r'^\| `([^`]+)` \|(.*)\|\s*$')


def read_map(readme):
    """{folder: set of folders it may include}, from the table under "### Layers"."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    start = text.find("\n### Layers\n")
    if start < 0:
        sys.exit("ÉCHEC : pas de section « ### Layers » dans " + readme)
    layers = {}
    for line in text[start:].split("\n")[2:]:
        if line.startswith("#"):
            break
        m = ROW.match(line)
        if m:
            layers[m.group(1)] = set(re.findall(r"`([^`]+)`", m.group(2)))
    return layers


def row_of(folder, layers):
    """The row a folder of src/ falls under: the longest one that holds it."""
    best = None
    for row in layers:
        if (folder == row or folder.startswith(row + "/")) and (best is None or len(row) > len(best)):
            best = row
    return best


def reachable(layers):
    """{folder: every folder below it}; exits on a cycle."""
    below = {}

    def walk(row, path):
        if row in path:
            sys.exit("ÉCHEC : les couches forment un cycle : " + " -> ".join(path + [row]))
        if row not in below:
            found = set()
            for used in layers.get(row, ()):
                found |= {used} | walk(used, path + [row])
            below[row] = found
        return below[row]

    for row in layers:
        walk(row, [])
    return below


def main():
    repo = sys.argv[1]
    src = os.path.join(repo, "src")
    layers = read_map(os.path.join(repo, "README.md"))
    faults = []
    for row, used in layers.items():
        for name in {row} | used:
            if not os.path.isdir(os.path.join(src, name)):
                faults.append(f"la carte nomme `{name}`, qui n'est pas un dossier de src/")
    below = reachable(layers)
    for folder, _, files in os.walk(src):
        rel = os.path.relpath(folder, src)
        sources = [f for f in files if f.endswith((".cpp", ".h"))]
        if rel == "." or not sources:
            continue
        row = row_of(rel, layers)
        if row is None:
            faults.append(f"src/{rel} n'a pas de ligne dans la carte des couches")
            continue
        for name in sorted(sources):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                includes = INCLUDE.findall(f.read())
            for inc in includes:
                target = row_of(os.path.dirname(inc), layers)
                if target is None:
                    faults.append(f"src/{rel}/{name} inclut « {inc} », hors des dossiers de la carte")
                elif target != row and target not in below[row]:
                    faults.append(f"src/{rel}/{name} inclut « {inc} » : {row} n'utilise pas {target}")
    if faults:
        print("ÉCHEC : les inclusions sortent de la carte des couches du README :", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
