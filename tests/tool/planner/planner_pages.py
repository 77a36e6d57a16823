#!/usr/bin/env python3
"""The planning's pages read back as a person or another program reads them.

For a common year (2027) and a leap year (2028), and for a run of months, the
diary gets events of every kind: anniversaries of 29/2, dated events of 31/4,
the three movable feasts, a day with many events, long texts, accents and the
diary's own characters. Each event's day is computed here with Python's
datetime and dateutil's Easter, not with the program's rules. Then:

- PDF: poppler's pdftotext -bbox-layout must find each event's text inside its
  day's cell (the cell found from the page's own month names and day numbers),
  the year on one page; pdffonts must show every font embedded; pdftoppm's
  rendering must show the list's colours on the critical events, today's cell
  framed, weekends and feasts shaded.
- HTML: headless Chromium loads the file offline; its DOM must hold each event
  in the cell whose data-date is its day, and its print to PDF must be one A4
  landscape page for a year, an A4 portrait page a month.

--keep DIR leaves the files and PNG renderings there, to be looked at."""
import argparse, datetime, html.parser, os, re, shutil, struct, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

from dateutil.easter import easter

FEASTS = {"* Jour de Pâques": 0, "* Jour de l'Ascension": 39, "* Jour de la Pentecôte": 49}
HEART = "Fête ♥ à Noël, Zoë ☺"  # 0x03 and 0x01 of code page 437
LONG = "Un très long texte qui ne tient jamais dans une case !!"  # 56 characters
CROWD = ["Foule n°%d du quatorze" % i for i in range(9)]
MONTHS = ["Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
          "Octobre", "Novembre", "Décembre"]
DAYS = ["Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"]
COLOURS = {"overdue": (0xFF, 0x55, 0x55), "today": (0xAA, 0xAA, 0xAA), "coming": (0xFF, 0x55, 0xFF)}
WEEKEND, FEAST, WHITE = (0xE6, 0xE6, 0xE6), (0xCF, 0xE0, 0xF5), (0xFF, 0xFF, 0xFF)

# (day, month, year, text): the stored fields, as typed.
EVENTS = [
    (29, 2, 2020, "* Anniversaire de Léa"),
    (31, 4, 2027, "Rendez-vous du 31 avril"),
    (31, 4, 2028, "Rendez-vous du 31 avril 2028"),
    (1, 1, 2026, "* Jour de Pâques"),
    (1, 1, 2026, "* Jour de l'Ascension"),
    (1, 1, 2026, "* Jour de la Pentecôte"),
    (24, 12, 1999, "* " + HEART),
    (15, 6, 2027, LONG),
    (5, 6, 2027, "Retard rouge"),
    (10, 6, 2027, "Gris du jour"),
    (20, 6, 2027, "Bientôt magenta"),
    (3, 3, 2026, "Hors de l'année"),
    (2, 3, 2028, "Deux mars"),
] + [(14, 7, 2000, "* " + t) for t in CROWD]
TODAY_2027 = datetime.date(2027, 6, 10)  # with 15 days ahead and 7 overdue


def cp437(text):
    special = {"♥": b"\x03", "☺": b"\x01"}
    return b"".join(special.get(c) or c.encode("cp437") for c in text)


def real6(value):
    exponent = value.bit_length()
    fraction = (value << (40 - exponent)) & ((1 << 39) - 1)
    return bytes([exponent + 128]) + fraction.to_bytes(5, "little")


def write_diary(folder, events, ahead=15, overdue=7):
    empty = struct.pack("<hhhh", 0, 0, 0, 0) + bytes(256) + bytes(9) + real6(10**8)
    with open(os.path.join(folder, "quovarin.don"), "wb") as f:
        for slot, (d, m, y, text) in enumerate(events, 1):
            raw = cp437(text)
            # The day number is the program's to compute: it reads only day, month and year.
            f.write(struct.pack("<hhhh", slot, d, m, y) + bytes([len(raw)]) + raw.ljust(255, b"\0")
                    + b"\x02Lu" + bytes(6) + real6(100000))
        for slot in range(len(events) + 1, 1001):
            f.write(struct.pack("<h", slot) + empty[2:])
    with open(os.path.join(folder, "quovarin.idx"), "wb") as f:
        f.write(struct.pack("<hhhh", len(events), ahead, overdue, 300))


