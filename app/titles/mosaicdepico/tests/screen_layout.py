#!/usr/bin/env python3
"""What the player must read in MosaicDePico's wins, its double-up and after it: saved frames of the real program,
headless.

A forced ANY win and a forced line win: at each one's double-up choice the backdrop's meter reads the game's win
(the backup's) on ANY WIN or LINE WIN and 0 on the other, its digits read against the font they are printed in,
whichever colour the meter blinks. Then DOUBLE UP: while the player picks one of the bottom row's three cells,
soft buttons 2 to 4 read LEFT / SELECT 2, MIDDLE / SELECT 3 and RIGHT / SELECT 4, a label over each of the three
cells reads its name and key (tesseract), in the cell's column and clear of its window, and each of the four
credit panels reads its caption whole above its number (BET, GAME WIN, WIN, KEPT). The try won and collected,
Pico is back in its place once the double-up has closed, its name read inside its picture.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, displays, picks, sets, wait_for  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402
from e2e.ocr import read_block, read_line  # noqa: E402

M = e2e.MOSAICDEPICO
ADVERTISE, BET, DUP_SELECT, DUP_PICK = M.rows("advertise", "bet", "dup_select", "dup_pick")
DEADLINE = 480.0
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
# The bottom row's symbol windows (ObjectMSC_SlotSymbol: cell centres 231 + 236 column, 242 + 236 row, each
# window 200 across), the players' LEFT, MIDDLE and RIGHT.
PLAYER_CELLS = [(131 + 236 * c, 614, 331 + 236 * c, 814) for c in range(3)]
PANELS = (("d_up_credit_01", "BET"), ("d_up_credit_02", "GAME WIN"), ("d_up_credit_03", "WIN"),
          ("d_up_credit_04", "KEPT"))
NUMBER_PLACES = 5  # the widest stake the panels show within DOUBLE UP TRY LIMIT
SETTLE_POLLS = 30  # Pico's leaving track and the idle one after it have begun
METER_PLACES = 7  # the meter's numbers (Num_02) show up to seven places


def _scene(set_name, scene):
    return sets.scene(os.path.join(DATA, set_name + ".mset"), scene)


_cast = sets.cast


def picture_box(set_name, scene):
    return sets.picture_box(os.path.join(DATA, set_name + ".mset"), scene)


def caption_band(scene):
    """A credit panel's caption band on the screen: its crop's label box, where the set prints the caption."""
    left, top, right, _ = picture_box("double_up", scene)
    with open(os.path.join(DATA, "double_up.mset")) as f:
        text = f.read()
    crop = re.search(r"^  face 0 image active size \d+ \d+ sheet 0 crop (\d+)", _scene("double_up", scene),
                     re.M).group(1)
    m = re.search(r"^  crop %s .* labelbox (\d+) (\d+) (\d+) (\d+)$" % crop, text, re.M)
    bx, by, bw, bh = (int(v) for v in m.groups()) if m else (0, 0, right - left, 84)
    return left + bx, top + by, left + bx + bw, top + by + bh


def number_box(scene):
    """The box the panel's number takes at its widest: its places right to left from the panel's cast 3."""
    x, y, _, _ = _cast(_scene("double_up", scene), 3)
    number = _scene("double_up", "Num_05")
    width, height = sets.face_size(number)
    places = [_cast(number, k) for k in range(NUMBER_PLACES)]
    return (x + min(p[0] - p[2] for p in places), y - places[0][3],
            x + max(p[0] - p[2] for p in places) + width, y - places[0][3] + height)


def check_panels(base):
    for scene, caption in PANELS:
        band = caption_band(scene)
        assert not sets.meet(band, number_box(scene)), "%s's number sits on its caption" % caption
        # The captions' print reads best enlarged less than read_line enlarges.
        read = " ".join(read_block(base + "_0.dds", (band[0] + 4, band[1] + 3, band[2] - 4, band[3] - 1),
                                   "%s_%s.png" % (base, scene)))
        assert picks.reads(read, caption), "the %s panel's caption reads %r" % (caption, read)


def meter_cells():
    """ANY WIN's and LINE WIN's digit places on the screen, highest first: the meter's casts 13 and 14 (children of
    its cast 0), each the right edge of its number's lowest place."""
    meter = _scene("main", "WIN_Meter")
    x0, y0, _, _ = _cast(meter, 0)
    number = _scene("main", "Num_02")
    width, height = sets.face_size(number)
    places = [_cast(number, k) for k in range(METER_PLACES)]
    out = {}
    for name, cast in (("ANY WIN", 13), ("LINE WIN", 14)):
        x, y, _, _ = _cast(meter, cast)
        out[name] = sorted((x0 + x + dx - px, y0 + y + dy - py, x0 + x + dx - px + width, y0 + y + dy - py + height)
                           for dx, dy, px, py in places)
    return out


def check_meter(p, base, line, digits):
    """The meter of the game just played: its win on LINE WIN (a line win) or ANY WIN (an ANY win), 0 on the other."""
    win = p.s()["win"]
    assert win != 0, "the forced game won nothing"
    want = {"ANY WIN": "0" if line else str(win), "LINE WIN": str(win) if line else "0"}
    picture = save_frame(p.game, base)
    for name, cells in meter_cells().items():
        read = displays.read_figure(picture, cells, digits)
        assert read == want[name], "%s reads %r where the backup's win %d gives %s" % (name, read, win, want[name])


def check_pico(base):
    left, top, right, bottom = picture_box("pico_anime", "pico")
    assert 0 <= left and right <= 1280 and 0 <= top and bottom <= 1024, "Pico's place %s" % ((left, top, right,
                                                                                              bottom),)
    # Its name along the bottom of its picture, inside the outline.
    read = read_line(base + "_0.dds", (left + 6, top + 170, right - 6, bottom - 6), base + "_pico.png")
    assert picks.reads(read, "PICO"), "Pico's picture reads %r" % read


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "mosaicdepico_layout_", boards, profile=M, forced=True, backend="gl",
                     deadline=DEADLINE) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = e2e.SlotPlay(p)
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(98, M.title)  # block 1's selected-title byte
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "MosaicDePico's attract wait")
        p.insert(100)
        digits = displays.font_digits()
        try:
            play.spin("any 20")
            p.wait_mode(DUP_SELECT, "the ANY win's double-up choice")
            check_meter(p, base, False, digits)
            play.settle()
            play.spin("line 20")
            p.wait_mode(DUP_SELECT, "the double-up choice")
            check_meter(p, base, True, digits)
        except AssertionError:
            keep_picture(base, "the win meter")
            raise
        p.force("dup", "win")
        p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP")
        wait_for("the pick offered", lambda: p.mode() == DUP_PICK, DEADLINE)
        p.cp.polls(30)  # the pick's faces and labels are up
        save_frame(p.game, base)
        try:
            picks.check_buttons(base)
            picks.check_labels(base, M.title, PLAYER_CELLS)
            check_panels(base)
            p.hold(SEL2, lambda: p.mode() != DUP_PICK, "LEFT")
            play.settle()  # the won try collected: the double-up closes
            p.wait_mode(BET, "bet reception")
            p.cp.polls(SETTLE_POLLS)
            save_frame(p.game, base)
            check_pico(base)
        except AssertionError:
            keep_picture(base, "the double-up and after")
            raise
    print("mosaicdepico screen layout: the win meter reads the backup's wins, the double-up's pick names its keys on "
          "the soft buttons and over its cells, its panels read their captions above their numbers, and Pico is back "
          "in its place after it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
