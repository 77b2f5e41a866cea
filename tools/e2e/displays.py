"""The bottom frame's money displays read off a saved frame: each display's digit places from the soft panel's
set (Lower_part's locators and the number scenes' casts), its digits read by their shapes, and the figure the
backup gives it."""
import os
import re

PANEL_SET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "framework", "screen",
                         "data", "Soft_ConPane.mset")
# Lower_part's locator of each display and its number scene (a digit run's right edge stands on the locator).
DISPLAYS = (("MEDALS", 20, "Num_R_02"), ("CREDITS", 19, "Num_R_01"), ("BET", 21, "Num_C_01"),
            ("WIN", 22, "Num_win_01"))


def _scene(text, name):
    start = text.index("scene %s\n" % name)
    end = text.find("\nscene ", start + 1)
    return text[start:end if end > 0 else len(text)]


def places():
    """Each display's digit places on the main screen, highest place first: (left, top, right, bottom)."""
    with open(PANEL_SET) as f:
        text = f.read()
    lower = {int(m.group(1)): (int(m.group(2)), int(m.group(3)))
             for m in re.finditer(r"^  cast (\d+) at (-?\d+) (-?\d+)", _scene(text, "Lower_part"), re.M)}
    x0, y0 = lower[0]
    out = {}
    for name, cast, scene in DISPLAYS:
        block = _scene(text, scene)
        width, height = (int(v) for v in re.search(r"^  face 0 image active size (\d+) (\d+)", block, re.M).groups())
        x, y = x0 + lower[cast][0], y0 + lower[cast][1]
        cells = [(x + dx - px, y, x + dx - px + width, y + height)
                 for dx, px in ((int(m.group(1)), int(m.group(2)))
                                for m in re.finditer(r"^  cast \d+ at (-?\d+) -?\d+ .*pivot (-?\d+)", block, re.M))]
        out[name] = sorted(cells)
    return out


def boxes():
    """Each display's box (left, top, right, bottom) on the main screen, by name."""
    return {name: (cells[0][0], cells[0][1], cells[-1][2], cells[-1][3]) for name, cells in places().items()}


# A place's picture is a box of one colour, its outline and its digit in the ink; the digit is read inside the
# outline (the digit keeps four pixels off it), as the pixels that are not the box's colour.
INSET = 4  # clear of the outline, whichever pixel the box stands a pixel off


def _collapsed(lines):
    return [line for i, line in enumerate(lines) if i == 0 or line != lines[i - 1]]


def place_shapes(picture, cells, inset=INSET):
    """The digit shapes of a display's places in a saved frame (width, height, RGB), highest place first; a
    place of one colour only (a blank place) is left out. A shape is the ink cut to its bounds with every run
    of equal rows and of equal columns taken once: the font's figure whatever the scale it is drawn at, and
    whichever texel column or row the screen doubles or drops, so long as no stroke is lost."""
    width, _, pixels = picture
    shapes = []
    for left, top, right, bottom in cells:
        rows = [[pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] for x in range(left + inset, right - inset)]
                for y in range(top + inset, bottom - inset)]
        colours = {}
        for row in rows:
            for c in row:
                colours[c] = colours.get(c, 0) + 1
        fill = max(colours, key=colours.get)
        ink = ["".join("#" if c != fill else "." for c in row) for row in rows]
        lit_rows = [r for r in ink if "#" in r]
        if not lit_rows:
            continue
        cols = ["".join(r[x] for r in lit_rows) for x in range(len(lit_rows[0]))]
        cols = [c for c in cols if "#" in c]
        cols = _collapsed(cols)
        rows = _collapsed(["".join(c[y] for c in cols) for y in range(len(cols[0]))])
        shapes.append(tuple(rows))
    return shapes


class DigitShapes:
    """The digits of the displays told apart by their shapes: the first place a digit is seen teaches its
    shape, every later place showing that digit must show it again, and no two digits look alike; so every
    place shows the digit the backup gives it, the same way in every place, display and colour."""

    def __init__(self):
        self.shapes = {}

    def check(self, picture, cells, want, where, inset=INSET):
        shapes = place_shapes(picture, cells, inset)
        assert len(shapes) == len(want), "%s shows %d digits where the backup gives %s" % (where, len(shapes), want)
        for place, (digit, shape) in enumerate(zip(want, shapes)):
            known = self.shapes.get(digit)
            if known is None:
                alike = [d for d, s in self.shapes.items() if s == shape]
                assert not alike, "%s: the %s of place %d looks like a %s\n%s" % (where, digit, len(want) - place,
                                                                                alike[0], "\n".join(shape))
                self.shapes[digit] = shape
                continue
            assert shape == known, "%s: place %d shows\n%s\nnot the %s of\n%s" % (
                where, len(want) - place, "\n".join(shape), digit, "\n".join(known))


def expected(s, total_bet_credits, win):
    """What each display's digits must read at the backup's state s: the credit in hundredths of a medal, the
    credit in credits at the rate, the total bet in credits and the game's win."""
    return {"MEDALS": "%d%02d" % divmod(s["credit"], 100), "CREDITS": str(s["credit"] // s["rate"]),
            "BET": str(total_bet_credits), "WIN": str(win)}


# A number picture printed in the debug font reads against the font itself: a place's shape (place_shapes) is the
# digit whose glyph, cut to its ink and with runs of equal rows and columns taken once, is that shape.
FONT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "jasper", "option",
                    "DebugFontBitmap.cpp")


def _font_shape(data, ch):
    g = ord(ch) - 32  # glyph g is character g + 32; row y of it at (g / 32) * 512 + y * 32 + g % 32, bit x column x
    rows = ["".join("#" if data[(g // 32) * 512 + y * 32 + g % 32] >> x & 1 else "." for x in range(8))
            for y in range(16)]
    rows = [r for r in rows if "#" in r]
    cols = _collapsed([c for c in ("".join(r[x] for r in rows) for x in range(8)) if "#" in c])
    return tuple(_collapsed(["".join(c[y] for c in cols) for y in range(len(cols[0]))]))


def font_digits():
    """The debug font's digits by their shapes."""
    with open(FONT) as f:
        text = f.read()
    data = [int(v, 16) for v in re.findall(r"0x([0-9a-fA-F]{2})", text[text.index("{"):])]
    assert len(data) == 2048, "the debug font's bitmap holds %d bytes" % len(data)
    return {_font_shape(data, d): d for d in "0123456789"}


def read_figure(picture, cells, digits):
    """The figure a number's places (highest first) show in the font's digits; a place whose shape is no digit
    (a blank place, or a digit drawn wrong) adds nothing, so a figure drawn wrong reads as another."""
    return "".join(digits.get(shape, "") for shape in place_shapes(picture, cells))
