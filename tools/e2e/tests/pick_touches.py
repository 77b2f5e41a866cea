#!/usr/bin/env python3
"""A choice drawn as buttons is taken by a touch on them: the real program played headless, every choice made
on the touch panel alone.

The game frame's soft buttons (every title's): in bet reception a touch on the drawn BET face raises the bet and
one on the bet-down face lowers it again; at the double-up choice a touch on the DOUBLE UP face enters the pick and
one on the COLLECT face collects the win into the credit. Zephyr's double-up pick (every slot title's): soft
buttons 2 to 4 read LEFT, MIDDLE and RIGHT; a touch on each takes that pick, as SELECT 2 to 4 do. Nocturne's bonus: a touch on each of its three doors takes that door,
and a touch on a Shotgun target shoots it. Each face is touched just inside its lower right corner, where the
art's description (Soft_ConPane.mset, Bonus_Intro.mset, Bonus_01.mset) draws it, so the whole face is the
button and not only its middle. A touch that takes nothing within TAP_POLLS polls of the control-panel board
fails the test.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import e2e  # noqa: E402
from e2e import nocturne, picks  # noqa: E402

Z, N = e2e.ZEPHYR, e2e.NOCTURNE
DUP_SELECT, DUP_PICK = Z.rows("dup_select", "dup_pick")
DEADLINE = 480.0
TITLE_BYTE = 98  # block 1's selected title
NOCTURNE_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "titles",
                             "nocturne", "data")
INSET = 4  # pixels inside a face's lower right corner
# A touch is taken on the frame that sees it start; the program polls the board once a frame, so this many
# polls are as many frames whatever the load: the pick's dealer reel has stopped long before.
TAP_POLLS, TAP_GAP = 600, 10


def face_boxes(set_name, faces):
    """The boxes (left, top, right, bottom) of each (scene, face, cast): the face's size about the cast's pivot."""
    with open(os.path.join(NOCTURNE_DATA, set_name)) as f:
        text = f.read()
    boxes = []
    for name, face, cast in faces:
        start = text.index("scene %s\n" % name)
        block = text[start:text.find("\nscene ", start + 1)]
        width, height = (int(v) for v in re.search(r"^  face %d image active size (\d+) (\d+)" % face, block,
                                                   re.M).groups())
        x, y, px, py = (int(v) for v in re.search(r"^  cast %d face %d at (-?\d+) (-?\d+) scale 1 1 pivot (\d+) (\d+)"
                                                  % (cast, face), block, re.M).groups())
        boxes.append((x - px, y - py, x - px + width, y - py + height))
    return boxes


SOFT = picks.soft_button_boxes()  # the game frame's five faces, bet-down first
DOORS = face_boxes("Bonus_Intro.mset", (("BG", 1, 1), ("BG", 2, 2), ("BG", 3, 3)))
TARGETS = face_boxes("Bonus_01.mset", (("Zombie_01", 0, 0), ("Zombie_02", 0, 0), ("Zombie_03", 0, 0)))


def corner(box):
    return box[2] - INSET, box[3] - INSET


def lamps(p):
    """The control panel's lamps as the board shows them: PAYOUT, SELECT 1 to 5, START."""
    return [v == "1" for v in re.search(r"lamps((?: [01])+)", p.cp.show()).group(1).split()]


def tap_until(p, box, taken, what, lamp=None, meanwhile=None, stored=False):
    """Touches a face until taken() holds (read from the backup, which may lag a store behind).

    stored: a touch is made again only once the backup holds a set stored after the last one, for a face a
    second touch would act on again (BET raises the bet once more).

    lamp: the choice's lamp (1 to 5 SELECT 1 to 5), lit while the choice is open: the face is touched only then,
    and no more once it has gone dark after a touch, so no touch lands in what the choice leads to (12 Balette's
    targets lie under the doors).
    meanwhile: called while the lamp is dark before any touch (the Shotgun's START that skips its intro)."""
    x, y = corner(box)
    start, touched = p.cp.requests(), False
    while not taken():
        assert p.cp.requests() < start + TAP_POLLS, \
            "a touch at %d,%d on %s %s took nothing in %d polls" % (x, y, what, box, TAP_POLLS)
        if lamp is None or lamps(p)[lamp]:
            p.tap(x, y)
            touched = True
            if stored:
                p.wait("a store after the touch on %s" % what,
                       p.stored_since(e2e.backup.journal_sequence(p.save)))
                continue
        elif touched:
            p.wait("%s taken" % what, taken)
            return
        elif meanwhile is not None:
            meanwhile()
        p.cp.polls(TAP_GAP)


