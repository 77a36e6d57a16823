#!/usr/bin/python3
"""quovarin-outil sync end to end, with the real engine: a Radicale server on
127.0.0.1 started here (no authentication, storage in a temporary folder),
vdirsyncer pairing a temporary vdir with one of its calendars, and changes on
the server made by HTTP PUT and DELETE as a phone makes them. After every
cycle "vdirsyncer sync && quovarin-outil sync && vdirsyncer sync" the diary's
files are compared byte for byte with the expected records, and the server's
events with the same events.

    sync_radicale.py --tool PATH [--only NAME ...] [--keep]
"""
import argparse, collections, concurrent.futures, ctypes, http.client, os, shutil, signal, socket
import random, struct, subprocess, sys, tempfile, textwrap, threading, time, traceback
import xml.etree.ElementTree as ET

from icalendar import Calendar

TODAY = "01/06/2026"  # --date of every sync: permanent events take 2026
YEAR = 2026
WEEKDAYS = ["Di", "Lu", "Ma", "Me", "Je", "Ve", "Sa"]
EASTER_2026 = (5, 4, 2026)
EASTER_TEXT = "* Jour de Pâques"


# ---------------------------------------------------------------- the diary

def real6(value):
    if value == 0:
        return bytes(6)
    exponent = value.bit_length()
    fraction = (value << (40 - exponent)) & ((1 << 39) - 1)
    return bytes([exponent + 128]) + fraction.to_bytes(5, "little")


def day_number(day, month, year):
    """The diary's day count: 4 November 1995 is 107995."""
    y, m = (year, month + 1) if month >= 3 else (year - 1, month + 13)
    return 1461 * y // 4 + 153 * m // 5 + day - 621049


def record(slot, event=None):
    if event is None:
        return struct.pack("<hhhh", slot, 0, 0, 0) + bytes(265) + real6(10**8)
    day, month, year, text = event
    raw = text.encode("cp437")
    n = day_number(day, month, year)
    wd = WEEKDAYS[n % 7].encode()
    return (struct.pack("<hhhh", slot, day, month, year) + bytes([len(raw)])
            + raw.ljust(255, b"\0") + bytes([len(wd)]) + wd.ljust(8, b"\0") + real6(n))


def diary_bytes(events):
    """The pair as the program writes it after a sort: events in date order
    (the tests give them distinct dates), then empty records."""
    events = sorted(events, key=lambda e: day_number(*e[:3]))
    data = b"".join(record(i + 1, e) for i, e in enumerate(events))
    data += b"".join(record(i) for i in range(len(events) + 1, 1001))
    return data, struct.pack("<hhhh", len(events), 15, 7, 300)


def write_diary(folder, events):
    data, index = diary_bytes(events)
    with open(os.path.join(folder, "quovarin.don"), "wb") as f:
        f.write(data)
    with open(os.path.join(folder, "quovarin.idx"), "wb") as f:
        f.write(index)


def read_records(folder):
    with open(os.path.join(folder, "quovarin.idx"), "rb") as f:
        count = struct.unpack("<hhhh", f.read())[0]
    with open(os.path.join(folder, "quovarin.don"), "rb") as f:
        data = f.read()
    out = []
    for i in range(count):
        r = data[i * 279:(i + 1) * 279]
        slot, day, month, year = struct.unpack("<hhhh", r[:8])
        out.append((slot, day, month, year, r[9:9 + r[8]].decode("cp437")))
    return out


def check_diary(folder, events):
    data, index = diary_bytes(events)
    with open(os.path.join(folder, "quovarin.don"), "rb") as f:
        got_data = f.read()
    with open(os.path.join(folder, "quovarin.idx"), "rb") as f:
        got_index = f.read()
    if got_data != data or got_index != index:
        raise AssertionError("diary differs from the expected records\n  got:      %s\n"
                             "  expected: %s" % (read_records(folder), sorted(
                                 events, key=lambda e: day_number(*e[:3]))))


def meaning(day, month, year, text, yearly=None):
    """What an event is, on either side: the "*" of permanent events and
    feasts is the diary's own mark, a yearly rule the calendar's."""
    if yearly is None:
        yearly = text.startswith("*") and text != EASTER_TEXT
    bare = text.lstrip("* ")
    return ("yearly", day, month, bare) if yearly else ("once", day, month, year, bare)


# --------------------------------------------------------------- the server

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def clean_env():
    """Nothing leaves the loopback: no proxy of the caller's environment."""
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    env["no_proxy"] = env["NO_PROXY"] = "127.0.0.1"
    env["TZ"] = "UTC"
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    return env