def days_of(event, year):
    """The days of `year` on which the event falls, by the calendar alone."""
    d, m, y, text = event
    if text in FEASTS:
        return [easter(year) + datetime.timedelta(days=FEASTS[text])]
    if text.startswith("*"):
        y = year
    day = datetime.date(y, m, 1) + datetime.timedelta(days=d - 1)  # 31/4 is 1/5
    return [day] if day.year == year else []


def expected(year):
    """{date: [texts in table order]} for one year."""
    found = {}
    for event in EVENTS:
        for day in days_of(event, year):
            found.setdefault(day, []).append(event[3])
    return found


def urgency(day, today):
    if today is None:
        return None
    delta = (day - today).days
    return "overdue" if -7 <= delta < 0 else "today" if delta == 0 else \
        "coming" if 0 < delta <= 15 else None


class Checks:
    def __init__(self):
        self.failures = []

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)


def run(argv, **kw):
    return subprocess.run(argv, check=True, capture_output=True, **kw)


# --- PDF -----------------------------------------------------------------------------------

class Word:
    def __init__(self, e):
        self.x0, self.y0 = float(e.get("xMin")), float(e.get("yMin"))
        self.x1, self.y1 = float(e.get("xMax")), float(e.get("yMax"))
        self.text = e.text or ""

    def inside(self, box, slack=0.6):
        x0, y0, x1, y1 = box
        return (self.x0 >= x0 - slack and self.x1 <= x1 + slack and self.y0 >= y0 - slack
                and self.y1 <= y1 + slack)


def pdf_pages(path):
    """The words of each page, as poppler reads them."""
    out = run(["pdftotext", "-bbox-layout", path, "-"]).stdout.decode()
    out = re.sub(r"<!DOCTYPE[^>]*>", "", out)
    out = out.replace('xmlns="http://www.w3.org/1999/xhtml"', "")
    root = ET.fromstring(out)
    return [[Word(w) for w in page.iter("word")] for page in root.iter("page")]


def cell_lines(words, box, skip):
    """The lines of text inside a cell, top to bottom, without the words in `skip`."""
    rows = {}
    for w in words:
        if w.inside(box) and w not in skip:
            rows.setdefault(round(w.y0), []).append(w)
    return [" ".join(w.text for w in sorted(r, key=lambda w: w.x0)) for _, r in sorted(rows.items())]


def shown_as(text, line):
    """Whether a line shows the text, whole or cut with "…"."""
    if line == text:
        return True
    return line.endswith("…") and len(line) > 2 and text.startswith(line[:-1].rstrip())