def bet_faces(p):
    """Bet reception's BET face raises the stored bet by one and the bet-down face takes it back."""
    p.wait_mode(Z.row("bet"), "bet reception")
    before = p.s()["bet"]
    tap_until(p, SOFT[1], lambda: p.s()["bet"] != before, "the BET face", stored=True)
    assert p.s()["bet"] == before % Z.max_bet + 1, "BET from %d made %d" % (before, p.s()["bet"])
    tap_until(p, SOFT[0], lambda: p.s()["bet"] != before % Z.max_bet + 1, "the bet-down face", stored=True)
    assert p.s()["bet"] == before, "bet-down did not take the bet back to %d: %d" % (before, p.s()["bet"])


def collect_face(p):
    """A won game's COLLECT face at the first offer: the win goes into the credit, no try is played."""
    e2e.SlotPlay(p).spin("win 1 20")
    p.wait_mode(DUP_SELECT, "the double-up choice")
    s = p.s()
    credit, stake, tries = s["credit"], s["dup_stake"], s["dup_played"]
    tap_until(p, SOFT[4], lambda: p.mode() != DUP_SELECT, "the COLLECT face", lamp=5, stored=True)
    p.wait_mode(Z.rows(*Z.resting), "bet reception after COLLECT")
    p.wait("the collected win in the credit", lambda: p.s()["credit"] == credit + s["rate"] * stake)
    assert p.s()["dup_played"] == tries, "COLLECT played a double-up: %r" % p.s()


def zephyr_picks(p):
    """One double-up try per face, LEFT first, each entered by a touch on the DOUBLE UP face: the stored pick is
    the face touched."""
    play = e2e.SlotPlay(p)
    for k, box in enumerate(picks.button_boxes()):
        name = picks.PICKS[k][0]
        if p.mode() != DUP_SELECT:
            play.spin("win 1 20")
            p.wait_mode(DUP_SELECT, "the double-up choice")
        p.force("dup", "win")
        tap_until(p, SOFT[2], lambda: p.mode() == DUP_PICK, "the DOUBLE UP face", lamp=1)
        tap_until(p, box, lambda: p.s()["dup_pick"] == k + 1, "the %s face" % name)
        # The try plays out: back to the choice, or to bet reception after a lost one.
        p.wait("the %s try's end" % name, lambda: p.mode() not in Z.rows("dup_pick", "dup_reveal"))


class DoorTaps(nocturne.BonusPlay):
    """The bonus as BonusPlay plays it, the doors and the Shotgun target taken by touches: the doors LEFT first."""

    def __init__(self, cab):
        super().__init__(cab)
        self.doors = []

    def _act(self, mode):
        s = self.s()
        if mode == nocturne.SELECT:
            d = len(self.doors)
            assert d < 3 and not s["doors"][d], "door %d is no longer free at the doors: %r" % (d, s["doors"])
            tap_until(self.cab, DOORS[d], lambda: self.s()["doors"][d] != 0, "door %d" % d, lamp=d + 2)
            self.doors.append(d)
            return True
        if mode == nocturne.SHOTGUN and s["shotgun_pick"] == 0:
            with_card = [t for t in range(3) if s["shotgun_extra"][t]]
            t = with_card[0] if with_card else 0
            # START skips the intro movie; the targets' lamps light once they stand.
            tap_until(self.cab, TARGETS[t], lambda: self.s()["shotgun_pick"] != 0, "Shotgun target %d" % t,
                      lamp=t + 2, meanwhile=lambda: self.cab.press(e2e.START))
            assert self.s()["shotgun_pick"] == t + 1, "the touched target %d is not the one shot: %r" % (t, self.s())
            return True
        return super()._act(mode)


def nocturne_doors(p):
    p.stop()
    p.set_setting(TITLE_BYTE, N.title)
    p.profile = N
    p.start()
    # The credit left from Zephyr's games takes the title to bet reception.
    p.turn_key_until(lambda: p.mode() in N.rows("advertise", "bet"), "Nocturne's start")
    p.insert(1000)
    e2e.SlotPlay(p).spin("bonus 0 2 1")  # Shotgun and 12 Balette give extra cards: three visits to the doors
    p.wait_mode(nocturne.INTRO, "the bonus")
    bonus = DoorTaps(p)
    bonus.play()
    assert bonus.doors == [0, 1, 2], "the doors taken by touch: %r" % bonus.doors


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "pick_touches_", boards, profile=Z, forced=True,
                     deadline=DEADLINE) as p:
        p.first_start(Z.row("advertise"))
        p.insert(100)
        bet_faces(p)
        collect_face(p)
        zephyr_picks(p)
        nocturne_doors(p)
    print("pick touches: BET, bet-down, COLLECT, DOUBLE UP, each pick face, door and Shotgun target is taken by a "
          "touch on it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
