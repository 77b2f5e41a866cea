#!/usr/bin/env python3
"""What the player must see is not covered: Zephyr's saved frames, the real program played headless.

At bet reception and in the double-up choice the bottom frame's money displays (credit, credits, bet) and the win panel stand where the
soft panel's layout puts them (the casts of "Lower_part" in the set's description), whole on the screen
and apart, seven digits each, and no pixel there
has the colour of the soft-button panel ("Upper_part") that is drawn after them; their captions read
MEDALS, CREDITS, BET and WIN (tesseract). The win digits stand
inside the win panel's clear inside (its picture a frame, for every title's track of the band), and once
a win is up no pixel of the win panel's colour lies over them. In the double-up
choice the three live soft buttons read DOUBLE UP / SELECT 1, HALF DOUBLE / SELECT 2 and COLLECT / START (tesseract). Once DOUBLE UP is
taken, no pixel over the double-up's three reels has the colour of its backdrop, dealer, meter or pay table,
the dealer leaves the dealer's card (the first reel's middle cell) in sight and the meter and the pay
table the last reel's middle cell, and the meter's amounts and the pay table's values (seven digits each,
on the locators of the double-up's description; the meter's clear of its name) stand inside their panels, apart from each other, and the meter's and the pay table's pictures
stand in the boxes the description gives them. While the player picks, soft buttons 2 to 4 read LEFT / SELECT 2,
MIDDLE / SELECT 3 and RIGHT / SELECT 4, and a label under each of the three players' reels reads its name and key
(tesseract), clear of the reel's middle cell. In the pick and in the result of a won try (forced) the meter's four
amounts and the pay table's seven values read, by their digits' shapes, what the backup's stake makes of them, each
beside its caption (STAKE, FIRST, DOUBLE, BANKED; each row's pay in stakes in words, tesseract), at least 20 pixels high, and the bottom frame's WIN reads the stake.

A forced bonus game: while the feature plays, its mini-slot boxes stand in their cells, its odds panel (the bonus's
pay table, which holds its values) ends left of the fifth reel, and they stay, with their
awards, after the feature and the game's end until the next START, whose game shows every cell's symbol; no cell of
that game's or the bonus game's LAST GAME page in the test menu shows a box: the page shows the bonus symbols as
cells of their own.
"""
import argparse
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, displays, picks  # noqa: E402
from e2e.frames import crop, keep_picture, save_frame  # noqa: E402
from e2e.ocr import read_block  # noqa: E402
from e2e.lastgame import PageWalk  # noqa: E402

PANEL_SET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "framework", "screen",
                         "data", "Soft_ConPane.mset")
DUP_SET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Zephyr_Slot_Dup.mset")
Z = e2e.ZEPHYR
ADVERTISE, BET, BONUS, DUP_SELECT, DUP_PICK = Z.rows("advertise", "bet", "bonus", "dup_select", "dup_pick")
MAIN_SET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Zephyr_Slot_main.mset")
# The double-up's reels (the second to the fourth) and their rows, as Zephyr's reel frame places them;
# the middle cells of the first reel (the dealer's card) and of the last, a little inside their frames.
DUP_REELS = (332, 230, 948, 800)
DEALER_CELL, LAST_MIDDLE_CELL = (115, 425, 295, 608), (990, 425, 1158, 608)
DEADLINE = 480.0
SYMBOLS_WAIT = 60.0  # seconds a LAST GAME page may take to read its symbols in
# Lower_part's locators of the credit, credits and bet displays and of the win digits, with their number
# scenes (a digit run's right edge stands on its locator), and the win panel's locator (the "win" scene).
DISPLAY_SCENES = {20: "Num_R_02", 19: "Num_R_01", 21: "Num_C_01"}
WIN_DIGITS_CAST, WIN_DIGITS_SCENE, WIN_PANEL_CAST = 22, "Num_win_01", 26
# The titles' own tracks of Lower_part (Zephyr, Nocturne, MosaicDePico, Regent, Deca poker).
TITLE_TRACKS = (0, 1, 0, 3, 2)
LIVE_BUTTON_CASTS = (11, 12, 13)  # Upper_part's locators of soft buttons 2 to 4