def die_with_parent():
    """The server goes when this driver goes, even killed by a test timeout."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Radicale:
    def __init__(self, root):
        self.port = free_port()
        self.root = root
        config = os.path.join(root, "radicale.conf")
        with open(config, "w") as f:
            f.write(textwrap.dedent("""\
                [server]
                hosts = 127.0.0.1:%d
                [auth]
                type = none
                [storage]
                filesystem_folder = %s
                [web]
                type = none
                [logging]
                level = warning
                """ % (self.port, os.path.join(root, "collections"))))
        self.log = open(os.path.join(root, "radicale.log"), "w")
        self.process = subprocess.Popen(["/usr/bin/python3", "-m", "radicale", "--config", config],
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        env=clean_env(), start_new_session=True,
                                        preexec_fn=die_with_parent)
        deadline = time.time() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                break
            except OSError:
                if self.process.poll() is not None or time.time() > deadline:
                    self.stop()
                    raise RuntimeError("radicale did not start, see " + self.log.name)
                time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.log.close()

    def request(self, method, path, body=None, headers=None):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        # Any user is let in; the first request of one makes its principal.
        headers = dict(headers or {}, Authorization="Basic dGVzdDp4")  # test:x
        try:
            c.request(method, path, body=body.encode() if isinstance(body, str) else body,
                      headers=headers)
            r = c.getresponse()
            return r.status, r.read()
        finally:
            c.close()


QUERY = """<?xml version="1.0" encoding="utf-8"?>
<C:calendar-query xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
<D:prop><D:getetag/><C:calendar-data/></D:prop>
<C:filter><C:comp-filter name="VCALENDAR"/></C:filter>
</C:calendar-query>"""


class Calendar_:
    """One calendar on the server, as a phone sees it."""

    def __init__(self, server, name):
        self.server, self.path = server, "/test/%s/" % name
        server.request("PROPFIND", "/test/", None, {"Depth": "0"})
        status, body = server.request("MKCALENDAR", self.path)
        assert status == 201, (status, body)

    def items(self):
        """href: (etag, text) of every item."""
        status, body = self.server.request("REPORT", self.path, QUERY, {
            "Depth": "1", "Content-Type": "application/xml; charset=utf-8"})
        assert status == 207, (status, body)
        ns = {"D": "DAV:", "C": "urn:ietf:params:xml:ns:caldav"}
        out = {}
        for response in ET.fromstring(body).findall("D:response", ns):
            href = response.find("D:href", ns).text
            etag = response.find(".//D:getetag", ns)
            data = response.find(".//C:calendar-data", ns)
            out[href] = (etag.text if etag is not None else None,
                         data.text if data is not None else "")
        return out

    def events(self):
        """The meaning of every VEVENT, and the UIDs of all items."""
        found, uids = [], []
        for _, text in self.items().values():
            for c in Calendar.from_ical(text).walk():
                if c.name in ("VEVENT", "VTODO", "VJOURNAL"):
                    uids.append(str(c.get("UID")))
                if c.name != "VEVENT" or c.get("RECURRENCE-ID"):
                    continue
                start = c.decoded("DTSTART")
                rule = c.get("RRULE")
                yearly = bool(rule) and rule.get("FREQ") == ["YEARLY"]
                found.append(meaning(start.day, start.month, start.year, str(c.get("SUMMARY")),
                                     yearly))
        return found, uids

    def href_of(self, uid):
        for href, (_, text) in self.items().items():
            if ("UID:%s\r\n" % uid) in text.replace("\r\n", "\n").replace("\n", "\r\n"):
                return href
        raise AssertionError("no item with UID " + uid)

    def put(self, name, ics):
        status, body = self.server.request("PUT", self.path + name, ics, {
            "Content-Type": "text/calendar; charset=utf-8"})
        assert status in (201, 204), (status, body)

    def delete(self, href):
        status, body = self.server.request("DELETE", href)
        assert status in (200, 204), (status, body)


def phone_event(uid, date, summary, yearly=False, alarm=True, timed=True):
    """An event as a phone writes it: a time, an alarm, a UID vdirsyncer cannot
    use as a file name."""
    d, m, y = date
    start = ("DTSTART:%04d%02d%02dT093000" if timed else "DTSTART;VALUE=DATE:%04d%02d%02d") % (
        y, m, d)
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Phone//EN", "BEGIN:VEVENT",
             "UID:" + uid, "DTSTAMP:20260101T000000Z", start, "SUMMARY:" + summary]
    if yearly:
        lines.append("RRULE:FREQ=YEARLY")
    if alarm:
        lines += ["BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Rappel", "TRIGGER:-PT15M",
                  "END:VALARM"]
    lines += ["END:VEVENT", "END:VCALENDAR", ""]
    return "\r\n".join(lines)


TODO = "\r\n".join(["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Phone//EN", "BEGIN:VTODO",
                    "UID:todo-1", "DTSTAMP:20260101T000000Z", "SUMMARY:Acheter du pain",
                    "END:VTODO", "END:VCALENDAR", ""])


# ------------------------------------------------------------ one scenario

class Context:
    def __init__(self, server, root, name, tool, calendar=None):
        self.name, self.tool, self.server_ = name, tool, server
        self.root = os.path.join(root, name)
        self.diary = os.path.join(self.root, "agenda")
        self.vdir = os.path.join(self.root, "vdir")
        self.status = os.path.join(self.root, "status")
        for d in (self.diary, self.vdir, self.status):
            os.makedirs(d)
        self.calendar = calendar or Calendar_(server, name)
        self.config = os.path.join(self.root, "vdirsyncer.conf")
        with open(self.config, "w") as f:
            f.write(textwrap.dedent("""\
                [general]
                status_path = "%s/"
                [pair diary]
                a = "diary_local"
                b = "diary_remote"
                collections = null
                [storage diary_local]
                type = "filesystem"
                path = "%s/"
                fileext = ".ics"
                [storage diary_remote]
                type = "caldav"
                url = "http://127.0.0.1:%d%s"
                username = "test"
                password = "x"
                """ % (self.status, self.vdir, server.port, self.calendar.path)))
        self.expected = []  # (day, month, year, text) of every event, on both sides
        self.log = []
        self.vdirsyncer("discover")

    def vdirsyncer(self, *args, check=True):
        r = subprocess.run(["vdirsyncer", "-c", self.config] + list(args), env=clean_env(),
                           capture_output=True, text=True, input="", timeout=600)
        if not check:
            return r
        if r.returncode != 0:
            raise AssertionError("vdirsyncer %s: %d\n%s%s" % (args, r.returncode, r.stdout,
                                                              r.stderr))

    def tool_run(self, *args, today=TODAY, tz="UTC"):
        command = [self.tool, "--dossier", self.diary, "--date", today] + list(args)
        r = subprocess.run(command, env=dict(clean_env(), TZ=tz), capture_output=True, text=True,
                           timeout=120)
        self.log.append("$ %s\n-> %d\n%s%s" % (" ".join(command), r.returncode, r.stdout,
                                               r.stderr))
        return r

    def sync(self, *extra, strace=None, tz="UTC", today=TODAY):
        command = [self.tool, "--dossier", self.diary, "--date", today, "sync", self.vdir]
        command += list(extra)
        if strace:
            command = ["strace", "-f", "-o", "/dev/null", "-e", "trace=" + strace[0], "-e",
                       "inject=%s:signal=KILL:when=%d" % strace] + command
        env = dict(clean_env(), TZ=tz)
        r = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
        self.log.append("$ %s\n-> %d\n%s%s" % (" ".join(command), r.returncode, r.stdout,
                                               r.stderr))
        return r

    def cycle(self, status=0, tz="UTC", check=True, today=TODAY):
        """The cycle of the README, then both sides checked."""
        self.vdirsyncer("sync")
        r = self.sync(tz=tz, today=today)
        assert r.returncode == status, "sync ended with %d, not %d:\n%s%s" % (
            r.returncode, status, r.stdout, r.stderr)
        self.vdirsyncer("sync")
        if check:
            self.check()
        else:
            check_diary(self.diary, self.expected)
        return r

    def check(self):
        check_diary(self.diary, self.expected)
        found, uids = self.calendar.events()
        want = [meaning(*e) for e in self.expected]
        if collections.Counter(found) != collections.Counter(want):
            raise AssertionError("server differs\n  extra:   %s\n  missing: %s" % (
                list((collections.Counter(found) - collections.Counter(want)).elements()),
                list((collections.Counter(want) - collections.Counter(found)).elements())))
        assert len(uids) == len(set(uids)), "a UID twice on the server: %s" % uids

    def check_vdir(self):
        """The vdir holds the expected events, each once."""
        found = []
        for name in os.listdir(self.vdir):
            if not name.endswith(".ics") or name.startswith("."):
                continue
            with open(os.path.join(self.vdir, name), "rb") as f:
                for c in Calendar.from_ical(f.read()).walk("VEVENT"):
                    start = c.decoded("DTSTART")
                    rule = c.get("RRULE")
                    found.append(meaning(start.day, start.month, start.year,
                                         str(c.get("SUMMARY")),
                                         bool(rule) and rule.get("FREQ") == ["YEARLY"]))
        want = [meaning(*e) for e in self.expected]
        assert collections.Counter(found) == collections.Counter(want), (found, want)

    def item_of(self, uid):
        """The server's text of the item with that UID."""
        return self.calendar.items()[self.calendar.href_of(uid)][1]

    def uid_of(self, text):
        for href, (_, ics) in self.calendar.items().items():
            for c in Calendar.from_ical(ics).walk("VEVENT"):
                if str(c.get("SUMMARY")).lstrip("* ") == text.lstrip("* "):
                    return str(c.get("UID")), href
        raise AssertionError("no event " + text + " on the server")

    def diary_add(self, *events):
        self.expected += events
        write_diary(self.diary, self.expected)

    def diary_remove(self, text):
        self.expected = [e for e in self.expected if e[3] != text]
        write_diary(self.diary, self.expected)

    def snapshot(self):
        """Modification times and bytes of everything the sync may write."""
        out = {}
        for folder in (self.diary, self.vdir):
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    out[path] = (os.stat(path).st_mtime_ns, f.read())
        return out


