#!/usr/bin/env python3
"""The planning's pages read back as a person or another program reads them.

For a common year (2027) and a leap year (2028), and for a run of months, the
diary gets events of every kind: anniversaries of 29/2, dated events of 31/4,
the three movable feasts, a day with many events, long texts, accents and the
diary's own characters. Each event's day is computed here with Python's
datetime and dateutil's Easter, not with the program's rules. Then:

- PDF: poppler's pdftotext -bbox-layout must find each event's text inside its
  day's cell (the cell found from the page's own month names and day numbers),
  at its size, the year on one page, the weekday's two letters on one edge and
  one baseline, the ISO week numbers Python gives; every text a crowded or cut
  cell hides must be in that cell's note (qpdf --json); the French public
  holidays, computed here, named on the month pages and hatched on the year;
  pdffonts must show every font embedded; pdftoppm's rendering must show the
  list's colours on the critical events, today's cell framed, weekends and
  feasts shaded, and in gray (pdftoppm -gray) each mark must keep its own
  shape. Two runs must give the same bytes.
- HTML: headless Chromium loads the file offline; its DOM must hold each event
  in the cell whose data-date is its day, and its print to PDF must be one A4
  landscape page for a year, an A4 portrait page a month.

--keep DIR leaves the files and PNG renderings there, to be looked at."""
import argparse, datetime, html.parser, json, os, random, re, shutil, struct, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

from dateutil.easter import easter

FEASTS = {"* Jour de Pâques": 0, "* Jour de l'Ascension": 39, "* Jour de la Pentecôte": 49}
HEART = "Fête ♥ à Noël, Zoë ☺"  # 0x03 and 0x01 of code page 437
LONG = "Un très long texte qui ne tient jamais dans une case !!"  # 56 characters
CROWD = ["Foule n°%d du quatorze" % i for i in range(9)]
LETTERS = ["Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"]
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


def holidays(year):
    """{date: name} of the French public holidays, by the calendar alone."""
    e = easter(year)
    fixed = {(1, 1): "Jour de l'an", (1, 5): "Fête du Travail", (8, 5): "Victoire 1945",
             (14, 7): "Fête nationale", (15, 8): "Assomption", (1, 11): "Toussaint",
             (11, 11): "Armistice", (25, 12): "Noël"}
    days = {datetime.date(year, m, d): name for (d, m), name in fixed.items()}
    for shift, name in ((1, "Lundi de Pâques"), (39, "Ascension"), (50, "Lundi de Pentecôte")):
        day = e + datetime.timedelta(days=shift)
        days[day] = days[day] + ", " + name if day in days else name
    return days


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
    """A page rendered by pdftoppm, read as PPM, or as PGM with `gray`."""

    def __init__(self, pdf, page, dpi, folder, gray=False):
        base = os.path.join(folder, "page-%d%s" % (page, "-gray" if gray else ""))
        run(["pdftoppm", "-r", str(dpi), "-f", str(page), "-l", str(page), "-singlefile"]
            + (["-gray"] if gray else []) + [pdf, base])
        with open(base + (".pgm" if gray else ".ppm"), "rb") as f:
            data = f.read()
        magic, w, h, _, pixels = re.match(rb"(P[56])\s+(\d+)\s+(\d+)\s+(\d+)\s(.*)", data,
                                          re.S).groups()
        self.w, self.h, self.pixels, self.scale = int(w), int(h), pixels, dpi / 72.0
        self.depth = 1 if gray else 3

    def at(self, x, y):
        i = (int(y * self.scale) * self.w + int(x * self.scale)) * self.depth
        return tuple(self.pixels[i:i + self.depth])

    def level(self, x, y):
        return self.at(x, y)[0]

    def darkest(self, x0, y0, x1, y1):
        """The darkest level over a box, sampled at every pixel."""
        s = self.scale
        return min(self.pixels[(y * self.w + x) * self.depth]
                   for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1))
                   for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)))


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
            top = numbers[1].y0 + (d - 1) * pitch - 0.5
            letters = [v for v in words if v.text in LETTERS
                       and left <= v.x0 <= left + 12 and w.y1 - 1 <= v.y0 < w.y1 + 4]
            cells[(m, d)] = ((left, top, left + width, top + pitch), w, letters[:1])
    return cells