def scene(text, name):
    start = text.index("scene %s\n" % name)
    end = text.find("\nscene ", start + 1)
    return text[start:end if end > 0 else len(text)]


def casts(block):
    return {int(m.group(1)): (int(m.group(2)), int(m.group(3)))
            for m in re.finditer(r"^  cast (\d+) at (-?\d+) (-?\d+)", block, re.M)}


def face_size(block):
    return [int(v) for v in re.search(r"^  face 0 image active size (\d+) (\d+)", block, re.M).groups()]


def digit_run(text, name, x, y):
    """The box a number scene's seven digits take with its locator at (x, y)."""
    block = scene(text, name)
    width, height = face_size(block)
    places = cast_lines(block)
    left = min(dx - px for dx, _, _, _, px, _ in places.values())
    right = max(dx - px + width for dx, _, _, _, px, _ in places.values())
    return (int(x + left), y, int(x + right), y + height)


def layout():
    """The boxes (left, top, right, bottom) the money displays, the win digits and the win panel take, and
    the soft-button panel's top."""
    with open(PANEL_SET) as f:
        text = f.read()
    lower = casts(scene(text, "Lower_part"))
    x0, y0 = lower[0]
    boxes = {}
    for c, name in DISPLAY_SCENES.items():
        boxes["display %d" % c] = digit_run(text, name, x0 + lower[c][0], y0 + lower[c][1])
    x, y = x0 + lower[WIN_PANEL_CAST][0], y0 + lower[WIN_PANEL_CAST][1]
    width, height = face_size(scene(text, "win"))
    boxes["win panel"] = (x, y, x + width, y + height)
    win_digits = digit_run(text, WIN_DIGITS_SCENE, x0 + lower[WIN_DIGITS_CAST][0], y0 + lower[WIN_DIGITS_CAST][1])
    upper_top = casts(scene(text, "Upper_part"))[0][1]
    return boxes, win_digits, upper_top


def win_panel_picture():
    """The win panel's picture: its crop's size, colour and shape."""
    with open(PANEL_SET) as f:
        text = f.read()
    crop_id = int(re.search(r"patterns 0:(\d+)", scene(text, "win")).group(1))
    m = re.search(r'^  crop %d \d+ \d+ (\d+) (\d+) label "[^"]*"(?: color FF([0-9A-F]{6}))?(?: shape (\w+))?' % crop_id,
                  text, re.M)
    return int(m.group(1)), int(m.group(2)), m.group(3), m.group(4)


