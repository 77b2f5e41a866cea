"""The titles' LAST GAME pages as the end-to-end tests read them off the program's saved frames.

The menu's text is drawn in a proportional outline font that tesseract misreads in runs of digits,
so the figures are read by template: each glyph of a row (cut where a pixel column is dark) is
matched against the glyphs of text this module knows: the digits 1 to 9 at the ends of the LAST
GAME menu's lines "PREVIOUS GAME 1" to "PREVIOUS GAME 9", and 0 from the year of a stored game's
date, which the backup gives. What each row must show is worked out here from the last-game
entries read with struct (profiles.py), never from the program's code. The card titles' pages
(decapoker.py) are read with two more readers: words by letters learnt from the page's own labels,
and cards by their pictures (the shared LAST GAME card set's faces).
"""
import os
import struct
import subprocess
import time

from . import backup
from .frames import save_frame
from .profiles import _read
from .rig import SEL5, START

ROW, TEXT_HEIGHT = 18, 12      # the menu's text rows: row r's glyphs span pixel rows 18r + 2 to 18r + 13
MENU_FIRST = 12                # the screen row of a page's first line
VALUE_X = 428                  # where the values start (20 cells of 10 pixels after the labels)
NUMBER_END = 560               # the number column ends before the symbols and the DEALER/PLAYER words
WORD_GAP = 10                  # pixels between two words; a narrow 1 stands 5 from its neighbour
MISMATCH = 8                   # bits a glyph may differ from its template (anti-aliasing at other offsets)
NO_AWARD = "-"


def _top(row):
    return ROW * (MENU_FIRST + row) + 2


def glyphs(picture, top, left, right, threshold=128):
    """The glyphs of one text line between x left and right: (x, columns as bit masks of lit pixels)."""
    width, _, pixels = picture
    cols = []
    for x in range(left, right):
        bits = 0
        for dy in range(TEXT_HEIGHT):
            i = ((top + dy) * width + x) * 3
            if pixels[i] + pixels[i + 1] + pixels[i + 2] >= 3 * threshold:
                bits |= 1 << dy
        cols.append(bits)
    out, x = [], 0
    while x < len(cols):
        if cols[x] == 0:
            x += 1
            continue
        start = x
        while x < len(cols) and cols[x] != 0:
            x += 1
        out.append((left + start, tuple(cols[start:x])))
    return out


def words(picture, top, left, right, threshold=128):
    """The line's glyphs grouped into words (threshold 64 reads a grey line as a white one)."""
    out = []
    last_end = None
    for x, cols in glyphs(picture, top, left, right, threshold):
        if last_end is None or x - last_end >= WORD_GAP:
            out.append([])
        out[-1].append(cols)
        last_end = x + len(cols)
    return out


def _distance(a, b):
    best = None
    for shift in (-1, 0, 1):
        d = 0
        for i in range(max(len(a), len(b)) + 1):
            ca = a[i] if 0 <= i < len(a) else 0
            j = i - shift
            cb = b[j] if 0 <= j < len(b) else 0
            d += bin(ca ^ cb).count("1")
        best = d if best is None else min(best, d)
    return best


class DigitReader:
    """Reads figures off a page by the templates it has learnt."""

    def __init__(self, menu):
        """menu: the LAST GAME menu's frame; its lines 1 to 9 end in the digits 1 to 9."""
        self.templates = []
        for k in range(1, 10):
            line = glyphs(menu, _top(k), 228, 700)
            assert len(line) >= 10, "the LAST GAME menu's line %d: %d glyphs" % (k, len(line))
            self.templates.append((line[-1][1], str(k)))

    def char(self, cols):
        scored = sorted((_distance(cols, t), c) for t, c in self.templates)
        return scored[0][1] if scored and scored[0][0] <= MISMATCH else "?"

    def text(self, word):
        return "".join(self.char(c) for c in word)

    def learn_zero(self, picture, row, year):
        """The first word of the row is a date whose year (four digits, the second one 0) is known."""
        line = words(picture, _top(row), VALUE_X, 1280)
        assert line and len(line[0]) >= 4, "no date on row %d" % row
        digits = line[0][:4]
        seen = "".join(self.char(digits[i]) if i != 1 else "0" for i in range(4))
        assert year[1] == "0" and seen == year, "the date's year reads %s, the game's is %s" % (seen, year)
        self.templates.append((digits[1], "0"))

    def first(self, picture, row, right=NUMBER_END):
        """The first word of a row's value, as the digits read ("?" for any other glyph); "" for none."""
        line = words(picture, _top(row), VALUE_X, right)
        return self.text(line[0]) if line else ""