STRIP = 12  # the day's number and letters, left in a year cell
HEIGHT = 1.163  # a word's box in poppler, in font sizes: DejaVu's ascent and descent


def pdf_notes(pdf):
    """[(page from 0, (x0, y0, x1, y1) from the page's top left, text)] of the text annotations."""
    data = json.loads(run(["qpdf", "--json", pdf]).stdout)
    objects = data["qpdf"][1]
    notes = []
    for n, page in enumerate(data["pages"]):
        value = objects["obj:" + page["object"]]["value"]
        height = value["/MediaBox"][3]
        for ref in value.get("/Annots", []):
            a = objects["obj:" + ref]["value"]
            if a.get("/Subtype") == "/Text":
                x0, y0, x1, y1 = a["/Rect"]
                notes.append((n, (x0, height - y1, x1, height - y0), a["/Contents"][2:]))
    return notes


def noted(notes, page, box, texts):
    """Whether a note over the box holds every text."""
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return any(n == page and r[0] <= cx <= r[2] and r[1] <= cy <= r[3]
               and all(t in text.split("\n") for t in texts) for n, r, text in notes)


def band_sign(gray, x, w):
    """The sign at the left of an event's band (from x, the word w's line), read in gray."""
    top, mid = w.y0, (w.y0 + w.y1) / 2
    if gray.darkest(x + 6, top + 0.3, x + 20, top + 0.55) < 80:
        return "frame"
    if gray.darkest(x + 0.3, top + 0.5, x + 1.0, top + 0.9) < 80:
        return "bar"
    if gray.darkest(x + 0.3, mid - 0.3, x + 0.9, mid + 0.3) < 80:
        return "pointer"
    return None


SIGNS = {"overdue": "bar", "today": "frame", "coming": "pointer"}


def check_year_ground(c, day, box, texts, raster, gray):
    """A day's shade, and in gray its holiday hatch and feast bar."""
    x0, y0, x1, y1 = box
    # The shade below the events, between the strip and the week number.
    colour = raster.at((x0 + STRIP + x1) / 2, y1 - 0.6)
    shade = FEAST if any(t in FEASTS for t in texts) else WEEKEND if day.weekday() >= 5 \
        else WHITE
    c.check(near(colour, shade), "%s: shade %s, wanted %s" % (day, colour, shade))
    hatched = gray.darkest(x0 + 1.2, y1 - 1.2, x0 + STRIP - 0.5, y1 - 0.4) < 170
    c.check(hatched == (day in holidays(day.year)), "%s: hatched %s" % (day, hatched))
    barred = gray.darkest(x1 - 3, y0 + 0.6, x1 - 1, y0 + 1.3) < 130
    c.check(barred == any(t in FEASTS for t in texts), "%s: feast bar %s" % (day, barred))


def check_year_marks(c, day, box, texts, lines, words, raster, gray, today, window):
    """The cell's shade and the bands of its events, in colour and in gray."""
    x0, y0, x1, y1 = box
    # Today's thick frame runs over its cell's edges and those above and below.
    if not today or abs((day - today).days) > 1:
        check_year_ground(c, day, box, texts, raster, gray)
    u = urgency(day, today) if window else None
    for line in lines if u else []:
        w = next(w for w in words if w.inside(box) and line.startswith(w.text))
        band = raster.at(x1 - 2, (w.y0 + w.y1) / 2)
        c.check(near(band, COLOURS[u]), "%s: %s band %s" % (day, u, band))
        sign = band_sign(gray, x0 + STRIP, w)
        c.check(sign == SIGNS[u], "%s: %s event shows %s in gray" % (day, u, sign))
    framed = raster.at(x0 + 0.2, (y0 + y1) / 2)
    if today == day:
        c.check(near(framed, (0, 0, 0), 40), "%s: today's cell not framed: %s" % (day, framed))


