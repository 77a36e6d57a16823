#!/usr/bin/env python3
"""Drives the release binary in an 80x25 pseudo-terminal and reports, over
repeated runs, the median and spread of start-up, key-to-frame times, idle CPU,
idle output and peak memory, against the targets."""
import argparse, datetime, fcntl, os, pty, random, select, shutil, signal, statistics
import struct, sys, tempfile, termios, time

TARGETS = {  # name: (limit, unit)
    "startup_ms": (15.0, "ms"), "pgdn_ms": (1.0, "ms"), "f2_ms": (10.0, "ms"),
    "idle_cpu_pct": (0.01, "% of a core"), "idle_bytes_per_s": (25.0, "B/s"),
    "peak_rss_mib": (6.0, "MiB"),
}
PGDN, F2, ESC = b"\x1b[6~", b"\x1bOQ", b"\x1b"
FRAME_GAP_S = 0.005  # the writes of one frame follow each other within microseconds


def real6(value):
    """A whole number as the 6-byte real of the data file."""
    if value == 0:
        return bytes(6)
    exponent = value.bit_length()
    fraction = (value << (40 - exponent)) & ((1 << 39) - 1)
    return bytes([exponent + 128]) + fraction.to_bytes(5, "little")


def day_number(d):
    """The program's own day count (4 November 1995 is 107995): January and
    February count as months 13 and 14 of the year before."""
    y, m = (d.year, d.month + 1) if d.month >= 3 else (d.year - 1, d.month + 13)
    return 1461 * y // 4 + 153 * m // 5 + d.day - 621049


def record(slot, d=None, text=b""):
    weekday = b"" if d is None else ["Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"][d.weekday()].encode()
    number = real6(10**8) if d is None else real6(day_number(d))
    head = struct.pack("<hhhh", slot, d.day if d else 0, d.month if d else 0, d.year if d else 0)
    return (head + bytes([len(text)]) + text.ljust(255, b"\0") + bytes([len(weekday)])
            + weekday.ljust(8, b"\0") + number)


def write_files(folder, count=1000, reverse=True):
    """count events around today, in reverse date order by default. The program
    sorts at start-up, so the start-up sorts the reversed table and F2 then
    sorts a table already in order; --order sorted shows what the start-up's
    sort costs."""
    rng = random.Random(1)
    start = datetime.date.today()
    dates = sorted((start + datetime.timedelta(days=rng.randint(-400, 400)) for _ in range(count)),
                   reverse=reverse)
    with open(os.path.join(folder, "quovarin.don"), "wb") as f:
        for slot in range(1, 1001):
            if slot <= count:
                f.write(record(slot, dates[slot - 1], b"Evenement numero %d" % slot))
            else:
                f.write(record(slot))
    with open(os.path.join(folder, "quovarin.idx"), "wb") as f:
        f.write(struct.pack("<hhhh", count, 15, 7, 300))


