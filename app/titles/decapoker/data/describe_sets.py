#!/usr/bin/env python3
"""Writes the descriptions of Deca poker's many-scene sets: the win banners, hit lists and upper pay tables of
both schedules. Their scenes repeat one shape per class, so they are written from the tables below rather than
by hand; run it again after a change here and commit the descriptions it writes beside it.

describe_sets.py [OUT_DIR]   (default: this folder)
"""
import os
import sys

DW = {"set": "", "classes": ["THREE OF A KIND", "STRAIGHT", "FLUSH", "FULL HOUSE", "FOUR OF A KIND",
                             "STRAIGHT FLUSH", "FIVE OF A KIND", "FIVE 3 4 5", "FIVE ACES", "WILD ROYAL",
                             "FOUR DEUCES", "FOUR DEUCES ACE", "NATURAL ROYAL", "SEQUENTIAL ROYAL"],
      # file groups of the banners, the first class whose number sits at cast 25, the high classes
      "groups": [(1, 5), (6, 10), (11, 14)], "cast25": 11, "high": 11,
      "places": [7, 8, 9, 10, 11, 18, 19, 20, 21, 22, 27, 28, 29],
      "values": ["Num_05"] * 10 + ["Num_04"] * 3 + ["Num_03"],
      "slots": [2, 3, 4, 5, 6, 7, 8, 9, 10, 11], "count": "Num_06"}
BP = {"set": "_02", "classes": ["JACKS OR BETTER", "TWO PAIR", "THREE OF A KIND", "STRAIGHT", "FLUSH",
                                "FULL HOUSE", "FOUR OF A KIND", "FOUR 2 3 4", "FOUR ACES", "STRAIGHT FLUSH",
                                "ROYAL FLUSH", "SEQUENTIAL ROYAL"],
      "groups": [(1, 6), (7, 8), (9, 11), (12, 12)], "cast25": 9, "high": 9,
      "places": [8, 9, 10, 11, 12, 13, 17, 18, 23, 24, 25],
      "values": ["Num_05"] * 8 + ["Num_04"] * 3 + ["Num_03"],
      "slots": [2, 3, 4, 5, 6, 7, 8, 9, 0, 0], "count": "Num_07"}

TIER_COLOURS = ["FF305080", "FF8040A0", "FFC06020", "FFD0A020"]
# Where the banners stand (centre x, y and size) and their win numbers' locators (the units digit's right
# edge, the digits' middle). Hand 1 (the large cards, 180..1100 x 518..742 in a frame to y 760): the strip
# below its frame between its bet box (to x 538) and the bottom frame (from y 825). The small hands, placed
# at their anchor (the middle of the frame's top edge; the frame 370 x 110, its cards 58..402 - 230 across,
# 11..99 down): the gap of 35 to 40 below the frame, right of the hand's bet box (to 102 left of the anchor).
# Six digits (a small hand's win stays below a million credits: the top class pays 4,000 a credit at five
# a hand) at the small hands' scale reach 125 left of the locator, to the banner's right end.
BIG_BANNER = (725, 793, (300, 52))
BIG_NUMBER = (1095, 793)
SMALL_BANNER = (-20, 128, (146, 28))
SMALL_NUMBER = (180, 128)
SMALL_NUMBER_SCALE = 0.7
PICK_LABELS = (450, 640, 830, 1020)  # the double-up's four player cards, across


class Sheet:
    """One texture of placeholder crops, laid out in rows."""

    def __init__(self, width):
        self.width, self.crops, self.x, self.y, self.row = width, [], 0, 0, 0

    def crop(self, w, h, label, colour, shape=None):
        if self.x + w > self.width:
            self.x, self.y, self.row = 0, self.y + self.row, 0
        self.crops.append((len(self.crops), self.x, self.y, w, h, label, colour, shape))
        self.x += w
        self.row = max(self.row, h)
        return len(self.crops) - 1

    def text(self, name):
        height = 1
        while height < self.y + self.row:
            height *= 2
        out = ['sheet 0 %d %d name "%s" file "%s.dds"' % (self.width, height, name, name)]
        for c in self.crops:
            out.append('  crop %d %d %d %d %d label "%s" color %s' % c[:7] + (" shape " + c[7] if c[7] else ""))
        return "\n".join(out)


