#!/usr/bin/env python3
"""What the player must read on Nocturne's screens: saved frames of the real program played headless.

A forced win taken into the double-up: once the dealer's reel is revealed, each dealer shown beside the reel
window stands whole on the screen, its outline seen on all four sides. A forced bonus game: at the doors the
prompt reads SELECT 2 TO 4 OR TOUCH A DOOR! and each door names its key, LEFT SELECT 2, MIDDLE SELECT 3 and
RIGHT SELECT 4; every game's title stands clear of the counter and the bet level's panel, and in 12 Balette, the
first game behind them, the title reads whole, TOUCH A TARGET (tesseract).

The bottom frame's message line reads whole and stands clear of the panels at the top of the screen (the counter,
the 243 WAYS panel, the bet level's panel and the double-up's banner): DOUBLE UP, HALF DOUBLE OR COLLECT in the
double-up's choice, SELECT PLAYERS REEL in its pick, and the spin's GOOD LUCK!, which stays up at the doors and in
12 Balette over the counter's bonus total. Its box is where tesseract finds its words anywhere on the screen.
In the bonus the counter's caption, x BET / BONUS WIN, reads whole and clear of the counter's three figures.
The message line, which prints low on this title's screen, is left out while the help window stands over it.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, picks, sets, wait_for  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402
from e2e.nocturne import BALETTE, CHOICE_KEYS, MACHINEGUN, SELECT, SHOTGUN, BonusPlay  # noqa: E402
from e2e.ocr import read_line, read_words  # noqa: E402
from e2e.panels import HELP, open_window, window_gone  # noqa: E402

N = e2e.NOCTURNE
DUP_SELECT, DUP_PICK = N.rows("dup_select", "dup_pick")
DEADLINE = 480.0
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
# The doors screen (Bonus_Intro.mset): the prompt's panel and the three doors' names, each inside its picture.
PROMPT = (260, 180, 1020, 240)
DOORS = [((x - 130, 470, x + 130, 530), text)
         for x, text in ((260, "LEFT SELECT 2"), (640, "MIDDLE SELECT 3"), (1010, "RIGHT SELECT 4"))]
SETTLE_POLLS = 60  # the doors, the game's title and the dealers have come in
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
DEALER_OUTLINE = (0x40, 0x60, 0x80)  # the dealers' crops' colour, which their pictures' outlines take
DEALER_BOB = 8  # a dealer's loop lifts it by up to this many pixels


def set_box(set_name, scene):
    """The screen box of cast 0 of a scene of one of the title's sets, at rest."""
    return sets.picture_box(os.path.join(DATA, set_name + ".mset"), scene)


def outline_at(picture, x, y):
    width, _, pixels = picture
    if not (0 <= x < SCREEN_WIDTH and 0 <= y < SCREEN_HEIGHT):
        return False
    pixel = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
    return all(abs(c - o) <= 24 for c, o in zip(pixel, DEALER_OUTLINE))


def dealer_sides(picture, box):
    """The sides of a dealer's picture whose outline the frame shows (a dealer not shown shows none)."""
    left, top, right, bottom = box
    mid_x, mid_y = (left + right) // 2, (top + bottom) // 2
    sides = set()
    if any(outline_at(picture, x, mid_y) for x in range(left - 2, left + 3)):
        sides.add("left")
    if any(outline_at(picture, x, mid_y) for x in range(right - 3, right + 2)):
        sides.add("right")
    if any(outline_at(picture, mid_x, y) for y in range(top - DEALER_BOB - 2, top + 3)):
        sides.add("top")
    if any(outline_at(picture, mid_x, y) for y in range(bottom - DEALER_BOB - 3, bottom + 2)):
        sides.add("bottom")
    return sides


def check_dealers(picture):
    shown = 0
    for scene in ("dealer_01", "dealer_02"):
        box = set_box("double_up", scene)
        sides = dealer_sides(picture, box)
        if not sides:
            continue
        shown += 1
        assert sides == {"left", "right", "top", "bottom"}, "%s at %s shows only its %s" % (scene, box, sorted(sides))
    assert shown, "no dealer beside the revealed reel"


# The panels at the top of the screen, as (name, set, scene): the message line stands clear of them all.
TOP_PANELS = (("the counter", "Bonus_in", "Total_Bonus_Win"), ("the 243 WAYS panel", "Main", "BG_explanation"),
              ("the level's panel", "Main", "BG_side"), ("the double-up's banner", "double_up", "background"))
LINE_SLACK = 8  # words whose middles lie this close in height read as one line