BASE = [(12, 5, 2026, "Dentiste"), (3, 7, 2026, "Réunion à l'école"),
        (14, 2, YEAR, "* Anniversaire de Léa"), (EASTER_2026[0], EASTER_2026[1], YEAR, EASTER_TEXT),
        (20, 9, 2026, "Vendanges")]


def synced(ctx):
    ctx.diary_add(*BASE)
    ctx.cycle()


# ------------------------------------------------------------ the scenarios

def first_sync_of_a_full_diary(ctx):
    ctx.diary_add(*[(d, m, 2026, "Rendez-vous %d/%d" % (d, m)) for m in (1, 3, 8)
                    for d in range(1, 29)], *BASE)
    before = ctx.snapshot()
    ctx.cycle()
    # The diary was not rewritten: it already held every event.
    for path, seen in before.items():
        if path.startswith(ctx.diary):
            assert ctx.snapshot()[path] == seen, path + " rewritten"


def no_change_writes_nothing(ctx):
    synced(ctx)
    items = ctx.calendar.items()
    before = ctx.snapshot()
    r = ctx.cycle()
    assert ctx.snapshot() == before, "a sync with nothing changed wrote files"
    assert ctx.calendar.items() == items, "the server's items changed"
    assert r.stderr == "", r.stderr


def new_in_diary(ctx):
    synced(ctx)
    ctx.diary_add((25, 12, 2026, "Noël en famille"), (1, 1, YEAR, "* Jour de l'an"))
    ctx.cycle()


def new_on_server_comes_in_once(ctx):
    synced(ctx)
    # A UID with "@": vdirsyncer gives the file another name.
    ctx.calendar.put("phone-1.ics", phone_event("ABC-1@phone.example", (18, 6, 2026),
                                                "Cinéma avec Zoé"))
    ctx.calendar.put("phone-2.ics", phone_event("phone-2", (30, 4, 1985), "Fête de Jules",
                                                yearly=True, timed=False))
    ctx.expected += [(18, 6, 2026, "Cinéma avec Zoé"), (30, 4, YEAR, "* Fête de Jules")]
    ctx.cycle()
    ctx.cycle()  # and not doubled the next time


def deleted_in_diary(ctx):
    synced(ctx)
    ctx.diary_remove("Dentiste")
    ctx.diary_remove(EASTER_TEXT)
    ctx.cycle()


def deleted_on_server(ctx):
    synced(ctx)
    for text in ("Vendanges", "* Anniversaire de Léa"):
        ctx.calendar.delete(ctx.uid_of(text)[1])
    ctx.expected = [e for e in ctx.expected if e[3] not in ("Vendanges", "* Anniversaire de Léa")]
    ctx.cycle()
    ctx.cycle()  # not recreated


def changed_on_server_wins_and_keeps_its_details(ctx):
    synced(ctx)
    uid, href = ctx.uid_of("Dentiste")
    edited = phone_event(uid, (13, 5, 2026), "Dentiste (Dr Martin)")
    ctx.calendar.put(href.rsplit("/", 1)[1], edited)
    ctx.expected = [e for e in ctx.expected if e[3] != "Dentiste"] + [
        (13, 5, 2026, "Dentiste (Dr Martin)")]
    ctx.cycle()
    ctx.cycle()
    text = ctx.calendar.items()[href][1]
    assert "BEGIN:VALARM" in text and "T093000" in text, "the server's details were lost:\n" + text


def changed_on_both_sides_keeps_both(ctx):
    synced(ctx)
    uid, href = ctx.uid_of("Vendanges")
    ctx.calendar.put(href.rsplit("/", 1)[1], phone_event(uid, (21, 9, 2026), "Vendanges (serveur)"))
    ctx.diary_remove("Vendanges")
    ctx.diary_add((22, 9, 2026, "Vendanges (agenda)"))
    ctx.expected.append((21, 9, 2026, "Vendanges (serveur)"))
    r = ctx.cycle(status=3)
    assert "conflit" in r.stderr and "Vendanges" in r.stderr, r.stderr
    ctx.cycle()


def deleted_in_diary_changed_on_server(ctx):
    synced(ctx)
    uid, href = ctx.uid_of("Dentiste")
    ctx.calendar.put(href.rsplit("/", 1)[1], phone_event(uid, (12, 5, 2026), "Dentiste 10h"))
    ctx.diary_remove("Dentiste")
    ctx.expected.append((12, 5, 2026, "Dentiste 10h"))
    r = ctx.cycle(status=3)
    assert r.stderr.count("conflit") == 1, r.stderr


def deleted_on_server_changed_in_diary(ctx):
    synced(ctx)
    ctx.calendar.delete(ctx.uid_of("Dentiste")[1])
    # A change in the diary is a deletion (F3) and a new event (F1).
    ctx.diary_remove("Dentiste")
    ctx.diary_add((12, 5, 2026, "Dentiste, Dr Martin"))
    r = ctx.cycle(status=3)
    assert r.stderr.count("conflit") == 1 and "Dr Martin" in r.stderr, r.stderr
    ctx.cycle()