def check_year_pdf(c, pdf, year, today, folder, window=True):
    pages = pdf_pages(pdf)
    c.check(len(pages) == 1, "%d: the year takes %d pages" % (year, len(pages)))
    words = pages[0]
    c.check(any(w.text == str(year) for w in words), "%d: no year in the title" % year)
    cells = year_cells(words)
    raster, gray = Raster(pdf, 1, 150, folder), Raster(pdf, 1, 300, folder, gray=True)
    notes = pdf_notes(pdf)
    wanted = expected(year)
    edges = {}
    for day in (datetime.date(year, 1, 1) + datetime.timedelta(n) for n in range(366)):
        if day.year != year:
            break
        box, number, letter = cells[(day.month, day.day)]
        c.check(letter and letter[0].text == LETTERS[day.weekday()],
                "%s: weekday letters %s" % (day, letter and letter[0].text))
        if letter:
            edges.setdefault(day.month, set()).add(
                (round(letter[0].x0 - box[0], 1), round(letter[0].y1 - box[1], 1)))
        c.check(number.y1 - number.y0 >= 7 * HEIGHT - 0.05, "%s: day number too small" % day)
        weeks = [w for w in words if w.inside(box) and re.fullmatch(r"S\d+", w.text)]
        week = ["S%d" % day.isocalendar()[1]] if day.weekday() == 0 else []
        c.check([w.text for w in weeks] == week, "%s: week %r, wanted %r" % (day, weeks, week))
        lines = cell_lines(words, box, [number] + letter + weeks)
        texts = wanted.get(day, [])
        shown = lines
        if 0 < len(lines) < len(texts) and lines[-1].startswith("+"):  # counts those left out
            c.check(lines[-1] == "+%d" % (len(texts) - len(lines) + 1),
                    "%s: %r should end with +%d" % (day, lines, len(texts) - len(lines) + 1))
            shown = lines[:-1]
        else:
            c.check(len(lines) == len(texts), "%s: found %r, wanted %r" % (day, lines, texts))
        for text, line in zip(texts, shown):
            c.check(shown_as(text, line), "%s: %r does not show %r" % (day, line, text))
        if len(shown) < len(texts) or any(line.endswith("…") for line in shown):
            c.check(noted(notes, 0, box, texts), "%s: no note holds %r" % (day, texts))
        for w in words:
            if w.inside(box) and w not in [number] + letter + weeks:
                c.check(w.y1 - w.y0 >= 6.5 * HEIGHT - 0.05, "%s: %r too small" % (day, w.text))
        check_year_marks(c, day, box, texts, shown, words, raster, gray, today, window)
    for month, found in edges.items():
        c.check(len(found) == 1, "month %d: letters on several edges or baselines %r" % (month, found))
    fonts = run(["pdffonts", pdf]).stdout.decode().splitlines()[2:]
    c.check(fonts and all(line.split()[-5] == "yes" for line in fonts),
            "fonts not all embedded:\n" + "\n".join(fonts))


def month_rows(year, month):
    """The ISO week numbers of a month's rows, from Monday."""
    first = datetime.date(year, month, 1)
    monday = first - datetime.timedelta(first.weekday())
    rows = []
    while monday.year * 12 + monday.month <= year * 12 + month:
        rows.append("S%d" % monday.isocalendar()[1])
        monday += datetime.timedelta(7)
    return rows


