#!/usr/bin/env python3
"""Times quovarin-outil against calcurse doing the same jobs on the same 1000
events, run after run side by side: export to iCalendar, import of that
iCalendar file into an empty diary (an empty calcurse folder), and the agenda
of the next 30 days. Prints the median and spread of each and the ratio of
the medians; exits with 1 when export or import is slower than calcurse."""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402  (the pair of files of the screen benchmark)

QUIET = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}


def timed(argv, prepare=None):
    if prepare:
        prepare()
    # What the run before left unwritten is flushed first, so that neither
    # program's flushes pay for the other's writes.
    os.sync()
    start = time.perf_counter()
    done = subprocess.run(argv, **QUIET)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("failed: %s" % " ".join(argv))
    return elapsed * 1000.0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tool", required=True, help="the release quovarin-outil")
    parser.add_argument("--calcurse", default=shutil.which("calcurse") or "calcurse")
    parser.add_argument("--runs", type=int, default=30)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="qv-companion-")
    try:
        diary, empty, blank = (os.path.join(work, n) for n in ("diary", "empty", "blank"))
        cal, cal_empty = os.path.join(work, "cal"), os.path.join(work, "cal-empty")
        for d in (diary, empty, blank, cal):
            os.mkdir(d)
        bench.write_files(diary)
        bench.write_files(blank, count=0)
        ics = os.path.join(work, "events.ics")
        subprocess.run([args.tool, "export", "--dossier", diary, "--sortie", ics], check=True)
        subprocess.run([args.calcurse, "-D", cal, "-i", ics], check=True, **QUIET)

        def fresh_pair():
            for name in ("quovarin.don", "quovarin.idx"):
                shutil.copy(os.path.join(blank, name), os.path.join(empty, name))

        def fresh_calcurse():
            shutil.rmtree(cal_empty, ignore_errors=True)
            os.mkdir(cal_empty)

        out = os.path.join(work, "out.ics")
        jobs = {
            "export": ([args.tool, "export", "--dossier", diary, "--sortie", out], None,
                       [args.calcurse, "-D", cal, "--export=ical"], None),
            "import": ([args.tool, "import", "--dossier", empty, ics], fresh_pair,
                       [args.calcurse, "-D", cal_empty, "-i", ics], fresh_calcurse),
            "agenda": ([args.tool, "agenda", "--dossier", diary, "--avance", "30"], None,
                       [args.calcurse, "-D", cal, "-Q", "--days", "30"], None),
        }
        times = {job: ([], []) for job in jobs}
        for _ in range(3):  # warm the caches
            for ours, p1, theirs, p2 in jobs.values():
                timed(ours, p1)
                timed(theirs, p2)
        for _ in range(args.runs):
            for job, (ours, p1, theirs, p2) in jobs.items():
                times[job][0].append(timed(ours, p1))
                times[job][1].append(timed(theirs, p2))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def show(values):
        return "%.1f (%.1f–%.1f) ms" % (statistics.median(values), min(values), max(values))

    slower = False
    print("%-7s %-24s %-24s %s" % ("job", "quovarin-outil", "calcurse", "ratio"))
    for job, (ours, theirs) in times.items():
        ratio = statistics.median(ours) / statistics.median(theirs)
        print("%-7s %-24s %-24s %.2f×" % (job, show(ours), show(theirs), ratio))
        slower |= job != "agenda" and ratio > 1.0
    return 1 if slower else 0


if __name__ == "__main__":
    sys.exit(main())