def todo_left_alone_and_reported_once(ctx):
    synced(ctx)
    ctx.calendar.put("todo-1.ics", TODO)
    r = ctx.cycle()
    assert r.stderr.count("todo-1.ics") == 1, r.stderr
    r = ctx.cycle()
    assert r.stderr == "", "reported again: " + r.stderr
    assert any("VTODO" in t for _, t in ctx.calendar.items().values()), "the to-do was removed"


def dry_run_changes_nothing(ctx):
    synced(ctx)
    ctx.calendar.put("phone-1.ics", phone_event("p1", (2, 8, 2026), "Plage"))
    ctx.diary_remove("Vendanges")
    ctx.diary_add((2, 9, 2026, "Rentrée"))
    ctx.vdirsyncer("sync")
    before = ctx.snapshot()
    r = ctx.sync("--essai")
    assert r.returncode == 0, r.stderr
    assert "Plage" in r.stdout and "Vendanges" in r.stdout, r.stdout
    # The name of a new file is drawn when it is written: the trial shows none.
    assert "écrit      nouveau fichier : 02/09/2026 Rentrée" in r.stdout, r.stdout
    assert ctx.snapshot() == before, "--essai wrote files"
    ctx.expected.append((2, 8, 2026, "Plage"))
    ctx.cycle()


def cancelled_on_server_deletes_once(ctx):
    """A phone calls an event off: the diary's event goes, said once, the file stays."""
    synced(ctx)
    uid, href = ctx.uid_of("Vendanges")
    ctx.calendar.put(href.rsplit("/", 1)[1], phone_event(uid, (20, 9, 2026), "Vendanges")
                     .replace("SUMMARY:", "STATUS:CANCELLED\r\nSUMMARY:"))
    ctx.expected = [e for e in ctx.expected if e[3] != "Vendanges"]
    r = ctx.cycle(check=False)
    assert r.stderr.count("Vendanges") == 1 and "CANCELLED" in r.stderr, r.stderr
    r = ctx.cycle(check=False)
    assert r.stderr == "", "reported again: " + r.stderr
    assert any("CANCELLED" in t for _, t in ctx.calendar.items().values()), "the file went"


def series_shown_on_their_next_date(ctx):
    """A weekly series begun in the past, and a phone's end on the diary's own
    anniversary: the next date from today, the files never rewritten; deleting
    the diary's copy of the series leaves it on the server."""
    synced(ctx)
    weekly = phone_event("club@phone", (4, 1, 2021), "Club", timed=False).replace(
        "SUMMARY:", "RRULE:FREQ=WEEKLY\r\nSUMMARY:")
    ctx.calendar.put("club.ics", weekly)
    uid, href = ctx.uid_of("* Anniversaire de Léa")
    text = ctx.calendar.items()[href][1]
    ctx.calendar.put(href.rsplit("/", 1)[1],
                     text.replace("RRULE:FREQ=YEARLY", "RRULE:FREQ=YEARLY;UNTIL=20301231"))
    ctx.expected = [e for e in ctx.expected if e[3] != "* Anniversaire de Léa"]
    # 1/6/2026 is a Monday: the series falls on it; Léa's next day is 14/2/2027.
    ctx.expected += [(1, 6, 2026, "Club"), (14, 2, 2027, "Anniversaire de Léa")]
    r = ctx.cycle(check=False)
    assert "WEEKLY" in r.stderr and "YEARLY" in r.stderr, r.stderr
    items = ctx.calendar.items()
    ctx.cycle(check=False)
    assert ctx.calendar.items() == items, "the server's files changed"
    ctx.diary_remove("Club")
    r = ctx.cycle(check=False)
    assert "le fichier reste dans le dossier" in r.stderr, r.stderr
    assert any("club@phone" in t for _, t in ctx.calendar.items().values()), "the series went"
    r = ctx.cycle(check=False)
    assert r.stderr == "", r.stderr


OUTLOOK_ZONE = "\r\n".join([
    "BEGIN:VTIMEZONE", "TZID:Pacific Standard Time", "BEGIN:STANDARD", "DTSTART:16010101T020000",
    "TZOFFSETFROM:-0700", "TZOFFSETTO:-0800", "RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=11",
    "END:STANDARD", "BEGIN:DAYLIGHT", "DTSTART:16010101T020000", "TZOFFSETFROM:-0800",
    "TZOFFSETTO:-0700", "RRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=3", "END:DAYLIGHT",
    "END:VTIMEZONE"])


def calendar_of(*events, zone=None):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Phone//EN"] + ([zone] if zone else [])
    for uid, props, summary in events:
        lines += ["BEGIN:VEVENT", "UID:" + uid, "DTSTAMP:20260101T000000Z"] + props + [
            "SUMMARY:" + summary, "END:VEVENT"]
    return "\r\n".join(lines + ["END:VCALENDAR", ""])


def phone_files_where_the_phone_shows_them(ctx):
    """What a phone or Outlook sends: each on the day the phone shows it, what
    is lost said event by event, once; the files never rewritten."""
    synced(ctx)
    long_text = "Réunion " * 25 + "🎉"
    ctx.calendar.put("cours.ics", calendar_of(
        ("cours@phone", ["DTSTART;VALUE=DATE:20270104", "RRULE:FREQ=WEEKLY"], "Cours"),
        ("cours@phone", ["RECURRENCE-ID;VALUE=DATE:20270104", "DTSTART;VALUE=DATE:20270105"],
         "Cours (déplacé)")))
    # (A lone occurrence, an invitation without its series, is refused by
    # Radicale as "Main component missing": the import fixtures hold one.)
    ctx.calendar.put("stage.ics", calendar_of(
        ("stage@phone", ["DTSTART;VALUE=DATE:20260706", "DTEND;VALUE=DATE:20260710"],
         "Stage de voile")))
    ctx.calendar.put("seattle.ics", calendar_of(
        ("040000008200E00074C5B7101A82E008@outlook",
         ['DTSTART;TZID="Pacific Standard Time":20260310T200000'], "Appel avec Seattle"),
        zone=OUTLOOK_ZONE))
    ctx.calendar.put("long.ics", calendar_of(
        ("long@phone", ["DTSTART;VALUE=DATE:20260715"], long_text)))
    ctx.expected += [(5, 1, 2027, "Cours (déplacé)"), (6, 7, 2026, "Stage de voile"), (11, 3, 2026, "Appel avec Seattle"),
                     (15, 7, 2026, ("Réunion " * 7).rstrip())]
    r = ctx.cycle(check=False)
    for said in ("répétition WEEKLY non reprise, seule la date du 05/01/2027",
                 "dure 4 jours", "texte coupé à 56 caractères, caractères remplacés"):
        assert r.stderr.count(said) == 1, said + "\n" + r.stderr
    items = ctx.calendar.items()
    r = ctx.cycle(check=False)
    assert r.stderr == "", "said again: " + r.stderr
    assert ctx.calendar.items() == items, "the server's files changed"


