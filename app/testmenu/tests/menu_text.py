"""The test menu's text rows as the end-to-end tests read them off a saved frame.

Words read well with tesseract; runs of digits of this proportional font do not (444 comes back as 424,
41 as 4). So values are read here by their glyphs: a glyph is a run of lit pixel columns on its text
row, and the menu's renderer draws every character at a whole pixel, so one character is always the same
picture. The pictures are learnt from rows whose text is already known (a page read and checked another
way), and a character never learnt reads as "?", which no expected text holds.
"""
import os
import subprocess

FIRST_ROW, LAST_ROW, ROW = 10, 47, 18  # the menu's text rows: row r spans pixel rows 18r to 18r + 17
# A column with a brighter pixel is part of a glyph: the faint edges of neighbours that touch stay out.
INK = 100


def _columns(picture, row, left, right):
    """Each pixel column of one text row between x left and right, top to bottom, as bytes: every
    pixel's brightest channel. Whole lines are taken at a time: a page holds some 40 rows to read."""
    width, _, pixels = picture
    lines = []
    for y in range(row * ROW, row * ROW + ROW):
        line = pixels[(y * width + left) * 3:(y * width + right) * 3]
        lines.append(bytes(map(max, line[0::3], line[1::3], line[2::3])))
    return [bytes(c) for c in zip(*lines)]


def lit_columns(picture, row, left, right):
    """Whether each column of one text row between x left and right holds ink."""
    return [max(c) > INK for c in _columns(picture, row, left, right)]


def value_start(picture, row, x):
    """Where a row's value starts: at x, or past the glyph that crosses x (a long label runs on)."""
    lit = lit_columns(picture, row, x, picture[0])
    while lit and lit[0]:
        lit.pop(0)
        x += 1
    return x


def masked(picture, cuts):
    """The picture with each text row blacked out from its cut on (row -> x), for a reading of what
    stands left of the cuts."""
    width, height, pixels = picture
    out = bytearray(pixels)
    for row, x in cuts.items():
        for y in range(row * ROW, row * ROW + ROW):
            out[(y * width + x) * 3:(y * width + width) * 3] = bytes((width - x) * 3)
    return width, height, bytes(out)


def write_ppm(picture, path):
    """Writes (width, height, RGB bytes) as a binary PPM, which tesseract and ImageMagick read as is."""
    width, height, pixels = picture
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height))
        f.write(pixels)
    return path


def glyphs(picture, row, left, right):
    """The glyphs of one text row between x left and right, left to right, each as bytes: its columns'
    brightness (the brightest channel), column by column."""
    found, run = [], []
    for c in _columns(picture, row, left, right):
        if max(c) > INK:
            run.append(c)
        elif run:
            found.append(b"".join(run))
            run = []
    if run:
        found.append(b"".join(run))
    return found


class GlyphReader:
    """Characters by their pictures, learnt from rows of known text."""

    def __init__(self):
        self.known = {}

    def learn(self, picture, row, left, right, text):
        """Learns the glyphs of one row whose text (blanks aside) is known; False when the row's glyphs
        and the text's characters do not pair up one to one (touching glyphs, a mark beside the text),
        and nothing is learnt."""
        chars = text.replace(" ", "")
        found = glyphs(picture, row, left, right)
        if len(found) != len(chars) or any(self.known.get(g, c) != c for g, c in zip(found, chars)):
            return False
        self.known.update(zip(found, chars))
        return True

    def split(self, run):
        """A run of glyphs that touch, as the characters whose pictures make it up, or None."""
        if not run:
            return ""
        if run in self.known:
            return self.known[run]
        for g, c in self.known.items():
            if run.startswith(g):
                rest = self.split(run[len(g):])
                if rest is not None:
                    return c + rest
        return None

    def read(self, picture, row, left, right):
        """The row's characters, blanks left out."""
        return "".join(self.split(g) or "?" for g in glyphs(picture, row, left, right))

    def rows(self, picture, left, right):
        return [self.read(picture, r, left, right) for r in range(FIRST_ROW, LAST_ROW)]


def _black(picture, row, left, right):
    """Whether one text row is black, every pixel 0, between x left and right."""
    width, _, pixels = picture
    return not any(any(pixels[(y * width + left) * 3:(y * width + right) * 3]) for y in range(row * ROW, row * ROW + ROW))


def tesseract_rows(png, left, right, allowed=None, picture=None):
    """What tesseract reads on each text row between x left and right: each row cut out on its own,
    white on black made black on white and enlarged, read as one line (one tesseract run for all).
    picture: the file's picture, when the caller has it; its rows that are black there read as ""
    without tesseract (a page leaves half its rows empty, and each costs tesseract a line's time)."""
    tiles = "%s_%d" % (png, left)
    top, height = FIRST_ROW * ROW, (LAST_ROW - FIRST_ROW) * ROW
    subprocess.run(["convert", png, "-crop", "%dx%d+%d+%d" % (right - left, height, left, top), "+repage",
                    "-negate", "-resize", "250%", "-crop", "x45", "+repage", "-bordercolor", "white", "-border", "12",
                    tiles + "_%02d.png"], check=True)
    read = [i for i in range(LAST_ROW - FIRST_ROW)
            if picture is None or not _black(picture, FIRST_ROW + i, left, right)]
    rows = [""] * (LAST_ROW - FIRST_ROW)
    if not read:
        return rows
    listing = tiles + ".txt"
    with open(listing, "w") as f:
        f.write("".join("%s_%02d.png\n" % (tiles, i) for i in read))
    argv = ["tesseract", listing, "-", "--psm", "7"]
    if allowed:
        argv += ["-c", "tessedit_char_whitelist=" + allowed]
    # One thread: tesseract's threads cost more than they give on these small pictures.
    out = subprocess.run(argv, capture_output=True, text=True, check=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.split("\f")
    for i, text in zip(read, out):
        rows[i] = " ".join(text.split())
    return rows
