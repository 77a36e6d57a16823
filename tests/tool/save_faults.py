#!/usr/bin/env python3
"""Every writing command stopped at every system call of its save.

Each of ajouter, import, supprimer and sync runs under strace with an error
(EIO) and then a SIGKILL injected at the n-th call of each system call it
makes, for every n it reaches. After each run:
  - a reader (liste) and the next start see the old pair or the new one, byte
    for byte, and the same one;
  - the exit status and the message say which: 0 when the change is saved, 1
    with "rien n'a été ..." and "(les anciens fichiers sont restés intacts)"
    only when nothing changed;
  - the next start leaves no temporary;
  - moving the "~" copies back with two mv, then starting, gives exactly the
    pair the copies were taken from;
  - a retry after a reported failure makes the change once.
creer goes through the same kills and errors: its status says whether the
new pair is there, and a retry creates it or finds it.
The full screen's F8 goes through the same kills and errors in a pty.

Then the start that follows: every set of files an ajouter killed at one of
its calls leaves is started again with an error (EIO) at one of the start's
own calls (a thousand, spread over every call kind of every state; all of
them with --recovery-trials 0). Whatever that start did or said:
  - it says nothing false (« a été achevé » only when the new pair is kept,
    « sont effacés » only when the old one is, a message whenever it fails);
  - a reader after it shows the table the next full start keeps, or refuses;
  - the next start without a fault keeps the pair the cut save committed (the
    old one or the new one), leaves no remains, and the "~" copies are a pair.
"""
import argparse
import collections
import concurrent.futures
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

TODAY = "01/03/2027"
SYSCALLS = ["openat", "read", "write", "fsync", "syncfs", "rename", "unlink", "fchmod", "fchown",
            "close", "flock", "getdents64"]
# What a start that finds the remains of a save calls, its stats and checks included.
START_SYSCALLS = SYSCALLS + ["newfstatat", "fstat", "access", "readlink"]
PAIR = ("quovarin.don", "quovarin.idx")
COPIES = ("quovarin.don~", "quovarin.idx~")

ICS = """BEGIN:VCALENDAR\r
VERSION:2.0\r
PRODID:-//test//save faults//FR\r
BEGIN:VEVENT\r
UID:%s\r
DTSTAMP:20270101T000000Z\r
DTSTART;VALUE=DATE:%s\r
SUMMARY:%s\r
END:VEVENT\r
END:VCALENDAR\r
"""


def env():
    e = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    e["LC_ALL"] = "C.UTF-8"
    e["ASAN_OPTIONS"] = "detect_leaks=0"  # LeakSanitizer cannot run under ptrace
    # The test's folder, never a diary the account has configured.
    e.pop("QUOVARIN_DOSSIER", None)
    e["XDG_CONFIG_HOME"] = "/nonexistent"
    return e


def empty_pair(folder):
    records = b"".join(struct.pack("<hhhh", i, 0, 0, 0) + bytes(265) +
                       bytes([0x9B, 0, 0, 0x20, 0xBC, 0x3E]) for i in range(1, 1001))
    with open(os.path.join(folder, PAIR[0]), "wb") as f:
        f.write(records)
    with open(os.path.join(folder, PAIR[1]), "wb") as f:
        f.write(struct.pack("<hhhh", 0, 15, 7, 300))


def calls_in(log, after=None):
    """How many times each system call appears in an strace log; with `after`,
    also how many of each came before the first call that names that path
    (the sanitizer's own start, where a fault tells nothing of the program)."""
    counts, before = collections.Counter(), None
    for line in open(log):
        if after and before is None and after in line:
            before = collections.Counter(counts)
        counts[line.split("(", 1)[0].split()[-1]] += 1
    return (counts, before or collections.Counter()) if after else counts