def any_name_round_trips(ctx):
    """A file another program named with a tab: every sync after it succeeds."""
    synced(ctx)
    with open(os.path.join(ctx.vdir, "a\tb.ics"), "w", newline="") as f:
        f.write(calendar_of(("ab@local", ["DTSTART;VALUE=DATE:20260817"], "Nommé à la main")))
    ctx.expected.append((17, 8, 2026, "Nommé à la main"))
    ctx.cycle()
    r = ctx.cycle()
    assert r.stderr == "" and "0 ajouté(s)" in r.stdout, r.stdout + r.stderr


def lost_state_in_another_zone(ctx):
    """A timed event read in Paris, the state deleted, then a sync in Los
    Angeles: tied again, nothing doubled on either side."""
    synced(ctx)
    ctx.calendar.put("vol.ics", phone_event("vol@phone", (10, 3, 2027), "Vol de nuit").replace(
        "DTSTART:20270310T093000", "DTSTART;TZID=America/Los_Angeles:20270310T233000"))
    ctx.expected.append((11, 3, 2027, "Vol de nuit"))
    ctx.cycle(tz="Europe/Paris", check=False)
    for name in os.listdir(ctx.diary):
        if name.startswith("quovarin.sync-"):
            os.unlink(os.path.join(ctx.diary, name))
    items = ctx.calendar.items()
    r = ctx.cycle(tz="America/Los_Angeles", check=False)
    assert "0 ajouté(s)" in r.stdout and "0 écrit(s)" in r.stdout, r.stdout
    assert ctx.calendar.items() == items, "the server got copies"


NOTHING_DONE = ("Agenda : 0 ajouté(s), 0 remplacé(s), 0 supprimé(s) ; dossier : 0 écrit(s), "
                "0 remplacé(s), 0 supprimé(s).")


def night_keeps_its_day_in_every_zone(ctx):
    """22:00 to 03:00 Paris time, first synced in Paris: in Tokyo and Los
    Angeles nothing moves, and as one day of two in the diary, its deletion
    there leaves the server's file."""
    synced(ctx)
    ctx.calendar.put("nuit.ics", calendar_of(
        ("nuit@phone", ["DTSTART;TZID=Europe/Paris:20260625T220000",
                        "DTEND;TZID=Europe/Paris:20260626T030000"], "Nuit blanche")))
    ctx.expected.append((25, 6, 2026, "Nuit blanche"))
    ctx.cycle(tz="Europe/Paris", check=False)
    items = ctx.calendar.items()
    for tz in ("Asia/Tokyo", "America/Los_Angeles"):
        r = ctx.cycle(tz=tz, check=False)
        assert NOTHING_DONE in r.stdout, tz + ": " + r.stdout
    ctx.diary_remove("Nuit blanche")
    ctx.cycle(tz="Asia/Tokyo", check=False)
    assert ctx.calendar.items() == items, "the server's file changed or went"


def attachment_left_out_not_its_event(ctx):
    """An inline attachment of over 1 MiB: the event comes in without it, and
    the server keeps it."""
    synced(ctx)
    attachment = "ATTACH;ENCODING=BASE64;VALUE=BINARY:" + "\r\n ".join(["A" * 74] * 15000)
    ctx.calendar.put("kine.ics", calendar_of(
        ("kine@phone", ["DTSTART;VALUE=DATE:20260610", attachment], "Kiné")))
    ctx.expected.append((10, 6, 2026, "Kiné"))
    items = ctx.calendar.items()
    r = ctx.cycle(check=False)
    assert r.stderr.count("la propriété ATTACH de la ligne 7 dépasse 1 Mio") == 1, r.stderr
    assert ctx.calendar.items() == items, "the server's file changed"


def exact_texts_across_two_diaries(ctx):
    """Diary A's anniversaries and feasts reach diary B byte for byte through
    the server, and B sends back nothing."""
    ctx.diary_add((14, 2, YEAR, "*Mariage"), (5, 1, YEAR, "* Anniversaire de Françoise"),
                  (EASTER_2026[0], EASTER_2026[1], YEAR, EASTER_TEXT))
    ctx.cycle()
    for _, text in ctx.calendar.items().values():
        assert "SUMMARY:*" not in text, text
    other = Context(ctx.server_, os.path.dirname(ctx.root), ctx.name + "_b", ctx.tool,
                    calendar=ctx.calendar)
    # A phone's flight, read in Paris by the first diary, in Los Angeles by the second.
    ctx.calendar.put("vol.ics", phone_event("vol@phone", (10, 3, 2027), "Vol de nuit").replace(
        "DTSTART:20270310T093000", "DTSTART;TZID=America/Los_Angeles:20270310T233000"))
    ctx.expected.append((11, 3, 2027, "Vol de nuit"))
    ctx.cycle(tz="Europe/Paris", check=False)
    other.expected = ctx.expected[:-1] + [(10, 3, 2027, "Vol de nuit")]
    write_diary(other.diary, [])
    items = ctx.calendar.items()
    other.cycle(tz="America/Los_Angeles", check=False)
    assert ctx.calendar.items() == items, "the second diary sent files"
    other.cycle(tz="America/Los_Angeles", check=False)
    ctx.cycle(tz="Europe/Paris", check=False)
    assert ctx.calendar.items() == items, "a diary sent files"



RICH = ["LOCATION:Cabinet du Dr Martin", "DESCRIPTION:Apporter les radios",
        "CATEGORIES:Santé", "ATTENDEE;CN=Zoé:mailto:zoe@example.org",
        "BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Rappel", "TRIGGER:-PT30M", "END:VALARM"]


def rich_event(uid, start, summary, end=None):
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Phone//EN", "BEGIN:VEVENT", "UID:" + uid,
             "DTSTAMP:20260101T000000Z", "DTSTART" + start] + (["DTEND" + end] if end else []) + [
             "SUMMARY:" + summary] + RICH + ["END:VEVENT", "END:VCALENDAR", ""]
    return "\r\n".join(lines)


def assert_rich(text, *wanted):
    unfolded = text.replace("\r\n ", "").replace("\n ", "")
    for line in RICH + list(wanted):
        assert line in unfolded, "%s lost:\n%s" % (line, text)