def face(i, size, crops):
    if not crops:
        return "  face %d null" % i
    pats = " ".join("0:%d" % c for c in crops)
    return "  face %d image active size %d %d sheet 0 crop %d patterns %s" % (i, size[0], size[1], crops[0], pats)


def cast(i, face_index, x, y, pivot=None, parent=None, scale=None):
    s = "  cast %d face %d at %g %g" % (i, face_index, x, y)
    if scale is not None:
        s += " scale %g %g" % scale
    if pivot is not None:
        s += " pivot %g %g" % pivot
    s += " inherit all"
    if parent is not None:
        s += " parent %d" % parent
    return s


def bank(end, motions):
    """motions: {cast: [(track, loop, [(frame, value), ...]), ...]}, in cast order."""
    out = ["bank end %d" % end]
    for c in sorted(motions):
        out.append("  motion %d" % c)
        for track, loop, keys in motions[c]:
            out.append("    track %s%s" % (track, " loop" if loop else ""))
            for frame, value in keys:
                kind = "constant" if track in ("hide", "pattern") else "linear"
                out.append("      key %d %s %s" % (frame, value, kind))
    return "\n".join(out)


def scene(name, faces, casts, banks, comment=None):
    out = []
    if comment:
        out.append("# " + comment)
    out += ["scene " + name, "family"] + faces + casts + banks
    return "\n".join(out)


def fade(end, start, finish):
    """A fade over a bank of end frames, played once: it stops on frame end - 1, so the fade ends there."""
    return ("material", False, [(0, start), (end - 1, finish)])


def shown(casts):
    return {c: [("hide", False, [(0, 0)])] for c in casts}


def number_scene(name, digits, size, extra, crop0):
    """A number: one track per digit (track 0 the units, frame = the digit, 10 a blank), then the extra tracks
    (a colour pulse on every digit)."""
    crops = list(range(crop0, crop0 + 11))
    faces = [face(i, size, crops) for i in range(digits)]
    casts = [cast(i, i, -i * (size[0] + 2), 0, pivot=(size[0], size[1] / 2)) for i in range(digits)]
    banks = []
    for t in range(digits):
        m = {}
        for c in range(digits):
            m[c] = [("hide", False, [(0, 0 if c <= t else 1)])]
        m[t].append(("pattern", False, [(k, k) for k in range(11)]))
        banks.append(bank(11, m))
    for _ in range(extra):
        banks.append(bank(20, {c: [("material", True, [(0, "FFFFFFFF"), (10, "FFFFE060"), (20, "FFFFFFFF")])]
                               for c in range(digits)}))
    return scene(name, faces, casts, banks)


def digit_crops(sheet, w, h):
    first = len(sheet.crops)
    for d in range(10):
        sheet.crop(w, h, str(d), "FF101018")
    sheet.crop(w, h, " ", "00000000")
    return first


def header(text, set_name):
    lines = ["# " + line if line else "#" for line in text.strip().splitlines()]
    lines += ["# Written by describe_sets.py: change that script, not this file.",
              "#@ folder design/JPN/DCP/mica/%s/exp_data" % set_name, "#@ scenes Root", "set " + set_name]
    return "\n".join(lines)


