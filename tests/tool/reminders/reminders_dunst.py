#!/usr/bin/python3
"""quovarin-outil rappels end to end on a real session bus: a private
dbus-daemon started here, dunst (under Xvfb) as the notification server on it,
the dates fixed with faketime. Every notification dunst received is read back
with `dunstctl history`: its summary, body and urgency (each urgency has its
own timeout in the fixture's dunstrc, which the history shows).

    reminders_dunst.py --tool PATH
Exit status 77 (skipped) when dbus-daemon, Xvfb, dunst or libfaketime is missing.
"""
import argparse, glob, json, os, shutil, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))
DUNSTRC = os.path.join(HERE, "..", "..", "fixtures", "reminders", "dunstrc")
BUS_CONFIG = os.path.join(HERE, "..", "..", "fixtures", "reminders", "session-bus.conf")
URGENCY_OF_TIMEOUT = {37_000_000: "normal", 41_000_000: "critical"}
SKIPPED = 77
FAKETIME_LIBRARY = next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")), None)


class Session:
    """A bus, a display and dunst, stopped (and their folder removed) on exit."""

    def __init__(self, tmp):
        self.tmp = tmp
        self.procs = []

    def start(self):
        self.address = self.start_bus("bus")
        self.display = self.start_display()
        config = os.path.join(self.tmp, "dunst-config", "dunst")
        os.makedirs(config)
        shutil.copy(DUNSTRC, os.path.join(config, "dunstrc"))
        env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.address,
                   XDG_CONFIG_HOME=os.path.dirname(config))
        self.dunst = self.spawn(["dunst"], env)
        deadline = time.monotonic() + 20
        while self.dunstctl("count").returncode != 0:
            if time.monotonic() > deadline or self.dunst.poll() is not None:
                raise RuntimeError("dunst did not come up on the private bus")
            time.sleep(0.1)

    def spawn(self, argv, env=None, stdout=subprocess.DEVNULL):
        p = subprocess.Popen(argv, env=env, stdout=stdout, stderr=subprocess.DEVNULL)
        self.procs.append(p)
        return p

    def start_bus(self, name):
        p = self.spawn(["dbus-daemon", "--config-file=" + BUS_CONFIG, "--nofork", "--print-address",
                        "--address=unix:path=" + os.path.join(self.tmp, name)],
                       stdout=subprocess.PIPE)
        return p.stdout.readline().decode().strip()

    def start_display(self):
        r, w = os.pipe()
        p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-nolisten", "tcp"], pass_fds=[w],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(p)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return ":" + number

    def dunstctl(self, *args):
        return subprocess.run(["dunstctl", *args], capture_output=True, text=True,
                              env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address))

    def received(self):
        """Every notification dunst has had, as (id, summary, body, urgency, app)."""
        self.dunstctl("close-all")
        time.sleep(0.2)  # closing is asynchronous; the history fills after it
        history = json.loads(self.dunstctl("history").stdout)["data"][0]
        return {(n["id"]["data"], n["summary"]["data"], n["body"]["data"],
                 URGENCY_OF_TIMEOUT.get(n["timeout"]["data"], n["timeout"]["data"]),
                 n["appname"]["data"]) for n in history}

    def stop(self):
        for p in reversed(self.procs):
            p.terminate()
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    tool = parser.parse_args().tool
    for program in ("dbus-daemon", "Xvfb", "dunst", "dunstctl"):
        if shutil.which(program) is None:
            print(f"skipped: {program} missing")
            return SKIPPED
    if FAKETIME_LIBRARY is None:
        print("skipped: libfaketime missing")
        return SKIPPED
    tmp = tempfile.mkdtemp(prefix="quovarin-rappels-")
    session = Session(tmp)
    try:
        session.start()
        return run_checks(tool, tmp, session)
    finally:
        session.stop()
        shutil.rmtree(tmp, ignore_errors=True)