def correction_keeps_the_phones_file(ctx):
    """A timed event with a place, a description and an alarm, corrected in the
    diary to the next day (a deletion and a new event), then its text by a few
    characters, then by modifier beyond what a guess may take: the server's
    file keeps everything else each time, its SEQUENCE raised."""
    synced(ctx)
    ctx.calendar.put("kine.ics", rich_event("kine@phone", ";TZID=Europe/Paris:20260612T140000",
                                            "Kiné à 14 h", ";TZID=Europe/Paris:20260612T143000"))
    ctx.expected.append((12, 6, 2026, "Kiné à 14 h"))
    ctx.cycle()
    ctx.diary_remove("Kiné à 14 h")
    ctx.diary_add((13, 6, 2026, "Kiné à 14 h"))
    r = ctx.cycle()
    assert "1 remplacé(s), 0 supprimé(s)" in r.stdout, r.stdout
    assert_rich(ctx.item_of("kine@phone"), "DTSTART;TZID=Europe/Paris:20260613T140000",
                "DTEND;TZID=Europe/Paris:20260613T143000", "SEQUENCE:1")
    ctx.diary_remove("Kiné à 14 h")
    ctx.diary_add((13, 6, 2026, "Kiné à 15 h"))
    ctx.cycle()
    assert_rich(ctx.item_of("kine@phone"), "SUMMARY:Kiné à 15 h", "SEQUENCE:2")
    r = ctx.tool_run("modifier", "--texte", "kiné", "--jour-nouveau", "20/06/2026",
                     "--texte-nouveau", "Kinésithérapeute à 15 h")
    assert r.returncode == 0, r.stderr
    ctx.expected = [e for e in ctx.expected if e[3] != "Kiné à 15 h"] + [
        (20, 6, 2026, "Kinésithérapeute à 15 h")]
    r = ctx.cycle()
    assert "0 écrit(s), 1 remplacé(s), 0 supprimé(s)" in r.stdout, r.stdout
    assert_rich(ctx.item_of("kine@phone"), "DTSTART;TZID=Europe/Paris:20260620T140000",
                "SUMMARY:Kinésithérapeute à 15 h", "SEQUENCE:3")
    ctx.cycle()


def ambiguous_correction_is_said(ctx):
    """Two new events could each be the correction: as before, with a note."""
    synced(ctx)
    ctx.diary_remove("Vendanges")
    ctx.diary_add((21, 9, 2026, "Vendanges"), (22, 9, 2026, "Vendanges"))
    r = ctx.cycle(check=False)
    assert "plusieurs corrections possibles" in r.stderr and ".ics" in r.stderr, r.stderr
    check_diary(ctx.diary, ctx.expected)
    ctx.check_vdir()


PHONE_EDIT = rich_event("dentiste@phone", ";TZID=Europe/Paris:20260512T140000",
                        "Dentiste déplacé 14h")