def check_month_pdf(c, pdf, months, folder, wanted_of=expected, printed_texts=None):
    """The month pages of the PDF, or with `printed_texts` ({date: texts}) a browser's print
    of the HTML, which has no small months and no notes."""
    pages = pdf_pages(pdf)
    notes = pdf_notes(pdf) if printed_texts is None else []
    c.check(len(pages) == len(months), "%d pages for %d months" % (len(pages), len(months)))
    for page, ((year, month), words) in enumerate(zip(months, pages)):
        heads = {}
        for w in sorted((w for w in words if w.text in DAYS), key=lambda w: w.y0):
            heads.setdefault(w.text, w)  # "Lundi de Pâques" is lower down
        centres = [(heads[d].x0 + heads[d].x1) / 2 for d in DAYS]
        width = (centres[-1] - centres[0]) / 6
        first = datetime.date(year, month, 1)
        title = [w for w in words if w.text == MONTHS[month - 1] and w.y0 < heads["Lundi"].y0]
        c.check(title and title[0].y1 - title[0].y0 >= 24 * HEIGHT, "%s: title too small" % first)
        weeks = sorted((w for w in words if re.fullmatch(r"S\d+", w.text)), key=lambda w: w.y0)
        c.check([w.text for w in weeks] == month_rows(year, month),
                "%s: weeks %r" % (first, [w.text for w in weeks]))
        length = (first.replace(day=28) + datetime.timedelta(4)).replace(day=1) - first
        empty = len(month_rows(year, month)) * 7 - length.days
        for shift in (-1, 1) if printed_texts is None and empty >= 2 else ():
            other = (month - 1 + shift) % 12
            c.check(sum(w.text == MONTHS[other] for w in words) >= 1,
                    "%s: no small %s" % (first, MONTHS[other]))
        numbers = {}
        for w in words:
            column = round((w.x0 - (centres[0] - width / 2)) / width - 0.5)
            if w.text.isdigit() and w.y1 - w.y0 > 12 and w.y0 > heads["Lundi"].y1:
                numbers[int(w.text)] = (w, column)
        pitch = numbers[8][0].y0 - numbers[1][0].y0
        wanted = wanted_of(year) if printed_texts is None else printed_texts
        day = first
        while day.month == month:
            w, column = numbers[day.day]
            c.check(column == day.weekday(), "%s: in column %d" % (day, column))
            c.check(w.y1 - w.y0 >= 12 * HEIGHT - 0.05, "%s: day number too small" % day)
            left = centres[0] - width / 2 + day.weekday() * width
            box = (left, w.y0 - 3, left + width, w.y0 - 3 + pitch)
            inside = [v for v in words if v.inside(box) and v is not w]
            lines = cell_lines(words, box, [w])
            found = " ".join(lines)
            holiday = holidays(year).get(day)
            c.check(holiday is None or found.startswith(holiday),
                    "%s: holiday %r not named in %r" % (day, holiday, found))
            tokens = {v.text for v in inside}
            texts = wanted.get(day, [])
            more = [v.text for v in inside if re.fullmatch(r"\+\d+", v.text)]
            if more and printed_texts is None:
                c.check(noted(notes, page, box, texts), "%s: no note holds %r" % (day, texts))
            for v in inside:
                c.check(v.y1 - v.y0 >= 6 * HEIGHT - 0.05, "%s: %r under 6 pt" % (day, v.text))
            if more and printed_texts is None:
                texts = texts[:len(texts) - int(more[0][1:])]
            for text in texts:
                # Every word apart: a word space squeezed away joins two words.
                missing = [t for t in text.split() if t not in tokens]
                c.check(not missing, "%s: %r lacks %r in %r" % (day, text, missing, found))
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
    """{data-date: ([(event text, printed)], "+N" or None)} from a DOM, without the words
    written for screen readers alone."""

    def __init__(self):
        super().__init__()
        self.cells, self.date, self.div, self.sr = {}, None, None, 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        if tag == "td":
            self.date = a.get("data-date")
            if self.date:
                self.cells[self.date] = ([], None)
        elif tag == "div" and self.date and ("e" in classes or "more" in classes):
            self.div = "more" if "more" in classes else "x" if "x" in classes else "event"
            self.text = ""
        elif tag == "span" and self.div and "sr" in classes:
            self.sr += 1

    def handle_data(self, data):
        if self.div and not self.sr:
            self.text += data

    def handle_endtag(self, tag):
        if tag == "span" and self.sr:
            self.sr -= 1
        elif tag == "div" and self.div:
            events, more = self.cells[self.date]
            if self.div == "more":
                self.cells[self.date] = (events, self.text)
            else:
                events.append((self.text, self.div == "event"))
            self.div = None
        elif tag == "td":
            self.date = None


def check_html_source(c, source, today, months):
    """What a screen reader and an uncoloured print need, in the page's markup."""
    c.check('lang="fr"' in source and '<meta charset="utf-8">' in source, "not French UTF-8")
    c.check(not re.search(r"<script|<link|<img|src=|href=|url\(|@import", source, re.I),
            "the page would fetch or run something")
    c.check("<caption>" in source and '<th scope="col">' in source, "no caption or column headers")
    if months:
        c.check('<th scope="row" class="w">S' in source, "weeks are no row headers")
    else:
        c.check('<abbr title="mardi">Ma</abbr>' in source, "weekday letters not named in full")
    current = re.findall(r'<td data-date="([\d-]+)"[^>]*aria-current="date"', source)
    c.check(current == ([today.isoformat()] if today else []), "aria-current on %r" % current)
    if today:
        c.check('<span class="sr">en retard : </span>' in source, "states not written out")