def run_checks(tool, tmp, session):
    diary = os.path.join(tmp, "agenda")
    state = os.path.join(tmp, "state")
    base_env = dict(os.environ, HOME=tmp, XDG_STATE_HOME=state,
                    XDG_CONFIG_HOME=os.path.join(tmp, "config"), QUOVARIN_DOSSIER=diary,
                    XDG_RUNTIME_DIR=os.path.join(tmp, "runtime"),
                    ASAN_OPTIONS="verify_asan_link_order=0", LANG="C.UTF-8")
    base_env.pop("DISPLAY", None)
    os.makedirs(base_env["XDG_RUNTIME_DIR"])
    failures = []

    def outil(day, *args, bus=session.address):
        env = dict(base_env)
        if bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus
        else:
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # libfaketime itself: the faketime wrapper fails now and then on a
        # semaphore that a killed run left behind.
        env["LD_PRELOAD"] = FAKETIME_LIBRARY
        env["FAKETIME"] = "@" + day + " 08:00:00"
        return subprocess.run([tool, *args], env=env, capture_output=True, text=True)

    def check(what, cond, detail=""):
        if not cond:
            failures.append(f"{what}: {detail}")

    def state_text():
        try:
            with open(os.path.join(state, "quovarines", "rappels")) as f:
                return f.read()
        except FileNotFoundError:
            return None

    seen = set()

    def new_notices():
        nonlocal seen
        now = session.received()
        fresh = now - seen
        seen = now
        return sorted(n[1:] for n in fresh)

    # The diary, made the way a script makes it: creer, then ajouter.
    check("creer", outil("2026-12-24", "creer").returncode == 0)
    for date, text in [("-2", "Impôts & taxes"), ("aujourd'hui", "Réveillon <b>chez</b> Léa"),
                       ("+3", "Retour"), ("05/01", "* Zoé"), ("+20", "Trop loin")]:
        r = outil("2026-12-24", "ajouter", date, text)
        check("ajouter " + date, r.returncode == 0, r.stderr)

    def notice(text, body, urgency):
        return (text, body, urgency, "Quovarines")

    r = outil("2026-12-24", "rappels", "--essai")
    check("--essai", r.returncode == 0 and r.stdout.startswith("Essai : 4 rappel(s)"), r.stdout)
    check("--essai sends nothing", new_notices() == [] and state_text() is None)

    r = outil("2026-12-24", "rappels")
    check("first run", r.returncode == 0 and r.stdout == "" and r.stderr == "", r.stderr)
    got = new_notices()
    expected = sorted([
        notice("Impôts & taxes", "Mardi 22/12/2026, en retard de 2 jours", "critical"),
        notice("Réveillon <b>chez</b> Léa", "Jeudi 24/12/2026, aujourd'hui", "critical"),
        notice("Retour", "Dimanche 27/12/2026, dans 3 jours", "normal"),
        notice("* Zoé", "Mardi 05/01/2027, dans 12 jours", "normal"),
    ])
    check("notifications of 24/12", got == expected, f"{got} != {expected}")
    for n in got:
        check("no control character", all(ord(c) >= 32 for c in n[0] + n[1]), repr(n))

    r = outil("2026-12-24", "rappels")
    check("same day again", r.returncode == 0 and new_notices() == [], r.stderr)

    r = outil("2026-12-25", "rappels")
    got = new_notices()
    expected = sorted([
        notice("Impôts & taxes", "Mardi 22/12/2026, en retard de 3 jours", "critical"),
        notice("Réveillon <b>chez</b> Léa", "Jeudi 24/12/2026, en retard de 1 jour", "critical"),
        notice("Retour", "Dimanche 27/12/2026, dans 2 jours", "normal"),
        notice("* Zoé", "Mardi 05/01/2027, dans 11 jours", "normal"),
    ])
    check("the next day sends again", r.returncode == 0 and got == expected, f"{got} {r.stderr}")

    # The delays of the command line instead of the diary's.
    r = outil("2026-12-27", "rappels", "--avance", "0", "--retard", "0")
    got = new_notices()
    check("--avance 0 --retard 0", r.returncode == 0 and got == [
        notice("Retour", "Dimanche 27/12/2026, aujourd'hui", "critical")], f"{got} {r.stderr}")

    # No bus, or no server on it: a French message, status 1, nothing noted.
    before = state_text()
    r = outil("2026-12-28", "rappels", bus="unix:path=" + os.path.join(tmp, "no-bus"))
    check("no bus", r.returncode == 1 and "pas de bus de session" in r.stderr
          and "aucun rappel envoyé" in r.stderr, r.stderr)
    r = outil("2026-12-28", "rappels", bus=None)
    check("no bus address, no $XDG_RUNTIME_DIR/bus",
          r.returncode == 1 and "pas de bus de session" in r.stderr, r.stderr)
    empty_bus = session.start_bus("empty-bus")
    r = outil("2026-12-28", "rappels", bus=empty_bus)
    check("no server", r.returncode == 1 and
          "aucun service de notifications (org.freedesktop.Notifications)" in r.stderr, r.stderr)
    check("nothing noted without a server", state_text() == before)
    r = outil("2026-12-28", "rappels")
    check("sent once a server is there", r.returncode == 0 and len(new_notices()) == 4, r.stderr)

    # Nothing due: nothing sent, status 0.
    quiet = os.path.join(tmp, "vide")
    outil("2026-12-28", "--dossier", quiet, "creer")
    r = outil("2026-12-28", "--dossier", quiet, "rappels")
    check("nothing due", r.returncode == 0 and r.stdout == "" and new_notices() == [], r.stderr)

    for f in failures:
        print("ÉCHEC", f)
    print(f"{'ok' if not failures else 'échec'} : rappels sur un bus de session avec dunst")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