def words_box(words, want):
    """The screen box of the run of words, side by side on one line, that reads want; None when none does."""
    lines = []
    for text, box in sorted(words, key=lambda w: (w[1][1] + w[1][3], w[1][0])):
        middle = (box[1] + box[3]) / 2
        line = next((line for line in lines if abs(line[0] - middle) <= LINE_SLACK), None)
        if line is None:
            lines.append((middle, [(text, box)]))
        else:
            line[1].append((text, box))
    for _, line in lines:
        line.sort(key=lambda w: w[1][0])
        for first in range(len(line)):
            for end in range(first + 1, len(line) + 1):
                run = line[first:end]
                if picks.reads(" ".join(text for text, _ in run), want):
                    boxes = [box for _, box in run]
                    return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                            max(b[3] for b in boxes))
    return None


def check_message(base, want, where):
    """The saved frame's message line reads want, clear of the panels at the top of the screen."""
    words = read_words(base + "_0.dds", base + "_message.png")
    box = words_box(words, want)
    assert box is not None, "%s: the message %s reads nowhere on the screen: %r" % (where, want, words)
    for name, set_name, scene in TOP_PANELS:
        panel = set_box(set_name, scene)
        assert not sets.meet(box, panel), "%s: the message %s at %s meets %s at %s" % (where, want, box, name, panel)


# The bonus counter's figures, as Num_07's five right-aligned 24 x 32 digits at Pos_Num_02's casts 1-3 (the
# level multiplier and the bet on the upper row, the bonus total below), on the screen.
DIGIT_W, DIGIT_H, DIGIT_STEP, COUNTER_DIGITS = 24, 32, 26, 5


def counter_figures():
    panel_x, panel_y = sets.cast(sets.scene(os.path.join(DATA, "Bonus_in.mset"), "Total_Bonus_Win"), 0)[:2]
    locators = sets.scene(os.path.join(DATA, "Bonus_in.mset"), "Pos_Num_02")
    boxes = []
    for index in (1, 2, 3):
        x, y = sets.cast(locators, index)[:2]
        right = panel_x + x
        boxes.append((right - DIGIT_STEP * (COUNTER_DIGITS - 1) - DIGIT_W, panel_y + y, right, panel_y + y + DIGIT_H))
    return boxes


def check_counter_caption(base):
    """In the bonus, the counter's caption reads whole and clear of its three figures."""
    words = read_words(base + "_0.dds", base + "_message.png")
    box = words_box(words, "x BET / BONUS WIN")
    assert box is not None, "the bonus counter's caption reads nowhere: %r" % words
    for figure in counter_figures():
        assert not sets.meet(box, figure), "the bonus counter's caption at %s meets a figure at %s" % (box, figure)


# The help window's picture on the main screen (Soft_ConPane's Help_Window: 1000 x 700 at 140, 120).
HELP_WINDOW = (140, 120, 1140, 820)


