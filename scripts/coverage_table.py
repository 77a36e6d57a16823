"""Prints the lines and branches taken per folder of src/ from `llvm-cov export -summary-only`."""
import collections
import json
import os
import sys


def main():
    src = os.path.realpath(sys.argv[1])
    files = json.load(sys.stdin)["data"][0]["files"]
    folders = collections.defaultdict(lambda: {"lines": [0, 0], "branches": [0, 0]})
    for f in files:
        path = os.path.realpath(f["filename"])
        if not path.startswith(src + os.sep):
            continue
        folder = "src/" + os.path.relpath(path, src).split(os.sep)[0]
        for kind in ("lines", "branches"):
            s = f["summary"][kind]
            for key in (folder, "src (all)"):
                folders[key][kind][0] += s["covered"]
                folders[key][kind][1] += s["count"]

    def share(covered, count):
        return "%6.1f %% (%d/%d)" % (100.0 * covered / count, covered, count) if count else "   -"

    print("%-14s %-24s %s" % ("folder", "lines", "branches"))
    for name in sorted(folders, key=lambda n: (n == "src (all)", n)):
        s = folders[name]
        print("%-14s %-24s %s" % (name, share(*s["lines"]), share(*s["branches"])))


if __name__ == "__main__":
    main()