class Raster:
    """A page rendered by pdftoppm, read as PPM."""

    def __init__(self, pdf, page, dpi, folder):
        base = os.path.join(folder, "page-%d" % page)
        run(["pdftoppm", "-r", str(dpi), "-f", str(page), "-l", str(page), "-singlefile", pdf, base])
        with open(base + ".ppm", "rb") as f:
            data = f.read()
        magic, w, h, _, pixels = re.match(rb"(P6)\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data, re.S).groups()
        self.w, self.h, self.pixels, self.scale = int(w), int(h), pixels, dpi / 72.0

    def at(self, x, y):
        i = (int(y * self.scale) * self.w + int(x * self.scale)) * 3
        return tuple(self.pixels[i:i + 3])


def near(colour, wanted, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def year_cells(words):
    """{(month, day): (box, number word, letter word)} from the page's own headings and numbers."""
    heads = {}
    for w in words:
        if w.text in MONTHS and w.y0 < 100 and w.text not in heads:
            heads[w.text] = w
    centres = [(heads[m].x0 + heads[m].x1) / 2 for m in MONTHS]
    width = (centres[-1] - centres[0]) / 11
    cells = {}
    for m, centre in enumerate(centres, 1):
        left = centre - width / 2
        numbers = {}
        for w in words:
            if w.text.isdigit() and left - 1 <= w.x0 <= left + 12 and w.y0 > heads[MONTHS[0]].y1:
                numbers.setdefault(int(w.text), w)
        pitch = (numbers[28].y0 - numbers[1].y0) / 27
        for d, w in numbers.items():
            top = numbers[1].y0 + (d - 1) * pitch - 1.2
            letters = [v for v in words if v.text in "LMJVSD" and len(v.text) == 1
                       and left <= v.x0 <= left + 12 and w.y1 <= v.y0 < w.y1 + 4]
            cells[(m, d)] = ((left, top, left + width, top + pitch), w, letters[:1])
    return cells


def check_year_pdf(c, pdf, year, today, folder):
    pages = pdf_pages(pdf)
    c.check(len(pages) == 1, "%d: the year takes %d pages" % (year, len(pages)))
    words = pages[0]
    c.check(any(w.text == str(year) for w in words), "%d: no year in the title" % year)
    cells = year_cells(words)
    raster = Raster(pdf, 1, 150, folder)
    wanted = expected(year)
    for day in (datetime.date(year, 1, 1) + datetime.timedelta(n) for n in range(366)):
        if day.year != year:
            break
        box, number, letter = cells[(day.month, day.day)]
        c.check(letter and letter[0].text == "LMMJVSD"[day.weekday()],
                "%s: weekday letter %s" % (day, letter and letter[0].text))
        lines = cell_lines(words, box, [number] + letter)
        texts = wanted.get(day, [])
        if 0 < len(lines) < len(texts) and lines[-1].startswith("+"):  # counts those left out
            c.check(lines[-1] == "+%d" % (len(texts) - len(lines) + 1),
                    "%s: %r should end with +%d" % (day, lines, len(texts) - len(lines) + 1))
            lines = lines[:-1]
        else:
            c.check(len(lines) == len(texts), "%s: found %r, wanted %r" % (day, lines, texts))
        for text, line in zip(texts, lines):
            c.check(shown_as(text, line), "%s: %r does not show %r" % (day, line, text))
        # The shade at the cell's right end, between the rule and any event band.
        x0, y0, x1, y1 = box
        colour = raster.at(x1 - 2, y1 - 1.5)
        shade = FEAST if any(t in FEASTS for t in texts) else WEEKEND if day.weekday() >= 5 \
            else WHITE
        c.check(near(colour, shade), "%s: shade %s, wanted %s" % (day, colour, shade))
        for text, line in zip(texts, lines):
            u = urgency(day, today)
            if u:
                w = next(w for w in words if w.inside(box) and line.startswith(w.text))
                band = raster.at(x1 - 2, (w.y0 + w.y1) / 2)
                c.check(near(band, COLOURS[u]), "%s: %s band %s" % (day, u, band))
        framed = raster.at(x0 + 0.2, (y0 + y1) / 2)
        if today == day:
            c.check(near(framed, (0, 0, 0), 40), "%s: today's cell not framed: %s" % (day, framed))
    fonts = run(["pdffonts", pdf]).stdout.decode().splitlines()[2:]
    c.check(fonts and all(line.split()[-5] == "yes" for line in fonts),
            "fonts not all embedded:\n" + "\n".join(fonts))


def check_month_pdf(c, pdf, months, folder):
    pages = pdf_pages(pdf)
    c.check(len(pages) == len(months), "%d pages for %d months" % (len(pages), len(months)))
    for (year, month), words in zip(months, pages):
        heads = {w.text: w for w in words if w.text in DAYS}
        centres = [(heads[d].x0 + heads[d].x1) / 2 for d in DAYS]
        width = (centres[-1] - centres[0]) / 6
        first = datetime.date(year, month, 1)
        numbers = {}
        for w in words:
            column = round((w.x0 - (centres[0] - width / 2)) / width - 0.5)
            if w.text.isdigit() and w.y1 - w.y0 > 8 and w.y0 > heads["Lundi"].y1:
                numbers[int(w.text)] = (w, column)
        pitch = numbers[8][0].y0 - numbers[1][0].y0
        wanted = expected(year)
        day = first
        while day.month == month:
            w, column = numbers[day.day]
            c.check(column == day.weekday(), "%s: in column %d" % (day, column))
            left = centres[0] - width / 2 + day.weekday() * width
            box = (left, w.y0 - 3, left + width, w.y0 - 3 + pitch)
            found = "".join("".join(cell_lines(words, box, [w])).split())
            for text in wanted.get(day, []):
                c.check("".join(text.split()) in found, "%s: %r not in %r" % (day, text, found))
            day += datetime.timedelta(1)


# --- HTML ----------------------------------------------------------------------------------

CHROMIUM_FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-sync"]


def chromium(args, folder):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    profile = tempfile.mkdtemp(dir=folder, prefix="profile-")
    flags = CHROMIUM_FLAGS + ["--user-data-dir=" + profile]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium will not start as root without it
    return run([browser] + flags + args, timeout=120).stdout.decode()


class Cells(html.parser.HTMLParser):
    """{data-date: ([event texts], "+N" or None)} from a DOM."""

    def __init__(self):
        super().__init__()
        self.cells, self.date, self.div = {}, None, None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "td":
            self.date = a.get("data-date")
            if self.date:
                self.cells[self.date] = ([], None)
        elif tag == "div" and self.date and "e" in (a.get("class") or "").split():
            self.div = "more" if "more" in a["class"].split() else "event"
            self.text = ""

    def handle_data(self, data):
        if self.div:
            self.text += data

    def handle_endtag(self, tag):
        if tag == "div" and self.div:
            events, more = self.cells[self.date]
            if self.div == "more":
                self.cells[self.date] = (events, self.text)
            else:
                events.append(self.text)
            self.div = None
        elif tag == "td":
            self.date = None


def check_html(c, path, years, pages, landscape, folder):
    source = open(path, encoding="utf-8").read()
    c.check('lang="fr"' in source and '<meta charset="utf-8">' in source, "not French UTF-8")
    c.check(not re.search(r"<script|<link|<img|src=|href=|url\(|@import", source, re.I),
            "the page would fetch or run something")
    dom = chromium(["--dump-dom", "file://" + path], folder)
    parser = Cells()
    parser.feed(dom)
    for year in years:
        wanted = expected(year)
        first, day = datetime.date(year, 1, 1), datetime.date(year, 1, 1)
        while day.year == year:
            key = day.isoformat()
            texts = wanted.get(day, [])
            if key in parser.cells:
                events, more = parser.cells[key]
                if more:
                    c.check(more == "+%d" % (len(texts) - len(events)), "%s: %s" % (key, more))
                    texts = texts[:len(events)]
                c.check(events == texts, "%s: DOM has %r, wanted %r" % (key, events, texts))
            day += datetime.timedelta(1)
        del first
    printed = os.path.join(folder, os.path.basename(path) + ".pdf")
    chromium(["--no-pdf-header-footer", "--print-to-pdf=" + printed, "file://" + path], folder)
    info = run(["pdfinfo", printed]).stdout.decode()
    count = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    w, h = map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups())
    c.check(count == pages, "%s prints on %d pages, wanted %d" % (path, count, pages))
    size = (w, h) if landscape else (h, w)
    c.check(abs(size[0] - 842) < 2 and abs(size[1] - 595) < 2,
            "%s prints on %.0f x %.0f points, not A4 %s" % (path, w, h,
                                                            "landscape" if landscape else "portrait"))
    return printed


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--keep", help="a folder to leave the files and renderings in")
    args = parser.parse_args()
    folder = args.keep or tempfile.mkdtemp(prefix="qv-planner-")
    os.makedirs(folder, exist_ok=True)
    diary = os.path.join(folder, "diary")
    os.makedirs(diary, exist_ok=True)
    write_diary(diary, EVENTS)
    c = Checks()
    try:
        def planning(*extra):
            run([args.tool, "planning", "--dossier", diary] + list(extra))

        y27, y28 = os.path.join(folder, "2027.pdf"), os.path.join(folder, "2028.pdf")
        planning("--annee", "2027", "--date", TODAY_2027.strftime("%d/%m/%Y"), "--sortie", y27)
        planning("--annee", "2028", "--date", "01/01/2026", "--sortie", y28)
        check_year_pdf(c, y27, 2027, TODAY_2027, folder)
        check_year_pdf(c, y28, 2028, None, folder)

        months = [(2028, 2), (2028, 3), (2028, 4), (2028, 5)]
        m28 = os.path.join(folder, "mois-2028.pdf")
        planning("--mois", "02/2028-05/2028", "--date", "01/01/2026", "--sortie", m28)
        check_month_pdf(c, m28, months, folder)
        m27 = os.path.join(folder, "juillet-decembre-2027.pdf")
        planning("--mois", "7/2027-12/2027", "--date", "01/01/2026", "--sortie", m27)
        check_month_pdf(c, m27, [(2027, m) for m in range(7, 13)], folder)

        h27, hm = os.path.join(folder, "2027.html"), os.path.join(folder, "mois-2028.html")
        planning("--annee", "2027", "--date", TODAY_2027.strftime("%d/%m/%Y"), "--sortie", h27)
        planning("--mois", "02/2028-05/2028", "--date", "01/01/2026", "--sortie", hm)
        check_html(c, h27, [2027], 1, True, folder)
        check_html(c, hm, [2028], 4, False, folder)
        if args.keep:
            for pdf in (y27, y28, m28, m27):
                run(["pdftoppm", "-r", "110", "-png", pdf, pdf[:-4]])
    finally:
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    for f in c.failures:
        print("FAILED:", f)
    print("%d failed" % len(c.failures) if c.failures else "all checks passed")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