def check_help_over_message(picture):
    """With the help window up, no letter of the message line prints over the window's foot, where the title's
    message line stands: the letters are pure white, which the window's light grey border (at most E0E0E0 as
    it pulses) never is."""
    width, _, pixels = picture
    left, _, right, bottom = HELP_WINDOW
    white = [(x, y) for y in range(bottom - 30, bottom) for x in range(left, right)
             if pixels[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\xff\xff\xff"]
    assert not white, "the message line prints over the help window's foot: %d white pixels, the first at %s" % (
        len(white), white[:1])


def check_balette_title(base):
    # Every game's title stands clear of what stays up beside it; 12 Balette's is read.
    for game, set_name in (("Shotgun", "Bonus_01"), ("Machinegun", "Bonus_02"), ("12 Balette", "Bonus_03")):
        title = set_box(set_name, "Title")
        for name, box in (("the counter", set_box("Bonus_in", "Total_Bonus_Win")),
                          ("the level's panel", set_box("Main", "BG_side"))):
            assert not sets.meet(title, box), "%s's title %s meets %s at %s" % (game, title, name, box)
    title = set_box("Bonus_03", "Title")
    inner = (title[0] + 4, title[1] + 4, title[2] - 4, title[3] - 4)  # inside the title's outline
    read = read_line(base + "_0.dds", inner, base + "_balette.png")
    assert picks.reads(read, "TOUCH A TARGET"), "12 Balette's title reads %r" % read


# What the other two games show of their keys while they wait for a choice: Shotgun's three targets
# their names (each at the foot of its picture), Machinegun's prompt (its Title scene).
SHOTGUN_TARGETS = (("Zombie_01", "LEFT SELECT 2"), ("Zombie_02", "MIDDLE SELECT 3"), ("Zombie_03", "RIGHT SELECT 4"))
NAME_BAND = 40  # a target's name: the foot of its picture, on the screen


def shotgun_reads():
    boxes = []
    for scene, want in SHOTGUN_TARGETS:
        left, top, right, bottom = set_box("Bonus_01", scene)
        boxes.append(((left + 4, bottom - NAME_BAND, right - 4, bottom - 2), want))
    return boxes


def machinegun_reads():
    title = set_box("Bonus_02", "Title")
    return [((title[0] + 4, title[1] + 4, title[2] - 4, title[3] - 4), "SHOOT A MONITOR: SELECT 4, 3, 2")]


GAME_READS = {SHOTGUN: ("Shotgun", shotgun_reads), MACHINEGUN: ("Machinegun", machinegun_reads)}


class KeyReadingBonus(BonusPlay):
    """Plays the rest of the bonus; on entering Shotgun and Machinegun, first reads what the game shows
    of its keys off saved frames (a few, as the game's opening stands over them at first)."""

    def __init__(self, cab, base):
        super().__init__(cab)
        self.base, self.read = base, {}

    def _act(self, mode):
        if mode in GAME_READS and mode not in self.read:
            game, reads = GAME_READS[mode]
            seen = {}

            def keys_read():
                save_frame(self.cab.game, self.base)
                seen["read"] = [read_line(self.base + "_0.dds", box, "%s_keys%d.png" % (self.base, k))
                                for k, (box, _) in enumerate(reads())]
                return self.cab.mode() != mode or all(picks.reads(r, want) or picks.reads(r, want + "!")
                                                      for r, (_, want) in zip(seen["read"], reads()))
            try:
                wait_for("%s's keys" % game, keys_read, DEADLINE)
            except AssertionError:
                raise AssertionError("%s's keys never read: last read %r" % (game, seen.get("read")))
            self.read[mode] = seen["read"]
            assert self.cab.mode() == mode, "%s ended before its keys read: %r" % (game, seen["read"])
        return super()._act(mode)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "nocturne_layout_", boards, profile=N, forced=True, backend="gl",
                     deadline=DEADLINE) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = e2e.SlotPlay(p)
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(98, N.title)  # block 1's selected-title byte
        p.start()
        p.turn_key_until(lambda: p.mode() == N.row("advertise"), "Nocturne's attract wait")
        p.insert(1000)
        try:
            p.wait_mode(N.row("bet"), "bet reception")
            window_gone(p, "the title's panel")
            open_window(p, HELP, "the help window")
            check_help_over_message(save_frame(p.game, base))
            p.tap(*HELP)  # input 36 again: closed
            window_gone(p, "the help window closed")
            play.spin("win 20 40")
            p.wait_mode(DUP_SELECT, "the double-up choice")
            p.cp.polls(SETTLE_POLLS)
            save_frame(p.game, base)
            check_message(base, "DOUBLE UP, HALF DOUBLE OR COLLECT", "the double-up's choice")
            p.force("dup", "win")
            p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP")
            p.cp.polls(SETTLE_POLLS)
            save_frame(p.game, base)
            check_message(base, "SELECT PLAYERS REEL", "the double-up's pick")
            p.hold(SEL2, lambda: p.mode() != DUP_PICK, "LEFT")
            p.cp.polls(SETTLE_POLLS)
            check_dealers(save_frame(p.game, base))
            play.settle()

            play.spin("bonus 2 0 1")
            wait_for("the doors", lambda: p.mode() == SELECT, DEADLINE)
            p.cp.polls(SETTLE_POLLS)
            save_frame(p.game, base)
            read = read_line(base + "_0.dds", PROMPT, base + "_prompt.png")
            assert picks.reads(read, "SELECT 2 TO 4 OR TOUCH A DOOR!"), "the doors' prompt reads %r" % read
            for k, (box, want) in enumerate(DOORS):
                read = read_line(base + "_0.dds", box, "%s_door%d.png" % (base, k))
                assert picks.reads(read, want), "door %d reads %r, not %r" % (k + 1, read, want)
            check_message(base, "GOOD LUCK!", "the doors")
            check_counter_caption(base)
            p.hold(CHOICE_KEYS[0], lambda: p.mode() != SELECT, "the left door")
            wait_for("12 Balette", lambda: p.mode() == BALETTE, DEADLINE)
            p.cp.polls(SETTLE_POLLS)
            save_frame(p.game, base)
            check_balette_title(base)
            check_message(base, "GOOD LUCK!", "12 Balette")
            bonus = KeyReadingBonus(p, base)
            bonus.play()
            assert set(bonus.read) == set(GAME_READS), "the bonus played %s" % bonus.played
        except AssertionError:
            keep_picture(base, "nocturne's screens")
            raise
    print("nocturne screen layout: the dealers stand whole on the screen, the doors' prompt and every door name "
          "their keys, 12 Balette's title reads whole clear of the counter, Shotgun's targets and Machinegun's "
          "prompt name their keys, the message line reads clear of the top panels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