def edit_moved_in_during_a_sync_is_never_lost(ctx):
    """The diary deletes "Dentiste" while the phone's edit of it is moved into
    the vdir at a random moment of a sync of 4000 files (as vdirsyncer writes
    it: a temporary renamed into place). Every trial ends with the edit kept in
    the vdir and, after one more sync, in the diary: a conflict or the edit kept."""
    for i in range(4000):
        with open(os.path.join(ctx.vdir, "f%04d.ics" % i), "w", newline="") as f:
            # Events up to the diary's room, to-dos beyond: read all the same.
            f.write(phone_event("f%d@x" % i, (1 + i % 28, 1 + i // 28 % 12, 2027), "Fichier %d" % i,
                                alarm=False) if i < 800 else TODO.replace("todo-1", "t%d" % i))
    dentist = os.path.join(ctx.vdir, "dentiste.ics")
    with open(dentist, "w", newline="") as f:
        f.write(phone_event("dentiste@phone", (12, 5, 2026), "Dentiste", alarm=False, timed=False))
    write_diary(ctx.diary, [])
    assert ctx.sync().returncode == 0
    ctx.expected = [(1 + i % 28, 1 + i // 28 % 12, 2027, "Fichier %d" % i) for i in range(800)]
    write_diary(ctx.diary, ctx.expected)  # "Dentiste" deleted in the diary

    start = os.path.join(ctx.root, "start")
    shutil.copytree(ctx.diary, os.path.join(start, "agenda"))
    shutil.copytree(ctx.vdir, os.path.join(start, "vdir"))
    began = time.time()
    assert ctx.sync().returncode == 0
    took = time.time() - began
    outcomes = collections.Counter()
    rng = random.Random(27)
    for trial in range(40):
        for folder, copy in ((ctx.diary, "agenda"), (ctx.vdir, "vdir")):
            shutil.rmtree(folder)
            shutil.copytree(os.path.join(start, copy), folder)
        command = [ctx.tool, "--dossier", ctx.diary, "--date", TODAY, "sync", ctx.vdir]
        process = subprocess.Popen(command, env=clean_env(), stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        time.sleep(rng.uniform(0, took * 1.2))
        temp = os.path.join(ctx.vdir, ".phone-edit.tmp")
        with open(temp, "w", newline="") as f:
            f.write(PHONE_EDIT)
        os.rename(temp, dentist)
        out, err = process.communicate(timeout=120)
        assert process.returncode in (0, 3), (process.returncode, err)
        with open(dentist, newline="") if os.path.exists(dentist) else open(os.devnull) as f:
            kept = f.read() == PHONE_EDIT
        assert kept, "trial %d: the phone's edit was lost\n%s%s" % (trial, out, err)
        second = ctx.sync()
        assert second.returncode in (0, 3), second.stderr
        conflict = process.returncode == 3 or second.returncode == 3
        records = read_records(ctx.diary)
        assert any(r[4] == "Dentiste déplacé 14h" for r in records), (
            "trial %d: the edit never reached the diary\n%s%s%s" % (trial, err, second.stdout,
                                                                     second.stderr))
        outcomes["conflit" if conflict else "gardé"] += 1
        outcomes["pendant" if "pendant la synchronisation" in err else "avant ou après"] += 1
    print("course: %s" % dict(outcomes), flush=True)


EASTER_2027 = (28, 3, 2027)


def easter_file(uid, date, extra=()):
    d, m, y = date
    lines = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Phone//EN", "BEGIN:VEVENT", "UID:" + uid,
             "DTSTAMP:20260101T000000Z", "DTSTART;VALUE=DATE:%04d%02d%02d" % (y, m, d),
             "SUMMARY:Jour de Pâques", "X-QUOVARIN-TEXT:* Jour de Pâques"] + list(extra) + [
             "END:VEVENT", "END:VCALENDAR", ""]
    return "\r\n".join(lines)


def feast_file_moves_with_the_year(ctx):
    """Easter's file enriched by the phone keeps all it holds when the year
    turns; the phone's move of the feast then makes a dated event of it."""
    synced(ctx)
    uid, href = ctx.uid_of(EASTER_TEXT)
    ctx.calendar.put(href.rsplit("/", 1)[1], easter_file(uid, EASTER_2026, RICH))
    ctx.cycle()
    r = ctx.cycle(check=False, today="01/06/2027")
    assert "0 écrit(s), 1 remplacé(s)" in r.stdout, r.stdout
    assert_rich(ctx.item_of(uid), "DTSTART;VALUE=DATE:20270328", "SEQUENCE:1")
    assert len([t for _, t in ctx.calendar.items().values() if "Pâques" in t]) == 1
    ctx.calendar.put(href.rsplit("/", 1)[1], easter_file(uid, (29, 3, 2027), RICH))
    ctx.expected = [e for e in ctx.expected if e[3] != EASTER_TEXT] + [
        (29, 3, 2027, "Jour de Pâques")]
    r = ctx.cycle(check=False, today="01/06/2027")
    assert "1 remplacé(s)" in r.stdout and "repris comme un événement daté" in r.stderr, (
        r.stdout + r.stderr)
    items = ctx.calendar.items()
    ctx.cycle(check=False, today="01/06/2028")
    assert ctx.calendar.items() == items, "the moved feast's file was rewritten"


def feast_copies_of_several_years(ctx):
    """The man page's export of three years, put on the server by a client:
    one feast in the diary, tied to this year's copy, then to the next
    year's; no file rewritten or doubled."""
    ctx.expected = [(EASTER_2027[0], EASTER_2027[1], 2027, EASTER_TEXT)]
    write_diary(ctx.diary, ctx.expected)
    export = ctx.tool_run("export", "--annees", "2027-2029", today="01/06/2027")
    assert export.returncode == 0, export.stderr
    for i, event in enumerate(export.stdout.split("BEGIN:VEVENT")[1:]):
        body = event.split("END:VEVENT")[0]
        ctx.calendar.put("copie-%d.ics" % i, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Client//EN"
                         "\r\nBEGIN:VEVENT" + body + "END:VEVENT\r\nEND:VCALENDAR\r\n")
    items = ctx.calendar.items()
    assert len(items) == 3, items
    r = ctx.cycle(check=False, today="01/06/2027")
    assert "0 ajouté(s)" in r.stdout and "0 écrit(s)" in r.stdout, r.stdout
    check_diary(ctx.diary, ctx.expected)
    r = ctx.cycle(check=False, today="01/06/2028")
    assert "0 écrit(s), 0 remplacé(s)" in r.stdout, r.stdout
    assert ctx.calendar.items() == items, "a feast's copy was rewritten"
    ctx.expected = []
    write_diary(ctx.diary, [])
    r = ctx.cycle(check=False, today="01/06/2028")
    assert "1 supprimé(s)" in r.stdout, r.stdout
    left = sorted(t.split("DTSTART;VALUE=DATE:")[1][:8] for _, t in ctx.calendar.items().values())
    assert left == ["20270328", "20290401"], left


def series_after_a_lost_state(ctx):
    """A weekly series of ten, synced on 03/01, the state deleted, synced on
    12/01: tied again on its date the diary holds, moved to the next one."""
    write_diary(ctx.diary, [])
    ctx.calendar.put("club.ics", phone_event("club@phone", (4, 1, 2027), "Club", timed=False)
                     .replace("SUMMARY:", "RRULE:FREQ=WEEKLY;COUNT=10\r\nSUMMARY:"))
    ctx.expected = [(4, 1, 2027, "Club")]
    ctx.cycle(check=False, today="03/01/2027")
    for name in os.listdir(ctx.diary):
        if name.startswith("quovarin.sync-"):
            os.unlink(os.path.join(ctx.diary, name))
    items = ctx.calendar.items()
    ctx.expected = [(18, 1, 2027, "Club")]
    r = ctx.cycle(check=False, today="12/01/2027")
    assert "0 ajouté(s), 1 remplacé(s)" in r.stdout and "0 écrit(s)" in r.stdout, r.stdout
    assert ctx.calendar.items() == items, "the server got a copy"


RECIPE = """vdirsyncer -c "$1" sync
"$2" --dossier "$3" --date %s sync --si-libre "$4"
status=$?
case $status in 0 | 3) vdirsyncer -c "$1" sync || status=1 ;; esac
exit $status
""" % TODAY


def recipe_sends_what_was_written(ctx):
    """The man page's recipe: what the diary's sync wrote goes up even when it
    met a conflict (status 3) and when the first vdirsyncer refuses an emptied
    collection; --force-delete then empties the server."""
    def recipe():
        return subprocess.run(["/bin/sh", "-c", RECIPE, "recette", ctx.config, ctx.tool,
                               ctx.diary, ctx.vdir], env=clean_env(), capture_output=True,
                              text=True, timeout=600)
    synced(ctx)
    uid, href = ctx.uid_of("Vendanges")
    ctx.calendar.put(href.rsplit("/", 1)[1], phone_event(uid, (21, 9, 2026), "Vendanges (serveur)"))
    ctx.diary_remove("Vendanges")
    ctx.diary_add((22, 9, 2026, "Vendanges (agenda)"), (1, 10, 2026, "Nouveau"))
    ctx.expected.append((21, 9, 2026, "Vendanges (serveur)"))
    r = recipe()
    assert r.returncode == 3, r.stdout + r.stderr
    ctx.check()  # sent in the same run, conflict and all
    write_diary(ctx.diary, [])
    ctx.expected = []
    r = recipe()
    assert r.returncode == 1 and "completely emptied" in r.stderr, r.stdout + r.stderr
    r = recipe()
    assert r.returncode == 1 and "completely emptied" in r.stderr, r.stdout + r.stderr
    check_diary(ctx.diary, [])
    ctx.vdirsyncer("sync", "--force-delete")
    ctx.check()
    assert recipe().returncode == 0


KILL_POINTS = ["rename", "unlink", "fsync", "syncfs", "openat", "write"]


def killed_midway_then_converges(ctx):
    """Kills the sync at each file operation in turn, from the same start,
    then checks that the next sync ends with every event once on both sides."""
    synced(ctx)
    for i in range(1, 4):
        ctx.calendar.put("phone-%d.ics" % i, phone_event("phone-%d@x" % i, (i, 10, 2026),
                                                         "Téléphone %d" % i))
    uid, href = ctx.uid_of("Vendanges")
    ctx.calendar.put(href.rsplit("/", 1)[1], phone_event(uid, (20, 9, 2026), "Vendanges !"))
    ctx.calendar.delete(ctx.uid_of("Dentiste")[1])
    ctx.diary_remove(EASTER_TEXT)
    ctx.diary_add(*[(i, 11, 2026, "Agenda %d" % i) for i in range(1, 4)])
    ctx.vdirsyncer("sync")
    ctx.expected = [e for e in ctx.expected if e[3] not in ("Vendanges", "Dentiste")]
    ctx.expected += [(i, 10, 2026, "Téléphone %d" % i) for i in range(1, 4)]
    ctx.expected.append((20, 9, 2026, "Vendanges !"))

    start = os.path.join(ctx.root, "start")
    for folder in ("agenda", "vdir", "status"):
        shutil.copytree(os.path.join(ctx.root, folder), os.path.join(start, folder),
                        symlinks=True)
    kills = 0
    reached = {}
    for call in KILL_POINTS:
        for n in range(1, 200):
            reached[call] = n - 1
            for folder in ("agenda", "vdir", "status"):
                shutil.rmtree(os.path.join(ctx.root, folder))
                shutil.copytree(os.path.join(start, folder), os.path.join(ctx.root, folder),
                                symlinks=True)
            killed = ctx.sync(strace=(call, n))
            if killed.returncode == 0:
                break  # the n-th call never came: the whole sync ran
            assert killed.returncode in (-9, 137), "%s #%d: %d\n%s" % (
                call, n, killed.returncode, killed.stderr)
            kills += 1
            r = ctx.sync()
            assert r.returncode == 0, "after a kill at %s #%d: %s" % (call, n, r.stderr)
            try:
                check_diary(ctx.diary, ctx.expected)
                ctx.check_vdir()
            except AssertionError as e:
                raise AssertionError("after a kill at %s #%d: %s" % (call, n, e))
            again = ctx.snapshot()
            assert ctx.sync().returncode == 0 and ctx.snapshot() == again, (
                "after a kill at %s #%d the next sync still changes things" % (call, n))
    print("arret_brutal: killed at %s" % ", ".join("%d %s" % (n, c) for c, n in reached.items()),
          flush=True)
    assert kills > 20, "only %d kill points reached" % kills
    ctx.vdirsyncer("sync")
    ctx.check()


def room_for_incoming_events(ctx):
    """More server events than the diary's free room: nothing changes anywhere."""
    synced(ctx)
    for i in range(1, 4):
        ctx.calendar.put("p%d.ics" % i, phone_event("p%d" % i, (i, 12, 2026), "Nouveau %d" % i))
    ctx.vdirsyncer("sync")
    # 998 events, not yet synced: they fill the diary without reaching the server.
    full = ctx.expected + [(1 + i % 28, 1 + (i // 28) % 12, 2030 + i // 336, "E%d" % i)
                           for i in range(998 - len(ctx.expected))]
    write_diary(ctx.diary, full)
    before, items = ctx.snapshot(), ctx.calendar.items()
    r = ctx.sync()
    assert r.returncode == 1 and "1 événement" in r.stderr, r.stderr
    assert ctx.snapshot() == before, "a refused sync changed files"
    ctx.vdirsyncer("sync")
    assert ctx.calendar.items() == items, "a refused sync changed the server"


def a_thousand_events(ctx):
    ctx.diary_add(*[(1 + i % 28, 1 + (i // 28) % 12, 2030 + i // 336, "Événement %d" % i)
                    for i in range(1000)])
    ctx.cycle()
    before = ctx.snapshot()
    ctx.cycle()
    assert ctx.snapshot() == before


SCENARIOS = [
    ("premier_sync", first_sync_of_a_full_diary),
    ("sans_changement", no_change_writes_nothing),
    ("nouveau_agenda", new_in_diary),
    ("nouveau_serveur", new_on_server_comes_in_once),
    ("supprime_agenda", deleted_in_diary),
    ("supprime_serveur", deleted_on_server),
    ("change_serveur", changed_on_server_wins_and_keeps_its_details),
    ("conflit_deux_cotes", changed_on_both_sides_keeps_both),
    ("conflit_supprime_agenda", deleted_in_diary_changed_on_server),
    ("supprime_serveur_change_agenda", deleted_on_server_changed_in_diary),
    ("tache", todo_left_alone_and_reported_once),
    ("essai", dry_run_changes_nothing),
    ("arret_brutal", killed_midway_then_converges),
    ("place", room_for_incoming_events),
    ("annule_serveur", cancelled_on_server_deletes_once),
    ("series", series_shown_on_their_next_date),
    ("fuseau_sans_etat", lost_state_in_another_zone),
    ("nuit_blanche", night_keeps_its_day_in_every_zone),
    ("piece_jointe", attachment_left_out_not_its_event),
    ("fichiers_du_telephone", phone_files_where_the_phone_shows_them),
    ("nom_quelconque", any_name_round_trips),
    ("deux_agendas", exact_texts_across_two_diaries),
    ("mille", a_thousand_events),
    ("correction", correction_keeps_the_phones_file),
    ("correction_ambigue", ambiguous_correction_is_said),
    ("course", edit_moved_in_during_a_sync_is_never_lost),
    ("fete_annee", feast_file_moves_with_the_year),
    ("fete_copies", feast_copies_of_several_years),
    ("serie_sans_etat", series_after_a_lost_state),
    ("recette", recipe_sends_what_was_written),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--only", nargs="*", help="scenarios to run (default: all)")
    parser.add_argument("--skip", nargs="*", default=[], help="scenarios left out")
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    options = parser.parse_args()
    for program in ("vdirsyncer", "strace"):
        if not shutil.which(program):
            print("%s missing: run scripts/setup test" % program)
            return 1
    if subprocess.run(["strace", "-o", "/dev/null", "true"], capture_output=True).returncode:
        print("strace cannot trace here (ptrace refused): the kills need it")
        return 1
    chosen = [(n, f) for n, f in SCENARIOS
              if (not options.only or n in options.only) and n not in options.skip]
    root = tempfile.mkdtemp(prefix="qv-sync-")
    server = None
    # A SIGTERM (ctest's timeout, a Ctrl-C sent as TERM) still stops the server below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    failures = []
    try:
        server = Radicale(root)

        def run(entry):
            name, scenario = entry
            started = time.time()
            ctx = None
            try:
                ctx = Context(server, root, name, os.path.abspath(options.tool))
                scenario(ctx)
                return name, None, time.time() - started
            except Exception:
                log = "\n".join(ctx.log[-6:]) if ctx else ""
                return name, traceback.format_exc() + log, time.time() - started

        with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
            for name, failure, took in pool.map(run, chosen):
                print("%-32s %s (%.1f s)" % (name, "ÉCHEC" if failure else "ok", took),
                      flush=True)
                if failure:
                    failures.append((name, failure))
    finally:
        if server:
            server.stop()
        if options.keep or failures:
            print("temporary folder kept: " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)
    for name, failure in failures:
        print("\n==== %s\n%s" % (name, failure))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