class Run:
    def __init__(self, binary, args, folder):
        binary = os.path.abspath(binary)
        self.start = time.perf_counter()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            # The bench's folder, never a diary the account has configured.
            os.environ.pop("QUOVARIN_DOSSIER", None)
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", XDG_CONFIG_HOME="/nonexistent")
            try:
                os.execv(binary, [binary] + args)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.bytes = 0

    def burst(self, quiet_s, limit_s=5.0):
        """Reads until the output has been quiet for quiet_s; returns the time
        of its first byte and the end of its first frame (None when nothing
        came). A frame is written in one go: a gap of FRAME_GAP_S ends it, so
        a clock second that follows within quiet_s is not counted in."""
        first = frame_end = last = None
        deadline = time.perf_counter() + limit_s
        while time.perf_counter() < deadline:
            wait = quiet_s if last is None else last + quiet_s - time.perf_counter()
            if last is not None and wait <= 0:
                break
            ready, _, _ = select.select([self.fd], [], [], max(wait, 0))
            if not ready:
                if last is not None:
                    break
                continue
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                break
            if not data:
                break
            now = time.perf_counter()
            first = first or now
            if frame_end is None and last is not None and now - last > FRAME_GAP_S:
                frame_end = last
            last = now
            self.bytes += len(data)
        return first, frame_end or last

    def key(self, sequence):
        """Sends a key just after a clock second, so that the next second
        falls well after the key's frame; returns the times in ms from the
        key to the first byte and to the end of the frame."""
        self.burst(0.01, 1.5)
        sent = time.perf_counter()
        os.write(self.fd, sequence)
        first, end = self.burst(0.05)
        if end is None:
            return None, None
        return (first - sent) * 1e3, (end - sent) * 1e3

    def cpu_ns(self):
        with open("/proc/%d/schedstat" % self.pid) as f:
            return int(f.read().split()[0])

    def peak_rss_mib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def alive(self):
        if self.pid is not None and os.waitpid(self.pid, os.WNOHANG) != (0, 0):
            self.pid = None
        return self.pid is not None

    def end(self):
        try:
            os.write(self.fd, ESC)
            self.burst(0.2, 2)
        except OSError:
            pass
        if self.alive():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
            self.pid = None
        os.close(self.fd)


def one_run(binary, args, idle_s, reverse):
    folder = tempfile.mkdtemp(prefix="qv-bench-")
    try:
        write_files(folder, reverse=reverse)
        r = Run(binary, args, folder)
        _, last = r.burst(0.1)
        if last is None or not r.alive():
            r.end()

            raise SystemExit("the program ended before showing its list: is it complete?")
        result = {"startup_ms": (last - r.start) * 1e3}
        result["pgdn_first_ms"], result["pgdn_ms"] = r.key(PGDN)
        result["f2_first_ms"], result["f2_ms"] = r.key(F2)
        cpu0, bytes0, t0 = r.cpu_ns(), r.bytes, time.perf_counter()
        r.burst(idle_s, idle_s)  # quiet spells end a burst: keep reading until idle_s passed
        while time.perf_counter() - t0 < idle_s:
            r.burst(idle_s - (time.perf_counter() - t0), idle_s)
        elapsed = time.perf_counter() - t0
        result["idle_cpu_pct"] = (r.cpu_ns() - cpu0) / (elapsed * 1e9) * 100
        result["idle_bytes_per_s"] = (r.bytes - bytes0) / elapsed
        result["peak_rss_mib"] = r.peak_rss_mib()
        r.end()
        return result
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=10.0, help="idle seconds measured")
    parser.add_argument("--order", choices=["reverse", "sorted"], default="reverse",
                        help="date order of the 1000 events in the data file")
    parser.add_argument("args", nargs="*", default=["C"])
    options = parser.parse_args()
    results = [one_run(options.binary, options.args, options.idle, options.order == "reverse")
               for _ in range(options.runs)]
    uname = os.uname()
    print("quovarin bench: %d runs, %s events, %s, %s, %d CPUs, %s %s"
          % (options.runs, options.order, uname.machine, cpu_name(), os.cpu_count(),
             uname.sysname, uname.release))
    print("%-18s %10s %10s %10s   %s" % ("measure", "median", "min", "max", "target"))
    missed = 0
    for name in results[0]:
        values = [r[name] for r in results if r[name] is not None]
        if not values:
            print("%-18s %10s" % (name, "n/a"))
            continue
        median = statistics.median(values)
        target = ""
        if name in TARGETS:
            limit, unit = TARGETS[name]
            ok = median < limit
            missed += not ok
            target = "< %g %s  %s" % (limit, unit, "ok" if ok else "MISSED by %.3g" % (median - limit))
        print("%-18s %10.4g %10.4g %10.4g   %s" % (name, median, min(values), max(values), target))
    return 1 if missed else 0


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


if __name__ == "__main__":
    sys.exit(main())