def check_win_digits_clear():
    """The win panel is drawn after the win digits: its picture must be a frame whose clear inside holds
    the digits, at the place every title's track of Lower_part gives them (none moves them)."""
    boxes, digits, _ = layout()
    panel = boxes["win panel"]
    crop_w, crop_h, _, shape = win_panel_picture()
    assert shape == "frame", "the win panel's picture is an opaque %s over the win digits %s" % (shape, digits)
    # The placeholder's frame band: a sixteenth and a bit of the crop's shorter side, at least 2 texels,
    # stretched over the face.
    band = max(2, min(crop_w, crop_h) // 18)
    inside = (panel[0] + band * (panel[2] - panel[0]) / crop_w, panel[1] + band * (panel[3] - panel[1]) / crop_h,
              panel[2] - band * (panel[2] - panel[0]) / crop_w, panel[3] - band * (panel[3] - panel[1]) / crop_h)
    assert inside[0] <= digits[0] and digits[2] <= inside[2] and inside[1] <= digits[1] and digits[3] <= inside[3], \
        "the win digits %s stand outside the win panel's clear inside %s" % (digits, inside)
    with open(PANEL_SET) as f:
        lower = scene(f.read(), "Lower_part")
    banks = lower.split("\nbank")[1:]
    for title, track in enumerate(TITLE_TRACKS):
        moved = re.search(r"^  motion (%d|%d)\n(    track (trans|scale)[^\n]*\n(      key[^\n]*\n)+)" %
                          (WIN_DIGITS_CAST, WIN_PANEL_CAST), banks[track] + "\n", re.M)
        assert moved is None, "title %d's track %d moves the win digits or the win panel" % (title, track)


def panel_colour(picture, upper_top):
    """The soft-button panel's colour: the most common one in a strip of it left of the first button."""
    strip = crop(picture, (0, upper_top + 100, 40, upper_top + 110))
    colours = [strip[i:i + 3] for i in range(0, len(strip), 3)]
    return max(set(colours), key=colours.count)


def check_bottom_frame(picture, win_shown):
    boxes, digits, upper_top = layout()
    grey = panel_colour(picture, upper_top)
    for what, box in boxes.items():
        assert box[0] >= 0 and box[2] <= 1280, "%s %s: off the screen" % (what, box)
        others = [o for o, b in boxes.items() if o != what and b[0] < box[2] and box[0] < b[2] and b[1] < box[3]
                  and box[1] < b[3]]
        assert not others, "%s %s overlaps %s" % (what, box, others)
        region = crop(picture, box)
        pixels = [region[i:i + 3] for i in range(0, len(region), 3)]
        covered = sum(1 for p in pixels if p == grey)
        assert covered == 0, "%s %s: %d pixels of the soft-button panel's colour over it" % (what, box, covered)
        assert len(set(pixels)) > 1, "%s %s: nothing drawn there" % (what, box)
    if win_shown:
        # No pixel of the win panel's colour, at any brightness of its blink (down to E0), over the win digits.
        colour = bytes.fromhex(win_panel_picture()[2])
        region = crop(picture, digits)
        top = max(range(3), key=lambda i: colour[i])

        def near(p):
            k = p[top] / colour[top]
            return 0.86 <= k <= 1.0 and all(abs(p[i] - k * colour[i]) <= 4 for i in range(3))
        covered = sum(1 for i in range(0, len(region), 3) if near(region[i:i + 3]))
        assert covered == 0, "the win digits %s: %d pixels of the win panel over them" % (digits, covered)
        assert len(set(region[i:i + 3] for i in range(0, len(region), 3))) > 1, "the win digits: nothing drawn"


def read_text(base, box, name):
    """What tesseract reads in a box of the saved frame, cut out, made black on white and enlarged."""
    png = "%s_%s.png" % (base, name)
    left, top, right, bottom = box
    subprocess.run(["convert", base + "_0.dds", "-alpha", "off", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top,
                    left, top), "+repage", "-colorspace", "Gray", "-threshold", "50%", "-negate", "-resize", "300%",
                    "-bordercolor", "white", "-border", "20", png], check=True)
    out = subprocess.run(["tesseract", png, "-", "--psm", "7"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return " ".join(out.stdout.split())


def button_labels(base):
    """What tesseract reads on the double-up's three live soft buttons (Upper_part's locators 11 to 13,
    each button 160 x 64 about its locator)."""
    with open(PANEL_SET) as f:
        upper = casts(scene(f.read(), "Upper_part"))
    labels = []
    for c in LIVE_BUTTON_CASTS:
        x, y = upper[0][0] + upper[c][0], upper[0][1] + upper[c][1]
        # inside the button's outline; a choice over its key, two lines
        labels.append(read_block(base + "_0.dds", (x - 72, y - 28, x + 72, y + 28), "%s_button%d.png" % (base, c)))
    return labels


# The captions of the money displays (Lower_part's casts, each face's size): what each display holds.
CAPTIONS = ((28, "MEDALS"), (27, "CREDITS"), (18, "BET"), (17, "WIN"))


def caption_texts(base):
    with open(PANEL_SET) as f:
        block = scene(f.read(), "Lower_part")
    lower = casts(block)
    read = []
    for c, _ in CAPTIONS:
        w, h = [int(v) for v in re.search(r"^  face %d image active size (\d+) (\d+)" % c, block, re.M).groups()]
        x, y = lower[0][0] + lower[c][0], lower[0][1] + lower[c][1]
        # inside the placeholder's outline, which tesseract would take for a letter
        read.append(read_text(base, (x + 3, y + 3, x + w - 3, y + h - 3), "caption%d" % c))
    return read


# The double-up's amounts: the meter's four (Meter_01's locators 29 to 32, Num_01's digits) and the pay
# table's seven (Paytable's locators 33 to 39, Num_02's digits); a digit run's right edge stands on its locator.
DUP_AMOUNTS = (("Meter_01", range(29, 33), "Num_01"), ("Paytable", range(33, 40), "Num_02"))


def cast_lines(block):
    """Each cast's position, scale and pivot (left out: 0 0), by cast number."""
    found = {}
    number = r"(-?[\d.]+)"
    line = r"^  cast (\d+) at %s %s scale %s %s(?: pivot %s %s)?" % ((number,) * 6)
    for m in re.finditer(line, block, re.M):
        values = [float(v) if v is not None else 0.0 for v in m.groups()[1:]]
        found[int(m.group(1))] = values
    return found


def dup_amount_boxes():
    """The panels' boxes and the digit runs' boxes (left, top, right, bottom), as the renderer places a
    face: its corners less the pivot, scaled, moved to the cast's place; a child's place is in its
    parent's scaled frame."""
    with open(DUP_SET) as f:
        text = f.read()
    panels, runs = {}, []
    for name, locators, digits in DUP_AMOUNTS:
        block = scene(text, name)
        size = [float(v) for v in re.search(r"^  face 0 image active size (\d+) (\d+)", block, re.M).groups()]
        x, y, sx, sy, px, py = cast_lines(block)[0]
        panels[name] = (x - px * sx, y - py * sy, x + (size[0] - px) * sx, y + (size[1] - py) * sy)
        number = scene(text, digits)
        width, height = [float(v) for v in re.search(r"^  face 0 image active size (\d+) (\d+)", number, re.M).groups()]
        places = cast_lines(number)
        left = min(dx - p for dx, _, _, _, p, _ in places.values())
        right = max(dx - p + width for dx, _, _, _, p, _ in places.values())
        for c in locators:
            lx, ly = cast_lines(block)[c][:2]
            ax, ay = x + lx * sx, y + ly * sy
            runs.append(("%s %d" % (name, c), name, (ax + left * sx, ay, ax + right * sx, ay + height * sy)))
    return panels, runs


def panel_box(text, name):
    """A panel's box (left, top, right, bottom) as its cast 0 places its face."""
    block = scene(text, name)
    size = [float(v) for v in re.search(r"^  face 0 image active size (\d+) (\d+)", block, re.M).groups()]
    x, y, sx, sy, px, py = cast_lines(block)[0]
    return (x - px * sx, y - py * sy, x + (size[0] - px) * sx, y + (size[1] - py) * sy)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


# The meter's name is printed in the crop's label box; its amounts stand clear of it and are drawn at
# least this many pixels high.
MIN_DIGIT_HEIGHT = 20


def check_dup_cells_clear():
    """The dealer leaves the dealer's card (the first reel's middle cell) in sight, the meter and the pay
    table the last reel's middle cell; the meter's amounts stand clear of its name and are large enough."""
    with open(DUP_SET) as f:
        text = f.read()
    dealer = panel_box(text, "Dealer_01")
    assert not overlaps(dealer, DEALER_CELL), "the dealer %s covers the dealer's card %s" % (dealer, DEALER_CELL)
    for name in ("Meter_01", "Paytable"):
        box = panel_box(text, name)
        assert not overlaps(box, LAST_MIDDLE_CELL), "%s %s covers the last reel's middle cell" % (name, box)
    meter = panel_box(text, "Meter_01")
    m = re.search(r'^  crop 13 \d+ \d+ \d+ (\d+) label "METER"[^\n]* labelbox (\d+) (\d+) (\d+) (\d+)', text, re.M)
    assert m, "the meter's name is printed over the whole panel, under its amounts"
    crop_h, lx, ly, lw, lh = (int(v) for v in m.groups())
    scale = (meter[3] - meter[1]) / crop_h
    label = (meter[0], meter[1] + ly * scale, meter[2], meter[1] + (ly + lh) * scale)
    _, runs = dup_amount_boxes()
    for what, panel, box in runs:
        if panel != "Meter_01":
            continue
        assert box[3] - box[1] >= MIN_DIGIT_HEIGHT, "%s's digits are %.0f pixels high" % (what, box[3] - box[1])
        assert not overlaps(box, label), "%s's digits %s stand over the meter's name %s" % (what, box, label)


def check_dup_amounts():
    panels, runs = dup_amount_boxes()
    names = list(panels)
    a, b = panels[names[0]], panels[names[1]]
    assert not (a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]), "the meter and the pay table overlap"
    for what, panel, box in runs:
        p = panels[panel]
        assert p[0] <= box[0] and box[2] <= p[2] and p[1] <= box[1] and box[3] <= p[3], \
            "%s's digits %s stand outside their panel %s" % (what, box, p)
        others = [o for o, _, b in runs
                  if o != what and b[0] < box[2] and box[0] < b[2] and b[1] < box[3] and box[1] < b[3]]
        assert not others, "%s's digits %s overlap %s" % (what, box, others)


# Zephyr's double-up pays for a stake of 1, row by row; the captions beside the meter's amounts (its faces 3 to
# 6) and beside the pay table's rows (its faces 1 to 7).
DUP_ROW_PAYS = (10, 7, 4, 3, 2, 2, 1)
FIGURE_CAPTIONS = {"Meter_01": (3, ("STAKE", "FIRST", "DOUBLE", "BANKED")),
                   "Paytable": (1, ("x TEN", "x SEVEN", "x FOUR", "x THREE", "x TWO", "x TWO", "x ONE"))}
FIGURE_INSET = 2  # a figure's place: clear of its one-texel outline, not of its digit


def dup_figures():
    """Each double-up figure: its panel, caption and box, and its digit places (highest first) as the
    renderer places them on the panel's locator."""
    with open(DUP_SET) as f:
        text = f.read()
    out = []
    for name, locators, digits in DUP_AMOUNTS:
        block = scene(text, name)
        x, y, sx, sy = cast_lines(block)[0][:4]
        number = scene(text, digits)
        width, height = face_size(number)
        first_face, captions = FIGURE_CAPTIONS[name]
        for i, c in enumerate(locators):
            lx, ly = cast_lines(block)[c][:2]
            ax, ay = x + lx * sx, y + ly * sy
            places = sorted((int(round(ax + (dx - p) * sx)), int(round(ay)), int(round(ax + (dx - p + width) * sx)),
                             int(round(ay + height * sy))) for dx, _, _, _, p, _ in cast_lines(number).values())
            face = first_face + i
            cw, ch = [int(v) for v in re.search(r"^  face %d image active size (\d+) (\d+)" % face, block,
                                                   re.M).groups()]
            cx, cy = cast_lines(block)[face][:2]
            box = (int(x + cx * sx), int(y + cy * sy), int(x + (cx + cw) * sx), int(y + (cy + ch) * sy))
            out.append((name, captions[i], box, places))
    return out


def check_dup_figures(picture, base, stake, first, banked, what):
    """The meter's amounts (the stake, the first stake, twice the stake, the banked amount) and the pay
    table's values (each row's pay for the stake) read by their digits' shapes, each beside its caption
    (tesseract)."""
    values = [stake, first, 2 * stake, banked] + [p * stake for p in DUP_ROW_PAYS]
    shapes = displays.DigitShapes()
    for (panel, caption, box, places), value in zip(dup_figures(), values):
        read = read_text(base, (box[0] + 4, box[1] + 4, box[2] - 4, box[3] - 4), "figure_%s_%s" % (panel, caption.replace(" ", "_")))
        assert picks.reads(read.upper(), caption.upper()), "%s: %s's caption reads %r, not %s" % (what, panel, read, caption)
        shapes.check(picture, places, str(value), "%s: %s's %s" % (what, panel, caption), FIGURE_INSET)
        assert places[0][3] - places[0][1] >= MIN_DIGIT_HEIGHT, "%s: %s's figures are %d pixels high" % (
            what, panel, places[0][3] - places[0][1])


def check_win_stake(picture, s, what):
    """The bottom frame's WIN holds the stake, read by its digits' shapes against the credits' and the bet's."""
    places, shapes = displays.places(), displays.DigitShapes()
    want = displays.expected(s, Z.total_bet(s) // s["rate"], s["dup_stake"])
    for name in ("CREDITS", "BET", "WIN"):
        shapes.check(picture, places[name], want[name], "%s: the bottom frame's %s" % (what, name))


def dup_panel_colours():
    """The colours of the double-up's backdrop, dealer, meter and pay table pictures."""
    with open(DUP_SET) as f:
        text = f.read()
    found = []
    for label in ("DOUBLE UP", "DEALER", "METER", "PAYTABLE"):
        m = re.search(r'label "%s" color FF([0-9A-F]{6})' % label, text)
        found.append(bytes.fromhex(m.group(1)))
    return found


def check_reels_clear(picture, box=DUP_REELS, colours=None):
    """No pixel over the double-up's reels (or a cell of them) has a panel's colour, at any brightness of
    its blink (down to E0)."""
    region = crop(picture, box)
    for colour in colours or dup_panel_colours():
        top = max(range(3), key=lambda i: colour[i])

        def near(p):
            k = p[top] / colour[top]
            return 0.86 <= k <= 1.0 and all(abs(p[i] - k * colour[i]) <= 4 for i in range(3))
        covered = sum(1 for i in range(0, len(region), 3) if near(region[i:i + 3]))
        assert covered == 0, "%d pixels of colour %s over %s" % (covered, colour.hex(), box)


# How far a panel picture's colour may stand in from its box: the placeholder's border, one texel of its
# 96 x 32 crop stretched over the face (at most 6 pixels here), well below a slide's last step (30).
PANEL_INSET = 8


def check_dup_panels(picture):
    """The meter's and the pay table's pictures stand where the set puts their casts, as the amounts do:
    each one's colour fills its box up to the placeholder's border."""
    panels, _ = dup_amount_boxes()
    width, height, pixels = picture
    colours = dict(zip(("DOUBLE UP", "DEALER", "METER", "PAYTABLE"), dup_panel_colours()))
    for name, label in (("Meter_01", "METER"), ("Paytable", "PAYTABLE")):
        box = [int(round(v)) for v in panels[name]]
        colour = colours[label]
        xs, ys = [], []
        for y in range(max(0, box[1] - 60), min(height, box[3] + 60)):
            row = pixels[y * width * 3:(y + 1) * width * 3]
            for x in range(max(0, box[0] - 60), min(width, box[2] + 60)):
                if row[x * 3:x * 3 + 3] == colour:
                    xs.append(x)
                    ys.append(y)
        assert xs, "%s: no pixel of its picture near its box %s" % (name, box)
        drawn = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
        assert all(0 <= d <= PANEL_INSET for d in (drawn[0] - box[0], drawn[1] - box[1], box[2] - drawn[2],
                                                   box[3] - drawn[3])), \
            "%s's picture %s stands away from its box %s" % (name, drawn, box)


# The main screen's reel cells: reel r's centre at 204 + 218 r, row k's at 312 + 204 k, each symbol 180 x 180
# (ObjectZPR_SlotSymbol's window); the double-up's players' middle cells are reels 2 to 4's of row 1.
def cell_box(reel, row):
    x, y = 204 + 218 * reel, 312 + 204 * row
    return (x - 90, y - 90, x + 90, y + 90)


PLAYER_CELLS = [cell_box(r, 1) for r in (1, 2, 3)]
# LAST GAME's main sub-page: cell c's symbol centred on (600 + 51 (c mod 5), 250 + 51 (c div 5)), a quarter
# of its size (the slot titles' last-game page).
LAST_GAME_CELLS = [(600 + 51 * (c % 5) - 22, 250 + 51 * (c // 5) - 22, 600 + 51 * (c % 5) + 22,
                    250 + 51 * (c // 5) + 22) for c in range(15)]
# A symbol's picture is its figure on a dark panel, which fills a good part of its cell; a mini-slot box (its
# three reels in a frame) shows none of it.
SYMBOL_PANEL = bytes.fromhex("202020")
PANEL_SHARE = 0.25


def covered_cells(picture, cells):
    """The cells whose symbol panel does not show: a mini-slot box (or anything else) stands over them."""
    covered = []
    for c, box in enumerate(cells):
        region = crop(picture, box)
        panel = sum(1 for i in range(0, len(region), 3) if region[i:i + 3] == SYMBOL_PANEL)
        if panel < PANEL_SHARE * len(region) / 3:
            covered.append(c)
    return covered


MAIN_CELLS = [cell_box(c % 5, c // 5) for c in range(15)]
# The bonus feature's odds panels (each bonus's pay table) and their values' locators, OddsNum's digits; the
# reel window the panels are drawn in (ObjectZPR_BonusOdds' stencil).
ODDS_PANELS = {1: range(29, 36), 2: range(42, 52), 3: range(35, 44), 4: range(35, 44), 5: range(32, 41)}
REEL_WINDOW = (91, 210, 1189, 821)
FIFTH_REEL_LEFT = cell_box(4, 0)[0]


def check_odds_inside():
    """Every odds panel holds its values, and stands left of the fifth reel, whose cells stay in sight."""
    with open(MAIN_SET) as f:
        text = f.read()
    number = scene(text, "OddsNum")
    width, height = face_size(number)
    places = cast_lines(number)
    left = min(dx - p for dx, _, _, _, p, _ in places.values())
    right = max(dx - p + width for dx, _, _, _, p, _ in places.values())
    for j, locators in ODDS_PANELS.items():
        name = "Bonus_0%d_Odds" % j
        panel = panel_box(text, name)
        assert panel[2] < FIFTH_REEL_LEFT, "%s %s stands over the fifth reel (from x %d)" % (name, panel, FIFTH_REEL_LEFT)
        x, y, sx, sy = cast_lines(scene(text, name))[0][:4]
        for c in locators:
            lx, ly = cast_lines(scene(text, name))[c][:2]
            ax, ay = x + lx * sx, y + ly * sy
            box = (ax + left * sx, ay, ax + right * sx, ay + height * sy)
            assert panel[0] <= box[0] and box[2] <= panel[2] and panel[1] <= box[1] and box[3] <= panel[3], \
                "%s's value %d %s stands outside the panel %s" % (name, c, box, panel)


def check_odds_panel(picture):
    """The open odds panel, read off the saved frame by its colour inside the reel window, ends left of the
    fifth reel."""
    with open(MAIN_SET) as f:
        colour = bytes.fromhex(re.search(r'label "ODDS" color FF([0-9A-F]{6})', f.read()).group(1))
    width, _, pixels = picture
    xs = [x for y in range(REEL_WINDOW[1], REEL_WINDOW[3]) for x in range(REEL_WINDOW[0], REEL_WINDOW[2])
          if pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == colour]
    assert xs, "no odds panel in the reel window while the feature plays"
    assert max(xs) < FIFTH_REEL_LEFT, "the odds panel reaches x %d, over the fifth reel (from x %d)" % (
        max(xs), FIFTH_REEL_LEFT)


def check_bonus_feature(p, play, base):
    """A forced bonus game: a mini-slot box over a cell while the feature plays; once it is over the boxes and
    their awards stay, through the game's end, until the next START."""
    play.spin("bonus")
    p.wait_mode(BONUS, "the bonus feature")
    p.cp.polls(90)  # the first mini-slot's odds are open, its box in its cell
    picture = save_frame(p.game, base)
    try:
        assert covered_cells(picture, MAIN_CELLS), "the feature shows no mini-slot box over a cell"
        check_odds_panel(picture)
        p.wait("the feature's end", lambda: p.mode() != BONUS)
        p.cp.polls(30)
        played = covered_cells(save_frame(p.game, base), MAIN_CELLS)
        assert played, "no mini-slot box left on the reels after the feature"
        play.settle()
        p.cp.polls(30)
        kept = covered_cells(save_frame(p.game, base), MAIN_CELLS)
        assert kept == played, "after the game the mini-slot boxes stand on cells %s, not %s" % (kept, played)
    except AssertionError:
        keep_picture(base, "the bonus feature")
        raise


def check_last_game(p, base):
    """The test menu's LAST GAME pages of the last two games (the one with the double-up and the bonus game
    before it): every cell's symbol in sight, the bonus game's bonus symbols as cells of their own."""
    p.stop()
    game = p.start({"MS_SAVE_FRAME": base}, args=["test"])
    p.wait_test_menu()
    walk = PageWalk(p, game, base)
    with open(MAIN_SET) as f:
        bonus_colour = bytes.fromhex(re.search(r'label "BONUS 1" color FF([0-9A-F]{6})', f.read()).group(1))
    bonus = 0
    for g in (0, 1):
        for picture in walk.pages(g, 1):
            # The page's symbols are read from their sets as the page opens: on a busy machine the
            # first frames can still show the empty window. Frames are saved until they are in.
            covered = covered_cells(picture, LAST_GAME_CELLS)
            waited = time.monotonic()
            while covered and time.monotonic() - waited < SYMBOLS_WAIT:
                picture = walk.frame("game%d_page0" % g)
                covered = covered_cells(picture, LAST_GAME_CELLS)
            if covered:
                keep_picture(base, "LAST GAME's game %d" % g)
            assert not covered, "LAST GAME's game %d: cells %s covered" % (g, covered)
            for box in LAST_GAME_CELLS:
                region = crop(picture, box)
                bonus += sum(1 for i in range(0, len(region), 3) if region[i:i + 3] == bonus_colour)
    assert bonus > 0, "LAST GAME shows no bonus symbol of the bonus game"
    p.stop()


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    check_dup_amounts()
    check_win_digits_clear()
    check_dup_cells_clear()
    check_odds_inside()
    boards = {"io": args.ioboard, "cp": args.panelboard}
    with e2e.Cabinet(args.game, args.data, "zephyr_layout_", boards, profile=Z, forced=True, backend="gl",
                     deadline=DEADLINE) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = e2e.SlotPlay(p)
        p.first_start(ADVERTISE)
        p.insert(100)
        for what, mode in (("bet reception", BET), ("the double-up choice", DUP_SELECT), ("the double-up", DUP_PICK)):
            if mode == DUP_SELECT:
                play.spin("win 1 20")
            if mode == DUP_PICK:
                p.force("dup", "win")
                p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP taken")
            p.wait_mode(mode, what)
            p.cp.polls(30)  # the count-up and the button faces have settled
            picture = save_frame(p.game, base)
            try:
                check_bottom_frame(picture, mode != BET)
                if mode == DUP_PICK:
                    check_reels_clear(picture)
                    dealer, meter, table = dup_panel_colours()[1:]
                    check_reels_clear(picture, DEALER_CELL, [dealer])
                    check_reels_clear(picture, LAST_MIDDLE_CELL, [meter, table])
                    check_dup_panels(picture)
                if mode == DUP_PICK:
                    picks.check_buttons(base)
                    picks.check_labels(base, Z.title, PLAYER_CELLS)
                    s = p.s()
                    first = s["dup_stake"]
                    check_dup_figures(picture, base, first, first, s["dup_banked"], "the pick")
                    check_win_stake(picture, s, "the pick")
                    # A won try: its result stands on the next choice, the stake doubled or more.
                    p.hold(SEL2, lambda: p.mode() != DUP_PICK, "LEFT taken")
                    e2e.wait_for("the settled try", lambda: p.s()["dup_tries"] == s["dup_tries"] + 1, DEADLINE)
                    p.wait_mode(DUP_SELECT, "the try's result")
                    p.cp.polls(30)
                    picture = save_frame(p.game, base)
                    what = "the result"
                    s = p.s()
                    assert s["dup_stake"] > first, "the forced win left the stake at %d" % s["dup_stake"]
                    check_dup_figures(picture, base, s["dup_stake"], first, s["dup_banked"], what)
                    check_win_stake(picture, s, what)
                if mode == BET:
                    captions = caption_texts(base)
                    assert captions == [c for _, c in CAPTIONS], "the money displays' captions read %r" % captions
                if mode == DUP_SELECT:
                    covered = covered_cells(picture, MAIN_CELLS)
                    assert not covered, "cells %s still covered by the last feature's boxes after START" % covered
                    labels = button_labels(base)
                    want = [["DOUBLE UP", "SELECT 1"], ["HALF DOUBLE", "SELECT 2"], ["COLLECT", "START"]]
                    assert len(labels) == 3 and all(len(l) == 2 and all(picks.reads(a, b) for a, b in zip(l, w))
                                                    for l, w in zip(labels, want)), "the soft buttons read %r" % labels
            except AssertionError:
                keep_picture(base, what)
                raise
            if mode == BET:
                check_bonus_feature(p, play, base)
        play.settle()
        check_last_game(p, base)
    print("zephyr screen layout: the money displays and the win panel clear at bet reception and in the double-up,"
          " its buttons named, its reels in sight, its amounts apart inside their panels, its panels in their boxes,"
          " the pick's keys named, the mini-slot boxes from the feature to the next START")
    return 0


if __name__ == "__main__":
    sys.exit(main())