def check_html(c, path, years, pages, landscape, folder, today=None, wanted_of=expected):
    source = open(path, encoding="utf-8").read()
    check_html_source(c, source, today, not landscape)
    dom = chromium(["--dump-dom", "file://" + path], folder)
    parser = Cells()
    parser.feed(dom)
    printed_texts = {}
    for year in years:
        wanted = wanted_of(year)
        day = datetime.date(year, 1, 1)
        while day.year == year:
            key = day.isoformat()
            texts = wanted.get(day, [])
            if key in parser.cells:
                events, more = parser.cells[key]
                c.check([t for t, _ in events] == texts, "%s: DOM has %r, wanted %r" % (key, events, texts))
                printed = [t for t, shown in events if shown]
                left = len(events) - len(printed)
                c.check(more == ("+%d" % left if left else None), "%s: %s for %d" % (key, more, left))
                c.check(printed == [t for t, _ in events][:len(printed)], "%s: a hole" % key)
                printed_texts[day] = printed
            day += datetime.timedelta(1)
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
    return printed, printed_texts


def check_year_print(c, printed, year, texts_of):
    """Chromium's print of the year: each printed event on its day's line, whole or cut with
    "…", and "+N" for the others."""
    words = pdf_pages(printed)[0]
    cells = year_cells(words)
    for (month, d), (box, number, letter) in cells.items():
        day = datetime.date(year, month, d)
        weeks = [w for w in words if w.inside(box) and re.fullmatch(r"S\d+", w.text)]
        lines = cell_lines(words, box, [number] + letter + weeks)
        texts = texts_of.get(day, [])
        if lines and lines[-1].startswith("+"):
            lines = lines[:-1]
        c.check(len(lines) == len(texts) and all(map(shown_as, texts, lines)),
                "%s: printed %r, wanted %r" % (day, lines, texts))


FULL_TEXTS = ["Réunion n°%d avec l'équipe", "Anniversaire de Zoé (%d ans)", "Dentiste à 14 h n°%d",
              "Vidange et contrôle technique de la voiture, garage n°%d",
              "Dîner chez les Durand n°%d", "Un très long texte qui ne tient jamais dans une %d"]


def full_diary():
    """1000 events of 2027, some days crowded, texts short and long, up to 56 characters."""
    rng = random.Random(7)
    days = [datetime.date(2027, 1, 1) + datetime.timedelta(rng.randint(0, 364)) for _ in range(1000)]
    return [(d.day, d.month, d.year, (FULL_TEXTS[n % len(FULL_TEXTS)] % n)[:56])
            for n, d in enumerate(sorted(days))]


def full_expected(events):
    def wanted(year):
        found = {}
        for d, m, y, text in events:
            if y == year:
                found.setdefault(datetime.date(y, m, d), []).append(text)
        return found
    return wanted


def check_full_diary(c, tool, folder):
    """A full diary: the PDF's month pages and the browser's print of the HTML lose nothing."""
    diary = os.path.join(folder, "full")
    os.makedirs(diary, exist_ok=True)
    events = full_diary()
    write_diary(diary, events)
    wanted_of = full_expected(events)
    months = [(2027, m) for m in range(1, 13)]
    outputs = {}
    for name, extra in (("pdf", ["--mois", "01/2027-12/2027"]), ("html", ["--mois", "01/2027-12/2027"]),
                        ("an.html", ["--annee", "2027"])):
        outputs[name] = os.path.join(folder, "full-" + name.replace(".", "-") + "." + name.split(".")[-1])
        run([tool, "planning", "--dossier", diary, "--date", "10/06/2027", "--sortie",
             outputs[name]] + extra)
    check_month_pdf(c, outputs["pdf"], months, folder, wanted_of)
    printed, texts = check_html(c, outputs["html"], [2027], 12, False, folder, TODAY_2027, wanted_of)
    check_month_pdf(c, printed, months, folder, wanted_of, texts)
    printed, texts = check_html(c, outputs["an.html"], [2027], 1, True, folder, TODAY_2027, wanted_of)
    check_year_print(c, printed, 2027, texts)


