#!/usr/bin/env python3
"""The date the companion imports for a series, checked against python-dateutil's rrule.

For each series and each day taken as today, the import must give dateutil's first occurrence on
or after that day, or its last one when all are past. The times are read in Berlin, the zone of
the series, so that the days are those dateutil gives.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from datetime import date, datetime
from zoneinfo import ZoneInfo

from dateutil.rrule import rrulestr

BERLIN = ZoneInfo("Europe/Berlin")

# (DTSTART as written, its TZID or None, RRULE)
SERIES = [
    ("20200426T140000", "Europe/Berlin", "FREQ=DAILY;UNTIL=20200429T000000"),
    ("20200426T140000", "Europe/Berlin", "FREQ=DAILY;UNTIL=20200429T115959Z"),
    ("20200426T140000", "Europe/Berlin", "FREQ=DAILY;UNTIL=20200429T120000Z"),
    ("20200426T140000", None, "FREQ=DAILY;UNTIL=20200429T130000"),
    ("20270104", None, "FREQ=WEEKLY;COUNT=10"),
    ("20260105T180000", "Europe/Berlin", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;UNTIL=20260630T235959"),
    ("20260104T100000", "Europe/Berlin", "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU;WKST=MO;COUNT=5"),
    ("20260131T090000", "Europe/Berlin", "FREQ=MONTHLY;BYMONTHDAY=31;COUNT=6"),
    ("20260130T100000", "Europe/Berlin", "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20261225T100000"),
    ("20260130T080000", "Europe/Berlin", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=8"),
    ("20260131T230000", "Europe/Berlin", "FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20261130T215959Z"),
    ("20260329T030000", "Europe/Berlin", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=20300331T010000Z"),
    ("20240229", None, "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;COUNT=3"),
    ("20260901", None, "FREQ=DAILY;INTERVAL=3;UNTIL=20261001"),
]

TODAYS = [date(2019, 1, 1), date(2020, 4, 27), date(2026, 3, 15), date(2026, 7, 1),
          date(2026, 12, 15), date(2027, 2, 1), date(2035, 1, 1)]


def expected(start, tzid, rule, today):
    timed = "T" in start
    dtstart = datetime.strptime(start, "%Y%m%dT%H%M%S" if timed else "%Y%m%d")
    # dateutil wants an UNTIL in UTC with a zoned start, in local time with a floating one.
    if tzid and "UNTIL=" in rule and rule.split("UNTIL=")[1].split(";")[0].endswith("Z"):
        dtstart = dtstart.replace(tzinfo=ZoneInfo(tzid))
    rr = rrulestr(rule, dtstart=dtstart)
    from_day = datetime(today.year, today.month, today.day, tzinfo=dtstart.tzinfo)
    found = rr.after(from_day, inc=True)
    if found is None:
        found = rr.before(datetime(2100, 1, 1, tzinfo=dtstart.tzinfo))
    if found.tzinfo:
        found = found.astimezone(BERLIN)
    return found.date()


def imported(tool, folder, start, tzid, rule, today):
    zone = f";TZID={tzid}" if tzid else (";VALUE=DATE" if "T" not in start else "")
    path = os.path.join(folder, "serie.ics")
    with open(path, "w", newline="") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:serie\r\n"
                f"DTSTART{zone}:{start}\r\nRRULE:{rule}\r\nSUMMARY:Série\r\n"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
    r = subprocess.run([tool, "import", path, "--essai", "--dossier", folder,
                        "--date", today.strftime("%d/%m/%Y")],
                       capture_output=True, text=True, env=dict(os.environ, TZ="Europe/Berlin"))
    if r.returncode != 0:
        return f"status {r.returncode}: {r.stderr}"
    m = re.search(r"^ ?(\d+)/ ?(\d+)/(\d{4}) ", r.stdout, re.M)
    return date(int(m.group(3)), int(m.group(2)), int(m.group(1))) if m else r.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tool", required=True)
    tool = ap.parse_args().tool
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([tool, "creer", "--dossier", folder], check=True, capture_output=True)
        for start, tzid, rule in SERIES:
            for today in TODAYS:
                want = expected(start, tzid, rule, today)
                got = imported(tool, folder, start, tzid, rule, today)
                if got != want:
                    failures += 1
                    print(f"FAIL {start} {tzid} {rule} today {today}: dateutil {want}, "
                          f"import {got}")
    print(f"{len(SERIES) * len(TODAYS) - failures} of {len(SERIES) * len(TODAYS)} agree")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