def banners(s):
    """Win banners: the dealt class over hand 1, per class hand 1's banner and the small hands' banner, whose
    cast 3 (low classes) or 25 (high) places the win number; banks 0 appear, 1 shown, 2 leave."""
    name = "po_yaku" + s["set"]
    classes = s["classes"]
    sheet = Sheet(1024)
    big = [sheet.crop(300, 52, c, TIER_COLOURS[min(3, i // 4)]) for i, c in enumerate(classes)]
    small = [sheet.crop(146, 28, c, TIER_COLOURS[min(3, i // 4)]) for i, c in enumerate(classes)]
    d0 = digit_crops(sheet, 20, 28)
    parts = [header("Deca poker's win banners (%s): the dealt class (delt_yaku, bank = class - 1), the class "
                    "banners of hand 1 (yaku_GG_CC) and of the small hands (small_yaku_GG_CC, placed at the hand's "
                    "anchor), the win number (Num_01: seven digits)." % ("DEUCES WILD" if not s["set"]
                                                                          else "4 OF A KIND SPECIAL"), name),
             sheet.text(name)]
    # Hand 1's banners (the dealt class while the holds are chosen, then the drawn class) stand below its
    # frame, right of its bet box, and its win number at the right end of that strip: the five large cards
    # stay in sight.
    parts.append(scene("delt_yaku", [face(0, BIG_BANNER[2], big)],
                       [cast(0, 0, *BIG_BANNER[:2], pivot=(BIG_BANNER[2][0] / 2, BIG_BANNER[2][1] / 2))],
                       [bank(60, {0: [("hide", False, [(0, 0)]), ("pattern", False, [(0, b)]),
                                      ("scale_x", False, [(0, 1.3), (8, 1)]), ("scale_y", False, [(0, 1.3), (8, 1)])]})
                        for b in range(len(classes))]))

    def banner(file, crop, place, number_at, locator, number_scale):
        """A class banner at place (x, y, (w, h)) and its win number's locator, whose right edge the units
        digit stands on; the locator is no child of the banner, so the banner's appear scale does not
        carry the number over the cards or the hit list."""
        locator_cast = 25 if locator else 3
        size = place[2]
        faces = [face(0, size, [crop]), face(1, None, [])]
        casts = [cast(0, 0, place[0], place[1], pivot=(size[0] / 2, size[1] / 2))]
        for c in range(1, locator_cast + 1):
            if c == locator_cast:
                casts.append(cast(c, 1, number_at[0], number_at[1], scale=(number_scale, number_scale)))
            else:
                casts.append(cast(c, 1, 0, 0, parent=0))
        every = range(locator_cast + 1)
        appear = {c: [fade(8, "00FFFFFF", "FFFFFFFF")] for c in every}
        appear[0] += [("scale_x", False, [(0, 1.4), (7, 1)]), ("scale_y", False, [(0, 1.4), (7, 1)])]
        hold = {c: [("material", True, [(0, "FFFFFFFF")])] for c in every}
        leave = {c: [fade(8, "FFFFFFFF", "00FFFFFF")] for c in every}
        return scene(file, faces, casts, [bank(8, appear), bank(60, hold), bank(8, leave)])

    for i, _ in enumerate(classes):
        c = i + 1
        group = next(g for g, (lo, hi) in enumerate(s["groups"]) if lo <= c <= hi)
        high = c >= s["cast25"]
        parts.append(banner("yaku_%02d_%02d" % (group, c), big[i], BIG_BANNER, BIG_NUMBER, high, 1.0))
        parts.append(banner("small_yaku_%02d_%02d" % (group, c), small[i], SMALL_BANNER, SMALL_NUMBER, high,
                            SMALL_NUMBER_SCALE))
    parts.append(number_scene("Num_01", 7, (28, 40), 0, d0))
    return name, "\n\n".join(parts) + "\n"


def hit_list(s):
    """The hit list: a row per class with its count (old and new count: track 4's frame the count, 0 shows,
    1..3 the emphasis), the count effects of 7..10 and the slots' places."""
    name = "po_list_yaku" + s["set"]
    classes = s["classes"]
    sheet = Sheet(512)
    # A row holds the longest class name (16 letters of 8 pixels) and its count beside it, right of hand
    # 1's fifth card (to x 1100) and inside the window (1280): 1102..1238 and 1242..1274. The count
    # effects are frames about the count, which stays readable under them.
    rows = [sheet.crop(136, 24, c, TIER_COLOURS[min(3, i // 4)]) for i, c in enumerate(classes)]
    counts = [sheet.crop(32, 24, "x%d" % n, "FF101018") for n in range(11)]
    effects = [sheet.crop(36, 28, "%d!" % n, colour, shape="frame")
               for n, colour in ((7, "FFE04040"), (8, "FFE08040"), (9, "FFE0C040"), (10, "FFFFFFFF"))]
    parts = [header("Deca poker's hit list (%s): a row per class (list_yaku_CC: 0 appear, 1 shown, 2 counted "
                    "again, 5 leave; cast 2 the numbers' colour, cast 3 their place), the count (%s), the count "
                    "effects of 7 to 10 (count_effect) and the ten slots (Pos_list_yaku)."
                    % ("DEUCES WILD" if not s["set"] else "4 OF A KIND SPECIAL", s["count"]), name),
             sheet.text(name)]
    for i, _ in enumerate(classes):
        faces = [face(0, (136, 24), [rows[i]]), face(1, None, [])]
        casts = [cast(0, 0, 0, 0, pivot=(68, 12)), cast(1, 1, 0, 0), cast(2, 1, 0, 0), cast(3, 1, 88, 0)]
        every = range(4)
        banks = [bank(8, {c: [fade(8, "00FFFFFF", "FFFFFFFF")] for c in every}),
                 bank(30, {c: [("material", True, [(0, "FFFFFFFF")])] for c in every}),
                 bank(10, {c: [("material", False, [(0, "FFFFE060"), (9, "FFFFFFFF")])] for c in every}),
                 bank(30, {c: [] for c in every}), bank(30, {c: [] for c in every}),
                 bank(8, {c: [fade(8, "FFFFFFFF", "00FFFFFF")] for c in every})]
        parts.append(scene("list_yaku_%02d" % (i + 1), faces, casts, banks))
    faces = [face(0, (32, 24), counts)]
    casts = [cast(0, 0, 0, 0, pivot=(16, 12))]
    # A pulse rests at full size at both ends: a track applied before it plays (every track of a number is
    # applied once when it is first shown) leaves the count at its size.
    pulse = lambda peak, frames: [("scale_x", False, [(0, 1), (frames // 3, peak), (frames, 1)]),
                                  ("scale_y", False, [(0, 1), (frames // 3, peak), (frames, 1)])]
    # The count's own pulses fill their banks of 10, ending on frame 9, the last one played.
    parts.append(scene(s["count"], faces, casts,
                       [bank(10, shown([0]))] + [bank(10, {0: pulse(p, 9)}) for p in (1.3, 1.6, 2.0)]
                       + [bank(11, {0: [("pattern", False, [(k, k) for k in range(11)])]})]))
    parts.append(scene("count_effect", [face(0, (36, 28), effects)], [cast(0, 0, 0, 0, pivot=(18, 14))],
                       [bank(20, {0: [("hide", False, [(0, 0)]), ("pattern", False, [(0, k)])] + pulse(1.1, 10)})
                        for k in range(4)]))
    places = {}
    for k, c in enumerate(s["slots"]):
        places.setdefault(c, (1170, 524 + 26 * k))
    count = max(places) + 1
    casts = [cast(c, 0, *places.get(c, (0, 0))) for c in range(count)]
    parts.append(scene("Pos_list_yaku", [face(0, None, [])], casts, [bank(10, {c: [] for c in range(count)})]))
    return name, "\n\n".join(parts) + "\n"


def pay_table(s):
    """The upper screen's pay table: background by payout band, the table base (class names and the value
    places), the top class's panel with its example hand and its value panel, the rows' highlights, the top
    win effects, the example cards and the values."""
    name = "po_top" + s["set"]
    classes = s["classes"]
    top = len(classes)
    sheet = Sheet(1024)
    bands = [sheet.crop(128, 96, label, colour) for label, colour in
             (("  ", "FF142048"), ("  ", "FF143820"), ("  ", "FF483414"))]
    base = sheet.crop(256, 24, "WIN CLASS          PAYS", "FF181828")
    names = [sheet.crop(256, 24, c, "FF202030") for c in classes]
    hit = sheet.crop(64, 16, "  ", "60FFE060")
    top_panel = sheet.crop(512, 32, classes[-1], "FF603010")
    credit = [sheet.crop(128, 32, "  ", colour) for colour in ("FF402010", "FFA06010")]
    glow = sheet.crop(64, 16, "WIN", "80FFFFFF")
    cards = []
    for code in range(52):
        rank = "A23456789TJQK"[code % 13]
        cards.append(sheet.crop(40, 56, rank + "SHCD"[code // 13], "FFF0F0F0" if code // 13 in (0, 2)
                                else "FFF0D0D0"))
    d0 = digit_crops(sheet, 32, 44)
    parts = [header("Deca poker's upper pay table (%s): BG by payout band (banks 0, 2 and 3; 1 as 2), the table "
                    "base (yaku_base: the class names, the values' places at the casts listed in the code), the top "
                    "class's panel (yaku_%02d_base: the example cards at casts 6 to 15) and value panel "
                    "(yaku_%02d_credit: 0 and 1 narrow, 2 and 3 wide, 1 and 3 lit; the value at cast 5), the rows' "
                    "highlights (yaku_CC_effect: 0 the hit's blink, 1 lit), the top win effects, the example "
                    "cards (cast 1 the card code) and the values (Num_05, Num_04, Num_03: six digits)."
                    % ("DEUCES WILD" if not s["set"] else "4 OF A KIND SPECIAL", top, top), name),
             sheet.text(name)]
    parts.append(scene("BG", [face(0, (1280, 1024), bands)], [cast(0, 0, 640, 512, pivot=(640, 512))],
                       [bank(60, {0: [("pattern", True, [(0, p)])]}) for p in (0, 1, 1, 2)]))
    # Class c's row: c = 1 at the bottom; the name and the value on one line.
    row_y = {c: 980 - 48 * (c - 1) for c in range(1, top)}
    places = s["places"]
    name_casts = [c for c in range(1, max(places) + 1) if c not in places]
    count = max(places) + 1
    faces = [face(0, (1100, 36), [base]), face(1, None, [])]
    casts = [cast(0, 0, 640, 330, pivot=(550, 18))]
    for i, _ in enumerate(classes[:-1]):
        faces.append(face(2 + i, (384, 36), [names[i]]))
    for c in range(1, count):
        if c in places:
            casts.append(cast(c, 1, 1160, row_y[places.index(c) + 1]))
        elif name_casts.index(c) < top - 1:
            k = name_casts.index(c)
            casts.append(cast(c, 2 + k, 300, row_y[k + 1], pivot=(192, 18)))
        else:
            casts.append(cast(c, 1, 0, 0))
    parts.append(scene("yaku_base", faces, casts, [bank(60, {c: [] for c in range(count)})]))
    faces = [face(0, (1100, 68), [top_panel]), face(1, None, [])]
    casts = [cast(0, 0, 640, 70, pivot=(550, 34))] + [cast(c, 1, 0, 0) for c in range(1, 6)]
    casts += [cast(6 + i, 1, 100 + 60 * i + (60 if i >= 5 else 0), 200) for i in range(10)]
    parts.append(scene("yaku_%02d_base" % top, faces, casts, [bank(60, {c: [] for c in range(16)})]))
    faces = [face(0, (300, 64), credit), face(1, (420, 64), credit), face(2, None, [])]
    casts = [cast(0, 0, 1080, 200, pivot=(150, 32)), cast(1, 1, 1020, 200, pivot=(210, 32))]
    casts += [cast(c, 2, 0, 0) for c in range(2, 5)] + [cast(5, 2, 1200, 200)]
    lit = lambda narrow, on: {0: [("hide", False, [(0, 0 if narrow else 1)]), ("pattern", True, [(0, on)])],
                              1: [("hide", False, [(0, 1 if narrow else 0)]), ("pattern", True, [(0, on)])],
                              2: [], 3: [], 4: [], 5: []}
    parts.append(scene("yaku_%02d_credit" % top, faces, casts,
                       [bank(30, lit(True, 0)), bank(30, lit(True, 1)), bank(30, lit(False, 0)),
                        bank(30, lit(False, 1))]))
    for c in range(1, top + 1):
        y = row_y[c] if c < top else 200
        width = 1100 if c < top else 1200
        faces = [face(0, (width, 40 if c < top else 150), [hit])]
        blink = {0: [("material", True, [(0, "FFFFFFFF"), (11, "40FFFFFF"), (22, "FFFFFFFF")])]}
        parts.append(scene("yaku_%02d_effect" % c, faces, [cast(0, 0, 640, y, pivot=(width / 2, 20 if c < top
                                                                                      else 75))],
                           [bank(22, blink), bank(30, {0: [("material", True, [(0, "FFFFFFFF")])]})]))
    highs = top - s["high"] + 1
    parts.append(scene("win_card_effect", [face(0, (1200, 150), [glow])], [cast(0, 0, 640, 200, pivot=(600, 75))],
                       [bank(30, {0: [fade(30, "FFFFFFFF", "00FFFFFF"), ("scale_y", False, [(0, 1), (29, 1.3)])]})
                        for _ in range(highs)]))
    parts.append(scene("small_card", [face(0, None, []), face(1, (50, 70), cards)],
                       [cast(0, 0, 0, 0), cast(1, 1, 0, 0, pivot=(25, 35))], [bank(30, {0: [], 1: []})]))
    parts.append(number_scene("Num_05", 6, (26, 36), 0, d0))
    parts.append(number_scene("Num_04", 6, (30, 42), 0, d0))
    parts.append(number_scene("Num_03", 6, (40, 55), 0, d0))
    return name, "\n\n".join(parts) + "\n"


def double_up():
    """The double-up panel: the dealer's face (High_Low), the credit panel with its four values at casts 22 to
    25, the message panel and the stage title; banks as the code names them."""
    name = "po_double_up"
    sheet = Sheet(1024)
    faces = [sheet.crop(160, 48, "DEALER " + f, "FF602020") for f in
             ("?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K")]
    panel = sheet.crop(512, 48, "STAKE    DOUBLE     WIN      KEPT", "FF182838")
    lit = [sheet.crop(256, 24, label, "C0E0A020") for label in ("DOUBLE UP", "HALF DOUBLE")]
    # Message 0 is the pick's prompt: it names the buttons, and while it is up each of the player's four
    # cards has its button written below it (the cards' places of hand 1's frame, below the frame's bottom
    # at y 760).
    messages = [sheet.crop(384, 32, m, "FF203050") for m in ("SELECT 2 TO 5 OR TOUCH A CARD", "WIN", "PUSH")]
    picks = [sheet.crop(160, 36, "SELECT %d" % (k + 2), "FF206040") for k in range(4)]
    title = sheet.crop(256, 40, "DOUBLE UP", "FFA02020")
    d0 = digit_crops(sheet, 20, 28)
    parts = [header("Deca poker's double-up panel: the dealer's face (High_Low: 0 appear, 1 shown, 2f and 2f + 1 "
                    "face f of 2 to K, 26 and 27 the ace, 28 leave), the credit panel (Credit: 0 appear, 1 shown, "
                    "2 DOUBLE UP lit, 3 HALF DOUBLE lit, 5 leave; the values at casts 22 to 25), the message panel "
                    "(Message: 2m appear and 2m + 1 shown for message m, 6 leave; casts 1 to 4 the pick's "
                    "button names, shown with message 0), the stage title "
                    "(Double_Up_Title: 0 appear, 1 shown, 2 settle) and the values (Num_c_00: seven digits, 7 "
                    "and 8 the highlights).", name), sheet.text(name)]

    def banked(banks_of, casts):
        return [bank(end, {c: tracks(c) for c in casts}) for end, tracks in banks_of]

    appear = lambda c: [fade(8, "00FFFFFF", "FFFFFFFF")]
    still = lambda c: [("material", True, [(0, "FFFFFFFF")])]
    leave = lambda c: [fade(8, "FFFFFFFF", "00FFFFFF")]
    # The dealer's face: the pattern of face f on its two banks.
    banks = []
    for b in range(29):
        f = 0 if b < 2 or b == 28 else b // 2 + 1 if b < 26 else 1
        pattern = [("pattern", False, [(0, f)])]
        kind = appear if b % 2 == 0 and b < 28 else still if b < 28 else leave
        banks.append(bank(8 if b % 2 == 0 else 30, {0: kind(0) + pattern}))
    parts.append(scene("High_Low", [face(0, (320, 96), faces)], [cast(0, 0, 640, 120, pivot=(160, 48))], banks))
    casts = [cast(0, 0, 640, 300, pivot=(512, 48)), cast(1, 1, 640, 230, pivot=(256, 24))]
    casts += [cast(c, 2, 0, 0) for c in range(2, 22)]
    casts += [cast(22 + i, 2, 330 + 220 * i, 384) for i in range(4)]
    every = range(26)
    overlay = lambda k: {**{c: still(c) for c in every}, 1: [("hide", False, [(0, 0)]), ("pattern", False, [(0, k)]),
                                                            ("material", True, [(0, "FFFFFFFF"), (8, "60FFFFFF"),
                                                                                (16, "FFFFFFFF")])]}
    hidden = lambda tracks: {**{c: tracks(c) for c in every}, 1: [("hide", False, [(0, 1)])]}
    parts.append(scene("Credit", [face(0, (1024, 96), [panel]), face(1, (512, 48), lit), face(2, None, [])], casts,
                       [bank(8, hidden(appear)), bank(30, hidden(still)), bank(16, overlay(0)), bank(16, overlay(1)),
                        bank(30, hidden(still)), bank(8, hidden(leave))]))
    banks = []
    for b in range(7):
        m = b // 2 if b < 6 else 0
        kind = leave if b == 6 else appear if b % 2 == 0 else still
        motions = {0: kind(0) + [("pattern", False, [(0, m)])]}
        for k in range(1, 5):
            motions[k] = kind(k) + [("hide", False, [(0, 0 if m == 0 else 1)])]
        banks.append(bank(8 if b % 2 == 0 else 30, motions))
    # A face is drawn by one cast: each card's label has its own.
    casts = [cast(0, 0, 640, 440, pivot=(384, 32))] + [cast(k, k, PICK_LABELS[k - 1], 785, pivot=(80, 18))
                                                        for k in range(1, 5)]
    parts.append(scene("Message", [face(0, (768, 64), messages)] + [face(k + 1, (160, 36), [picks[k]])
                                                                     for k in range(4)], casts, banks))
    parts.append(scene("Double_Up_Title", [face(0, (512, 80), [title])], [cast(0, 0, 640, 40, pivot=(256, 40))],
                       [bank(8, {0: appear(0)}), bank(30, {0: still(0)}),
                        bank(10, {0: [("scale_x", False, [(0, 1.2), (9, 1)]), ("scale_y", False, [(0, 1.2), (9, 1)])]})]))
    parts.append(number_scene("Num_c_00", 7, (28, 40), 2, d0))
    return name, "\n\n".join(parts) + "\n"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for schedule in (DW, BP):
        for make in (banners, hit_list, pay_table):
            name, text = make(schedule)
            with open(os.path.join(out, name + ".mset"), "w") as f:
                f.write(text)
    name, text = double_up()
    with open(os.path.join(out, name + ".mset"), "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