def check_same_bytes(c, planning, folder):
    """The same diary and options give the same bytes, dated by --date or SOURCE_DATE_EPOCH."""
    runs = [os.path.join(folder, "same-%d.pdf" % n) for n in range(2)]
    for path in runs:
        planning("--annee", "2027", "--date", "10/06/2027", "--sortie", path)
    c.check(open(runs[0], "rb").read() == open(runs[1], "rb").read(), "two runs differ")
    info = run(["pdfinfo", runs[0]]).stdout.decode()
    c.check("Jun 10 00:00:00 2027" in info, "not dated by --date:\n" + info)
    c.check(re.search(r"Tagged:\s+yes", info), "not tagged:\n" + info)
    structure = run(["pdfinfo", "-struct-text", runs[0]]).stdout.decode()
    c.check(re.search(r'H1 \(block\)\n\s+"Planning 2027"', structure)
            and re.search(r'P \(block\)\n\s+"5SaRetard rouge"', structure),
            "the structure lacks the title or a day:\n" + structure[:300])
    os.environ["SOURCE_DATE_EPOCH"] = "1700000000"
    try:
        planning("--annee", "2027", "--date", "10/06/2027", "--sortie", runs[1])
    finally:
        del os.environ["SOURCE_DATE_EPOCH"]
    info = run(["pdfinfo", "-isodates", runs[1]]).stdout.decode()
    c.check("2023-11-14T22:13:20" in info, "SOURCE_DATE_EPOCH not followed:\n" + info)
    raw = open(runs[0], "rb").read()
    c.check(b"/Lang (fr)" in raw, "no /Lang (fr)")
    layout = run(["pdftotext", "-layout", runs[0], "-"]).stdout.decode().splitlines()
    key = [n for n, line in enumerate(layout) if "week-end" in line]
    heads = [n for n, line in enumerate(layout) if "Janvier" in line and "Décembre" in line]
    c.check(key and heads and key[0] != heads[0] and "Janvier" not in layout[key[0]],
            "the key reads mixed with the months' names")


def check_neutral(c, planning, tool, diary, folder):
    """--neutre, or NO_COLOR, prints without the critical window, the rest as ever."""
    neutral, no_color = os.path.join(folder, "neutre.pdf"), os.path.join(folder, "no-color.pdf")
    planning("--annee", "2027", "--date", "10/06/2027", "--neutre", "--sortie", neutral)
    subprocess.run([tool, "planning", "--dossier", diary, "--annee", "2027", "--date",
                    "10/06/2027", "--sortie", no_color], check=True,
                   env=dict(os.environ, NO_COLOR="1"))
    c.check(open(neutral, "rb").read() == open(no_color, "rb").read(),
            "NO_COLOR and --neutre differ")
    check_year_pdf(c, neutral, 2027, TODAY_2027, folder, window=False)
    text = run(["pdftotext", neutral, "-"]).stdout.decode()
    c.check("en retard" not in text and "à venir" not in text, "a neutral key names the states")
    bare = os.path.join(folder, "sans-feries.pdf")
    planning("--annee", "2027", "--date", "10/06/2027", "--sans-feries", "--sortie", bare)
    c.check("jour férié" not in run(["pdftotext", bare, "-"]).stdout.decode(),
            "--sans-feries still keys holidays")
    alsace = os.path.join(folder, "alsace.pdf")
    planning("--mois", "03/2027-12/2027", "--date", "10/06/2027", "--feries", "alsace-moselle",
             "--sortie", alsace)
    text = run(["pdftotext", alsace, "-"]).stdout.decode()
    c.check("Vendredi saint" in text and "Saint-Étienne" in text, "no Alsace-Moselle holidays")


def check_a3(c, planning, folder):
    """A3 is the A4 page scaled: its sizes grow by the square root of two."""
    a3 = os.path.join(folder, "a3.pdf")
    planning("--annee", "2027", "--date", "10/06/2027", "--papier", "A3", "--sortie", a3)
    info = run(["pdfinfo", a3]).stdout.decode()
    w, h = map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+)", info).groups())
    c.check(abs(w - 1190.55) < 1 and abs(h - 841.89) < 1, "A3 is %.0f x %.0f" % (w, h))
    words = pdf_pages(a3)[0]
    long_words = [v for v in words if v.text == "Retard"]
    c.check(long_words and long_words[0].y1 - long_words[0].y0 >= 6.5 * 1.414 * HEIGHT - 0.1,
            "A3 texts not scaled")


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
        check_same_bytes(c, planning, folder)
        check_neutral(c, planning, args.tool, diary, folder)
        check_a3(c, planning, folder)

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
        check_html(c, h27, [2027], 1, True, folder, TODAY_2027)
        check_html(c, hm, [2028], 4, False, folder)
        check_full_diary(c, args.tool, folder)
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
