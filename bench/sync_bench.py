#!/usr/bin/env python3
"""Times quovarin-outil sync on a diary of 1000 events and a local vdir, the
command alone (no vdirsyncer, no server): a first sync into an empty vdir,
which writes 1000 files, and a sync with nothing changed, which reads them
all and writes nothing. Reports the median and spread of wall-clock and CPU
time over repeated runs, against the targets."""
import argparse, os, resource, shutil, statistics, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402  the diary writer of the screen benchmark

TARGETS = {"first_sync_ms": 200.0, "no_change_ms": 50.0}


def timed(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    r = subprocess.run(command, capture_output=True, text=True)
    wall = (time.perf_counter() - start) * 1e3
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if r.returncode != 0:
        raise SystemExit("failed: %s\n%s%s" % (" ".join(command), r.stdout, r.stderr))
    cpu = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1e3
    return wall, cpu


def one_run(tool):
    root = tempfile.mkdtemp(prefix="qv-sync-bench-")
    try:
        diary, vdir = os.path.join(root, "agenda"), os.path.join(root, "vdir")
        os.makedirs(diary)
        os.makedirs(vdir)
        bench.write_files(diary)
        command = [tool, "--dossier", diary, "sync", vdir]
        first = timed(command)
        assert len([n for n in os.listdir(vdir) if n.endswith(".ics")]) == 1000
        same = timed(command)
        return {"first_sync_ms": first[0], "first_sync_cpu_ms": first[1],
                "no_change_ms": same[0], "no_change_cpu_ms": same[1]}
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--runs", type=int, default=10)
    options = parser.parse_args()
    results = [one_run(options.tool) for _ in range(options.runs)]
    uname = os.uname()
    print("quovarin-outil sync bench: %d runs, 1000 events, %s, %s, %d CPUs, %s %s"
          % (options.runs, uname.machine, bench.cpu_name(), os.cpu_count(), uname.sysname,
             uname.release))
    print("%-18s %10s %10s %10s   %s" % ("measure", "median", "min", "max", "target"))
    missed = 0
    for name in results[0]:
        values = [r[name] for r in results]
        median = statistics.median(values)
        target = ""
        if name in TARGETS:
            ok = median < TARGETS[name]
            missed += not ok
            target = "< %g ms  %s" % (TARGETS[name], "ok" if ok else "MISSED")
        print("%-18s %10.4g %10.4g %10.4g   %s" % (name, median, min(values), max(values), target))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