def entries(save, profile):
    """The ten kept games, newest first, as the profile's entry fields."""
    layout = profile.last_game
    raw = backup.region(save, profile.block(backup.TITLE_LAST_GAME))
    out = []
    for g in range(10):
        at = (layout.newest + g) * layout.entry_size
        entry = raw[at:at + layout.entry_size]
        out.append({name: _read(entry, field) for name, field in layout.fields.items()})
    return out


def kept_tries(entry):
    """The kept double-up tries in the order they were played: (number, stake, result, bonus, banked)."""
    tries = []
    for record in entry["tries"]:
        number, stake, result, bonus, banked = _unpack_try(record)
        if number:
            tries.append((number, stake, result, bonus, banked))
    return list(reversed(tries))


def _unpack_try(record):
    """A try record's number (u16), stake, result, line bonus and banked amount (u32 each)."""
    return struct.unpack_from("<HIIII", record, 0)


def expected_main(entry):
    """Row -> the first word each row of the main sub-page shows (Zephyr's layout)."""
    tries = kept_tries(entry)
    newest = _unpack_try(entry["tries"][0])[0]
    rate = backup.RATES[entry["rate_index"]] if entry["rate_index"] < len(backup.RATES) else 0
    if entry["lines"] == 0 or entry["bet"] == 0:
        return {2: "", 3: "", 19: "", 20: ""}
    # The game's own win before any double-up: the stake try 1 took, with what its HALF DOUBLE banked.
    main_win = entry["win"] if newest == 0 else tries[0][1] + tries[0][4]
    rows = {1: str(entry["game_no"]), 2: str(entry["lines"]), 3: str(entry["bet"]),
            19: str(entry["lines"] * entry["bet"]), 20: str(entry["win"]), 21: str(entry["last_win"]),
            22: str(entry["hand_pay"] // rate), 23: str(entry["credit_after"] // rate)}
    if newest == 0 or tries[0][0] == 1:
        rows[10] = str(main_win)
    if newest:
        rows.update({13: str(newest), 15: str(entry["win"])})
        if tries[0][0] == 1:
            rows[14] = str(main_win)
    else:
        rows.update({14: "", 15: ""})
    return rows


def expected_tries(entry, page):
    """Row -> first word of double-up sub-page page (1 or 2)."""
    tries = kept_tries(entry)
    rows = {}
    for b in range(4):
        t = 4 * (page - 1) + b
        if t >= len(tries):
            rows.update({7 * b + 3: "", 7 * b + 4: "", 7 * b + 5: ""})
            continue
        number, stake, result, bonus, banked = tries[t]
        rows.update({7 * b + 1: str(number), 7 * b + 3: str(stake), 7 * b + 4: str(result),
                     7 * b + 5: str(banked)})
    return rows


def check_pages(cab, game, base, profile, keep=None):
    """Walks LAST GAME DATA from the test menu's top page (the cursor on EXIT) and reads every
    sub-page of the ten kept games against the backup. Returns the number of rows checked."""
    walk = PageWalk(cab, game, base, keep)
    reader = walk.reader
    games = entries(cab.save, profile)
    checked = 0
    for g, entry in enumerate(games):
        newest = _unpack_try(entry["tries"][0])[0]
        pages = 1 if newest == 0 else 2 if newest <= 4 else 3
        for p, picture in enumerate(walk.pages(g, pages)):
            if p == 0:
                played = entry["lines"] != 0 and entry["bet"] != 0
                if played and len(reader.templates) == 9:
                    reader.learn_zero(picture, 24, time.strftime("%Y", time.localtime(entry["time"])))
                for row, want in sorted(expected_main(entry).items()):
                    seen = reader.first(picture, row)
                    assert seen == want, "game %d's main sub-page row %d reads %r, the backup gives %r" % (
                        g, row, seen, want)
                    checked += 1
                if played:
                    # Without the bonus feature's awards every reel row shows its dash.
                    awards = [reader.first(picture, 5 + b) for b in range(5)]
                    for b, seen in enumerate(awards):
                        assert seen in ("?", str(entry["awards"][b])), "game %d's reel %d award %r" % (g, b + 1, seen)
                continue
            for row, want in sorted(expected_tries(entry, p).items()):
                seen = reader.first(picture, row)
                assert seen == want, "game %d's try sub-page %d row %d reads %r, the backup gives %r" % (
                    g, p, row, seen, want)
                checked += 1
    return checked


class PageWalk:
    """LAST GAME DATA walked from the test menu's top page (the cursor on EXIT): games visited in
    the order of their lines, each page's frame saved (and kept as PNG in keep)."""

    def __init__(self, cab, game, base, keep=None):
        self.cab, self.game, self.base, self.keep = cab, game, base, keep
        self.frame("top")          # the first press counts once the menu has drawn
        self.press(SEL5)
        self.press(START)          # SOFT METER
        self.press(SEL5, 3)
        self.press(START)          # LAST GAME DATA
        self.reader = DigitReader(self.frame("last_game_menu"))
        self.line = -1             # the cursor's line: EXIT

    def press(self, button, times=1):
        for _ in range(times):
            self.cab.press(button, 6)

    def frame(self, name):
        picture = save_frame(self.game, self.base)
        if self.keep:
            subprocess.run(["convert", self.base + "_0.dds", "-alpha", "off", os.path.join(self.keep, name + ".png")],
                           check=True)
        return picture

    def pages(self, g, count):
        """Opens game g's page and yields the frame of each of its first count sub-pages, then goes
        back to the menu (the cursor on g's line)."""
        assert g > self.line, "the games are visited in the order of their lines"
        self.press(SEL5, g - self.line)
        self.line = g
        self.press(START)
        for p in range(count):
            if p:
                self.press(SEL5)
            yield self.frame("game%d_page%d" % (g, p))
        self.press(START)


# ---- The card titles' pages: words read by the page's own labels, cards by their pictures ----

LABEL_X = 228                  # where the labels start
TITLE_ROW = -2                 # the page's title line, two rows above its first line


def last_glyphs(reader, picture, row, count, left=LABEL_X, right=1280):
    """The digits of a line's last count glyphs ("1/3" reads "1?3")."""
    return reader.text([cols for _, cols in glyphs(picture, _top(row), left, right)][-count:])


class WordReader:
    """Reads words by letters learnt from the labels a page shows: a label's text is known, so each
    glyph of a label word teaches its letter (a word whose glyphs touch, and so count short, teaches
    none). Digits come from the digit reader's templates."""

    def __init__(self, digits):
        self.digits, self.letters = digits, {}

    def learn(self, picture, row, text, left=LABEL_X, right=VALUE_X):
        for word, cols in zip(text.split(), words(picture, _top(row), left, right)):
            if len(cols) == len(word):
                for ch, glyph in zip(word, cols):
                    self.letters.setdefault(ch, glyph)

    def _char(self, cols, want):
        """The glyph as the templates of want's kind read it; want itself when no template can say."""
        if want.isdigit():
            return self.digits.char(cols)
        if want not in self.letters:
            return want
        scored = sorted((_distance(cols, t), c) for c, t in self.letters.items())
        return scored[0][1] if scored[0][0] <= MISMATCH else "?"

    def read(self, picture, row, want, left=VALUE_X, right=1280, grey=False):
        """The row's glyphs between left and right read as the letters of want are spelt (spaces
        left out); a letter no label taught reads as it is wanted. Two letters drawn touching make
        one glyph wider than any letter, taken as the two wanted. A glyph too many reads "#"."""
        line = [cols for _, cols in glyphs(picture, _top(row), left, right, 64 if grey else 128)]
        chars = want.replace(" ", "")
        widest = max((len(t) for t in self.letters.values()), default=0)
        out, k = [], 0
        for cols in line:
            if k >= len(chars):
                out.append("#")
                break
            seen = self._char(cols, chars[k])
            if seen != chars[k] and k + 1 < len(chars) and widest and len(cols) > widest + 2:
                seen, k = chars[k:k + 2], k + 1
            out.append(seen)
            k += 1
        return "".join(out)


# A card's picture from its centre (x offset, width, y offset, height): the part of it, inside its
# outline, that the next card of its row leaves in sight, its name printed there. A picture is drawn
# texel for pixel, alike at every place but for a pixel of rounding; two faces differ in 7 pixels or more.
CARD_WINDOW = (-9, 16, -15, 30)
CARD_MISMATCH = 2


def _pixels_apart(a, b):
    return sum(bin(x ^ y).count("1") for x, y in zip(a, b))


def _card_picture(picture, x, y, shift=(0, 0)):
    """The name window of the card centred at (x, y): its dark pixels by column, and how many of
    its pixels are the card's white."""
    width, _, pixels = picture
    dx, w, dy, h = CARD_WINDOW
    cols, white = [], 0
    for cx in range(x + shift[0] + dx, x + shift[0] + dx + w):
        bits = 0
        for r in range(h):
            i = ((y + shift[1] + dy + r) * width + cx) * 3
            v = pixels[i] + pixels[i + 1] + pixels[i + 2]
            if v < 3 * 128:
                bits |= 1 << r
            elif v > 3 * 200:
                white += 1
        cols.append(bits)
    return tuple(cols), white


class CardFaces:
    """The cards of the LAST GAME pages told apart by their pictures: the first place a face is
    seen teaches its picture, every later place of that face must show it again, and no two faces
    look alike; so every card shows the face the backup names, the same face the same way on every
    page. A place with no card must show none."""

    def __init__(self):
        self.faces = {}

    def check(self, picture, cards, where):
        """cards: (x, y, face) of each card the page must show."""
        _, w, _, h = CARD_WINDOW
        for x, y, face in cards:
            cols, white = _card_picture(picture, x, y)
            inked = sum(bin(c).count("1") for c in cols)
            assert white >= w * h // 2 and inked >= 4, "%s: no card shows at (%d, %d), face %r" % (where, x, y, face)
            # The page's places may fall a pixel apart in their rounding: each place is read where it
            # stands and a pixel to every side.
            shifted = [_card_picture(picture, x, y, (sx, sy))[0] for sx in (-1, 0, 1) for sy in (-1, 0, 1)]
            if face in self.faces:
                d = min(_pixels_apart(c, self.faces[face]) for c in shifted)
                assert d <= CARD_MISMATCH, "%s: the card at (%d, %d) is not face %r (%d pixels off)" % (
                    where, x, y, face, d)
                continue
            for other, seen in self.faces.items():
                assert min(_pixels_apart(c, seen) for c in shifted) > CARD_MISMATCH, \
                    "%s: face %r at (%d, %d) looks like face %r" % (
                    where, face, x, y, other)
            self.faces[face] = cols

    def check_empty(self, picture, places, where):
        for x, y in places:
            _, white = _card_picture(picture, x, y)
            assert white == 0, "%s: a card shows at (%d, %d) where none was stored" % (where, x, y)