def files_of(folder):
    """What a folder holds, the random part of temporaries' names left out."""
    out = []
    for name in sorted(os.listdir(folder)):
        key = name
        if name.endswith(".tmp") and len(name) > 11 and name[-11] == ".":
            key = name[:-10] + "XXXXXX.tmp"
        out.append((key, read(os.path.join(folder, name))))
    return tuple(sorted(out))


def is_sync_state(name):
    """The sync's state and what a sync stopped while writing it left (the next sync removes it)."""
    return name.startswith(("quovarin.sync-", ".quovarin.sync-"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def pair_of(folder, names=PAIR):
    try:
        return tuple(read(os.path.join(folder, n)) for n in names)
    except FileNotFoundError:
        return None


class Verb:
    def __init__(self, name, args, refused):
        self.name, self.args, self.refused = name, args, refused


class Run:
    def __init__(self, args, tool, quovarin):
        self.tool, self.quovarin = tool, quovarin
        self.root = tempfile.mkdtemp(prefix="qv-save-faults-")
        self.empty_ics = os.path.join(self.root, "vide.ics")
        with open(self.empty_ics, "w") as f:
            f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//FR\r\nEND:VCALENDAR\r\n")
        self.import_ics = os.path.join(self.root, "import.ics")
        with open(self.import_ics, "w") as f:
            f.write(ICS % ("import-1@test", "20270910", "Importe"))
        self.start = os.path.join(self.root, "start")
        diary = os.path.join(self.start, "agenda")
        vdir = os.path.join(self.start, "vdir")
        os.makedirs(diary)
        os.makedirs(vdir)
        empty_pair(diary)
        for i in (1, 2, 3):
            self.tool_run(diary, ["ajouter", "0%d/03/2027" % i, "Evenement %d" % i], check=True)
        with open(os.path.join(vdir, "distant-1.ics"), "w") as f:
            f.write(ICS % ("distant-1@test", "20270815", "Depuis le vdir"))
        self.verbs = [
            Verb("ajouter", ["ajouter", "20/07/2027", "Nouveau"], "rien n'a été ajouté"),
            Verb("import", ["import", self.import_ics], "rien n'a été importé"),
            Verb("supprimer", ["supprimer", "--texte", "Evenement 1"], "rien n'a été supprimé"),
            Verb("sync", ["sync", "VDIR"], "rien n'a été synchronisé"),
        ]
        self.old = pair_of(diary)
        self.older = pair_of(diary, COPIES)
        self.failures = []
        self.outcomes = collections.Counter()

    def tool_run(self, diary, args, check=False, strace=None):
        args = [a.replace("VDIR", os.path.join(os.path.dirname(diary), "vdir")) for a in args]
        command = [self.tool, "--dossier", diary, "--date", TODAY] + args
        if strace:
            command = ["strace", "-qq", "-o", "/dev/null", "-e", "trace=" + strace[0], "-e",
                       "inject=%s:%s:when=%d" % strace] + command
        r = subprocess.run(command, env=env(), capture_output=True, text=True, timeout=120)
        if check and r.returncode != 0:
            raise AssertionError("%s: %d %s" % (command, r.returncode, r.stderr))
        return r

    def copy_start(self, name, start=None):
        work = os.path.join(self.root, name)
        shutil.copytree(start or self.start, work, symlinks=True)
        return work

    def started(self, work):
        """The next start: a writing command that finds nothing to do."""
        r = self.tool_run(os.path.join(work, "agenda"), ["import", self.empty_ics])
        return r, pair_of(os.path.join(work, "agenda"))

    def listing(self, work):
        r = self.tool_run(os.path.join(work, "agenda"),
                          ["liste", "--de", "01/01/2027", "--a", "31/12/2028", "--format", "tsv"])
        return r.stdout

    def call_counts(self, verb):
        work = self.copy_start("count-" + verb.name)
        log = os.path.join(work, "strace.log")
        diary = os.path.join(work, "agenda")
        args = [a.replace("VDIR", os.path.join(work, "vdir")) for a in verb.args]
        subprocess.run(["strace", "-qq", "-o", log, "-e", "trace=" + ",".join(SYSCALLS),
                        self.tool, "--dossier", diary, "--date", TODAY] + args,
                       env=env(), capture_output=True, timeout=120, check=True)
        counts = calls_in(log)
        _, new = self.started(work)
        shutil.rmtree(work)
        return counts, new

    def fail(self, what, detail):
        self.failures.append("%s: %s" % (what, detail))

    def check(self, verb, new, call, n, mode):
        what = "%s %s #%d %s" % (verb.name, call, n, mode)
        work = self.copy_start("%s-%s-%d-%s" % (verb.name, call, n, mode.split("=")[0]))
        try:
            self.check_in(work, what, verb, new, (call, mode, n))
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def check_in(self, work, what, verb, new, strace):
        diary = os.path.join(work, "agenda")
        r = self.tool_run(diary, verb.args, strace=strace)
        if "SanitizerTool" in r.stdout + r.stderr:
            return  # a call of the sanitizer's own start, not the program's
        killed = r.returncode in (-9, 137)
        seen = self.listing(work)
        restore = work + "-restore"
        shutil.copytree(work, restore, symlinks=True)
        try:
            start, after = self.started(work)
            if start.returncode != 0:
                return self.fail(what, "the next start failed: " + start.stderr)
            if after not in (self.old, new):
                return self.fail(what, "the pair is neither the old one nor the new one")
            if seen != (self.new_listing if after == new else self.old_listing):
                return self.fail(what, "a reader saw another pair than the next start")
            changed = after == new
            said = r.stderr
            if not killed:
                if changed and r.returncode != 0 and (verb.refused in said or "intacts" in said):
                    return self.fail(what, "saved, yet the message says otherwise: " + said)
                if not changed and r.returncode == 0:
                    return self.fail(what, "nothing saved, yet status 0: " + r.stdout + said)
            names = sorted(n for n in os.listdir(diary) if not is_sync_state(n))
            if names != sorted(PAIR + COPIES):
                return self.fail(what, "left after the next start: %s" % names)
            self.check_restore(what, restore)
            # A script retries what was reported as failed (or killed): the change once.
            if r.returncode != 0 and not (changed and verb.name in ("ajouter", "supprimer")):
                retry = self.tool_run(diary, verb.args)
                _, again = self.started(work)
                if retry.returncode != 0 or again != new:
                    return self.fail(what, "the retry did not make the change once: " +
                                     retry.stderr)
        finally:
            shutil.rmtree(restore, ignore_errors=True)

    def check_restore(self, what, folder):
        diary = os.path.join(folder, "agenda")
        copies = pair_of(diary, COPIES)
        if copies is None:
            return self.fail(what, "the ~ copies are gone")
        for name in PAIR:
            os.rename(os.path.join(diary, name + "~"), os.path.join(diary, name))
        _, after = self.started(folder)
        if after not in (self.old, self.older) or after[0] != copies[0]:
            self.fail(what, "the ~ copies moved back give another pair than theirs")
        names = sorted(n for n in os.listdir(diary) if not is_sync_state(n))
        if names != sorted(PAIR):
            self.fail(what, "left after restoring the ~ copies: %s" % names)

    def run_verbs(self, jobs):
        work = self.copy_start("listing")
        self.old_listing = self.listing(work)
        shutil.rmtree(work)
        total = 0
        for verb in self.verbs:
            counts, new = self.call_counts(verb)
            work = self.copy_start("listing-" + verb.name)
            self.tool_run(os.path.join(work, "agenda"), verb.args, check=True)
            self.new_listing = self.listing(work)
            shutil.rmtree(work)
            cases = [(call, n, mode) for call in SYSCALLS for n in range(1, counts.get(call, 0) + 1)
                     for mode in ("error=EIO", "signal=KILL")]
            total += len(cases)
            with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
                list(pool.map(lambda c: self.check(verb, new, *c), cases))
        return total

    def cut_states(self, jobs):
        """Every distinct set of files an ajouter killed at one of its calls leaves."""
        verb = self.verbs[0]
        counts, new = self.call_counts(verb)
        states = {}

        def cut(call, n):
            work = self.copy_start("cut-%s-%d" % (call, n))
            r = self.tool_run(os.path.join(work, "agenda"), verb.args,
                              strace=(call, "signal=KILL", n))
            key = files_of(os.path.join(work, "agenda"))
            if "SanitizerTool" in r.stdout + r.stderr or key in states:
                return shutil.rmtree(work, ignore_errors=True)
            states[key] = work  # one thread per key at worst: the loser's copy stays, unused

        cases = [(call, n) for call in SYSCALLS for n in range(1, counts.get(call, 0) + 1)]
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            list(pool.map(lambda c: cut(*c), cases))
        return sorted(states.values()), new

    def recovery_plan(self, state, new):
        """What the next start makes of a state without a fault, and the calls it makes."""
        work = self.copy_start(os.path.basename(state) + "-plan", state)
        diary = os.path.join(work, "agenda")
        log = os.path.join(work, "strace.log")
        subprocess.run(["strace", "-qq", "-o", log, "-e", "trace=" + ",".join(START_SYSCALLS),
                        self.tool, "--dossier", diary, "--date", TODAY, "import", self.empty_ics],
                       env=env(), capture_output=True, timeout=120)
        counts, before = calls_in(log, after=diary)
        _, kept = self.started(work)
        listing = self.listing(work)
        shutil.rmtree(work)
        if kept not in (self.old, new):
            self.fail(state, "a clean start keeps neither the old pair nor the new one")
        return kept, listing, [(call, n) for call in START_SYSCALLS
                               for n in range(before[call] + 1, counts[call] + 1)]

    def recovery_case(self, state, new, kept, listing, call, n):
        what = "start after %s, %s #%d EIO" % (os.path.basename(state), call, n)
        work = self.copy_start("%s-%s-%d" % (os.path.basename(state), call, n), state)
        diary = os.path.join(work, "agenda")
        try:
            r = self.tool_run(diary, ["import", self.empty_ics], strace=(call, "error=EIO", n))
            if "SanitizerTool" in r.stdout + r.stderr:
                return
            said = r.stderr
            if "a été achevé" in said and kept != new:
                return self.fail(what, "« achevé » over the old pair: " + said)
            if "sont effacés" in said and kept != self.old:
                return self.fail(what, "« effacés » over the new pair: " + said)
            if r.returncode != 0 and not said.strip():
                return self.fail(what, "failed without a message")
            seen = self.tool_run(diary, ["liste", "--de", "01/01/2027", "--a", "31/12/2028",
                                         "--format", "tsv"])
            if seen.returncode == 0 and seen.stdout != listing:
                return self.fail(what, "a reader showed a table the next start does not keep")
            start, after = self.started(work)
            if start.returncode != 0:
                return self.fail(what, "the next start failed: " + start.stderr)
            if after != kept:
                return self.fail(what, "the next start keeps another pair than the cut save left")
            names = sorted(os.listdir(diary))
            if names != sorted(PAIR + COPIES):
                return self.fail(what, "left after the next start: %s" % names)
            self.check_restore(what, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def run_recovery(self, jobs, budget):
        states, new = self.cut_states(jobs)
        plans = {s: self.recovery_plan(s, new) for s in states}
        # Each call kind of each state at its first and last call, then the calls
        # between in halving steps: a smaller budget keeps every kind, with fewer calls.
        ranked = []
        for s, (_, _, calls) in plans.items():
            by_kind = collections.defaultdict(list)
            for call, n in calls:
                by_kind[call].append(n)
            for call, ns in by_kind.items():
                order = [ns[0], ns[-1]] + [ns[i] for i in spread(len(ns))]
                ranked += [(rank, s, call, n) for rank, n in enumerate(dict.fromkeys(order))]
        ranked.sort(key=lambda t: t[0])
        trials = ranked[:budget] if budget else ranked
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            list(pool.map(lambda t: self.recovery_case(t[1], new, *plans[t[1]][:2], t[2], t[3]),
                          trials))
        for s in states:
            shutil.rmtree(s, ignore_errors=True)
        print("recovery: %d states, %d of %d faulted starts" % (len(states), len(trials),
                                                                 len(ranked)))
        return len(trials)

    def run_messages(self):
        """Failures that name the wrong file or the wrong reason, by the calls that give them."""
        work = self.copy_start("messages")
        diary = os.path.join(work, "agenda")
        log = os.path.join(work, "strace.log")
        verb = self.verbs[0]
        subprocess.run(["strace", "-y", "-qq", "-o", log, "-e", "trace=fsync", self.tool,
                        "--dossier", diary, "--date", TODAY] + verb.args,
                       env=env(), capture_output=True, timeout=120, check=True)
        flushes = [n for n, line in enumerate(open(log), 1) if line.startswith("fsync(")]
        folder_flushes = [n for n, line in enumerate(open(log), 1) if "<%s>" % diary in line]
        shutil.rmtree(work)
        runs = 0
        # The flush of the folder after the renames, which commits the change.
        for n in folder_flushes[-2:-1]:
            work = self.copy_start("flush-%d" % n)
            r = self.tool_run(os.path.join(work, "agenda"), verb.args,
                              strace=("fsync", "error=EIO", n))
            if "dossier de quovarin.don : erreur d'entrée-sortie" not in r.stderr:
                self.fail("ajouter fsync #%d of %s" % (n, flushes), "the folder's flush is not "
                          "named: " + r.stderr)
            shutil.rmtree(work)
            runs += 1
        # An error on a stat or fstat is said as such, never as a missing folder or an odd file.
        for call in ("fstat", "newfstatat"):
            counts, before = self.start_calls(call)
            for n in range(before + 1, counts + 1):
                work = self.copy_start("%s-%d" % (call, n))
                r = self.tool_run(os.path.join(work, "agenda"), ["liste"],
                                  strace=(call, "error=EIO", n))
                shutil.rmtree(work)
                runs += 1
                if "SanitizerTool" in r.stdout + r.stderr:
                    continue
                if "introuvable" in r.stderr or "pas un fichier ordinaire" in r.stderr:
                    self.fail("liste %s #%d EIO" % (call, n), "a false reason: " + r.stderr)
        return runs

    def start_calls(self, call):
        """How many times liste makes `call`, and how many of those come before the program's own."""
        work = self.copy_start("count-liste-" + call)
        diary = os.path.join(work, "agenda")
        log = os.path.join(work, "strace.log")
        subprocess.run(["strace", "-qq", "-o", log, "-e", "trace=" + call, self.tool, "--dossier",
                        diary, "--date", TODAY, "liste"], env=env(), capture_output=True,
                       timeout=120, check=True)
        counts, before = calls_in(log, after=diary)
        shutil.rmtree(work)
        return counts[call], before[call]

    def run_folders(self):
        """A folder that creer makes is flushed in its parent before anything goes in it."""
        work = os.path.join(self.root, "folders")
        os.makedirs(work)
        log = os.path.join(work, "strace.log")
        subprocess.run(["strace", "-f", "-y", "-qq", "-o", log, "-e", "trace=mkdir,mkdirat,fsync",
                        self.tool, "--dossier", os.path.join(work, "neuf"), "creer"],
                       env=env(), capture_output=True, timeout=120, check=True)
        lines = [line.split(None, 1)[1] for line in open(log)]
        made = [i for i, line in enumerate(lines) if line.startswith(("mkdir(", "mkdirat("))]
        flushed = [i for i, line in enumerate(lines) if line.startswith("fsync(") and
                   line.split("(", 1)[1].split(")")[0].endswith("<%s>" % work)]
        if not made or not flushed or flushed[0] < made[0]:
            self.fail("creer", "the folder made is not flushed in its parent: %s" % lines)
        shutil.rmtree(work)
        return 1

    # creer: no old pair, so the status alone tells whether the new one is there.
    def creer_case(self, call, n, mode):
        what = "creer %s #%d %s" % (call, n, mode)
        work = tempfile.mkdtemp(prefix="creer-", dir=self.root)
        try:
            diary = os.path.join(work, "agenda")
            r = self.tool_run(diary, ["creer"], strace=(call, mode, n))
            said = r.stdout + r.stderr
            if any(s in said for s in ("SanitizerTool", "LeakSanitizer", "shared libraries")):
                return  # a call of the loader or of the sanitizer, not of the program
            killed = r.returncode in (-9, 137)
            made = self.tool_run(diary, ["import", self.empty_ics]).returncode == 0
            if not killed and made != (r.returncode == 0):
                return self.fail(what, "status %d, yet the pair is %s: %s" % (
                    r.returncode, "there" if made else "missing", r.stderr))
            if not killed and not made and "rien n'a été créé" not in r.stderr:
                return self.fail(what, "nothing created, yet not said: " + r.stderr)
            if "intacts" in r.stderr:
                return self.fail(what, "old files named where there were none: " + r.stderr)
            retry = self.tool_run(diary, ["creer"])
            if made != ("existe déjà" in retry.stderr) or (not made and retry.returncode != 0):
                return self.fail(what, "the retry: %d %s" % (retry.returncode, retry.stderr))
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def run_creer(self, jobs):
        work = tempfile.mkdtemp(prefix="creer-count-", dir=self.root)
        log = os.path.join(work, "strace.log")
        subprocess.run(["strace", "-qq", "-o", log, "-e", "trace=" + ",".join(SYSCALLS), self.tool,
                        "--dossier", os.path.join(work, "agenda"), "creer"],
                       env=env(), capture_output=True, timeout=120, check=True)
        counts = calls_in(log)
        shutil.rmtree(work)
        cases = [(call, n, mode) for call in SYSCALLS for n in range(1, counts.get(call, 0) + 1)
                 for mode in ("error=EIO", "signal=KILL")]
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            list(pool.map(lambda c: self.creer_case(*c), cases))
        return len(cases)

    # The full screen: F1 and a new event, F8, then Ctrl-C (leave without saving).
    def screen_case(self, new, call, n, mode):
        what = "F8 %s #%d %s" % (call, n, mode)
        work = self.copy_start("screen-%s-%d-%s" % (call, n, mode.split("=")[0]))
        try:
            diary = os.path.join(work, "agenda")
            command = ["strace", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                       "inject=%s:%s:when=%d" % (call, mode, n), self.quovarin, "N"]
            status, screen = run_screen(command, diary)
            _, after = self.started(work)
            if after not in (self.old, new):
                return self.fail(what, "the pair is neither the old one nor the new one")
            if "Rien n'est perdu" in screen and after != self.old:
                return self.fail(what, "« Rien n'est perdu » over a changed pair")
            if "Problème de disque" in screen and after == new and "enregistrés" not in screen:
                return self.fail(what, "a failure over a saved pair, without saying it is saved")
            self.outcomes[("saved" if after == new else "old") +
                          (", message" if "Problème de disque" in screen else "")] += 1
            names = sorted(os.listdir(diary))
            if names != sorted(PAIR + COPIES):
                self.fail(what, "left after the next start: %s" % names)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def run_screen(self, jobs):
        work = self.copy_start("screen-count")
        diary = os.path.join(work, "agenda")
        log = os.path.join(work, "strace.log")
        run_screen(["strace", "-qq", "-o", log, "-e", "trace=rename,fsync,unlink,openat",
                    self.quovarin, "N"], diary)
        counts = calls_in(log)
        _, new = self.started(work)
        shutil.rmtree(work)
        if new == self.old:
            raise AssertionError("F8 saved nothing in the full screen")
        # Writes to the terminal are many; the save's own calls are the others.
        cases = [(call, n, mode) for call in ("rename", "fsync", "unlink", "openat")
                 for n in range(1, counts.get(call, 0) + 1) for mode in ("error=EIO", "signal=KILL")]
        # Mostly waiting on the program: twice the jobs.
        with concurrent.futures.ThreadPoolExecutor(2 * jobs) as pool:
            list(pool.map(lambda c: self.screen_case(new, *c), cases))
        return len(cases)


def spread(count):
    """Indices 1..count-2 in an order that first splits the range in halves, then quarters..."""
    order, step = [], count
    while step > 1:
        step //= 2
        order += [i for i in range(step, count - 1, max(step, 1)) if i not in order]
    return order


KEYS = [b"\x1bOP", b"Nouveau", b"\r", b"20", b"\r", b"7", b"\r", b"2027", b"\r", b"\x1b[19~"]


def run_screen(command, folder):
    """Types a new event and F8 into the program in a pty, then Ctrl-C; the
    status and everything it wrote."""
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.chdir(folder)
        e = env()
        e["TERM"] = "xterm"
        os.execvpe(command[0], command, e)
    out = b""

    def pump(seconds):
        nonlocal out
        end = time.time() + seconds
        while time.time() < end:
            r, _, _ = select.select([fd], [], [], max(0, end - time.time()))
            if not r:
                break
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return False
            if not chunk:
                return False
            out += chunk
        return True

    alive = pump(1.0)
    for k in KEYS:
        if not alive:
            break
        os.write(fd, k)
        alive = pump(0.15)
    if alive:
        alive = pump(0.5)
        try:
            os.write(fd, b"x")  # past a failure message
            pump(0.2)
            os.write(fd, b"\x03")
        except OSError:
            pass
        pump(1.0)
    deadline = time.time() + 10
    status = None
    while time.time() < deadline:
        done, st = os.waitpid(pid, os.WNOHANG)
        if done:
            status = st
            break
        pump(0.1)
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    return status, out.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--quovarin", required=True)
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("QV_JOBS", "4")))
    parser.add_argument("--only", choices=["tool", "screen", "recovery"])
    # About two thirds of the full matrix: every call kind of every state at its first and
    # last call and most between, in a CI run of about a minute.
    parser.add_argument("--recovery-trials", type=int, default=1000,
                        help="faulted starts after cut saves, spread over every call kind of "
                             "every state (0: every call of every state)")
    args = parser.parse_args()
    if shutil.which("strace") is None or subprocess.run(
            ["strace", "-o", "/dev/null", "true"], capture_output=True).returncode:
        print("strace cannot trace here: skipped")
        return 77
    run = Run(args, os.path.abspath(args.tool), os.path.abspath(args.quovarin))
    started = time.time()
    total = 0
    try:
        if args.only in (None, "tool"):
            total += run.run_verbs(args.jobs)
            total += run.run_creer(args.jobs)
        if args.only in (None, "screen"):
            total += run.run_screen(args.jobs)
        if args.only in (None, "recovery"):
            total += run.run_recovery(args.jobs, args.recovery_trials)
            total += run.run_messages() + run.run_folders()
    finally:
        shutil.rmtree(run.root, ignore_errors=True)
    print("full screen:", dict(run.outcomes))
    for f in run.failures:
        print("ÉCHEC", f)
    print("%d runs, %d failures, %.0f s" % (total, len(run.failures), time.time() - started))
    return 1 if run.failures else 0


if __name__ == "__main__":
    sys.exit(main())
