#!/usr/bin/env python3
"""Times quovarin-outil planning on a diary of 1000 events, all in the year
drawn: the year on one PDF page and the twelve month pages in PDF (the
targets), then, for comparison, the year in HTML. Reports the median and
spread of wall-clock and CPU time over repeated runs; exits with 1 when a PDF
misses its target."""
import argparse, datetime, os, random, shutil, statistics, struct, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402  the record writer of the screen benchmark
from sync_bench import timed  # noqa: E402  wall clock and CPU of one run

YEAR = 2027
TARGETS_MS = {"year, PDF": 200.0, "twelve months, PDF": 300.0}
TEXTS = ["Réunion n°%d avec l'équipe", "Anniversaire de Zoé (%d ans)",
         "Dentiste à 14 h, rappel n°%d", "Vidange et contrôle technique de la voiture n°%d"]


def write_year(folder):
    """1000 events over the year, some days crowded, texts short and long."""
    rng = random.Random(1)
    start = datetime.date(YEAR, 1, 1)
    dates = sorted(start + datetime.timedelta(days=rng.randint(0, 364)) for _ in range(1000))
    with open(os.path.join(folder, "quovarin.don"), "wb") as f:
        for slot in range(1, 1001):
            text = (TEXTS[slot % len(TEXTS)] % slot).encode("cp437")
            f.write(bench.record(slot, dates[slot - 1], text))
    with open(os.path.join(folder, "quovarin.idx"), "wb") as f:
        f.write(struct.pack("<hhhh", 1000, 15, 7, 300))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tool", required=True, help="the release quovarin-outil")
    parser.add_argument("--runs", type=int, default=20)
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="qv-planner-bench-")
    try:
        write_year(root)
        today = "--date=10/06/%d" % YEAR
        jobs = {
            "year, PDF": ["--annee", str(YEAR), "--sortie", os.path.join(root, "an.pdf")],
            "twelve months, PDF": ["--mois", "01/%d-12/%d" % (YEAR, YEAR),
                                   "--sortie", os.path.join(root, "mois.pdf")],
            "year, HTML": ["--annee", str(YEAR), "--sortie", os.path.join(root, "an.html")],
        }
        times = {job: [] for job in jobs}
        for _ in range(2):  # warm the caches
            for extra in jobs.values():
                timed([args.tool, "--dossier", root, "planning", today] + extra)
        for _ in range(args.runs):
            for job, extra in jobs.items():
                times[job].append(timed([args.tool, "--dossier", root, "planning", today] + extra))
    finally:
        shutil.rmtree(root, ignore_errors=True)

    def show(values):
        return "%.1f (%.1f–%.1f) ms" % (statistics.median(values), min(values), max(values))

    print("%-20s %-28s %s" % ("job (1000 events)", "wall clock", "CPU"))
    for job, runs in times.items():
        print("%-20s %-28s %s" % (job, show([w for w, _ in runs]), show([c for _, c in runs])))
    missed = False
    for job, target in TARGETS_MS.items():
        median = statistics.median(w for w, _ in times[job])
        print("%s: %.1f ms against a target of %.0f ms" % (job, median, target))
        missed = missed or median >= target
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
