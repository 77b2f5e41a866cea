#!/usr/bin/env python3
"""The bottom frame's money displays read as the backup's figures in every title: saved frames of the real
program, headless, at rest after a start with the credit, the rate and the game's win set in the backup.

Over the run's ten starts the credit walks every digit through every place of MEDALS (hundredths of a medal
under a MAX MEDALS of 99999) and the game's win through every place of WIN, CREDITS reads the credit at five
rates and BET the title's bet; the starts are shared out among the five titles, each in its own colours.
Each display shows the backup's figure, every digit in the same shape in every place (tools/e2e/displays.py).
"""
import argparse
import os
import re
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
import e2e  # noqa: E402
from e2e import backup, displays  # noqa: E402
from e2e.frames import crop, keep_picture, lit, save_frame  # noqa: E402

DEADLINE = 300.0
MAX_MEDALS_BYTE, MAX_MEDALS_99999 = 100, 9  # block 1: MAX MEDALS is 9999 + 10000 x the byte
TITLE_BYTE = 98  # block 1's selected title
# Rate indexes (backup.RATES) the walk cycles through, so CREDITS reads at more than one rate.
WALK_RATES = (7, 3, 0, 6, 1)
# The walk's steps by title: every step k once, so every digit stands in every place in some title's
# colours (the places stand where they stand in every title).
STEPS = ((e2e.ZEPHYR, (0, 1, 2, 3)), (e2e.NOCTURNE, (4, 5)), (e2e.MOSAICDEPICO, (6, 7)), (e2e.REGENT, (8,)),
         (e2e.DECA_POKER, (9,)))
LOADED_POLL = 2.0  # seconds between looks at a loading screen


def figure(k, places):
    """A number whose place i holds the digit (i + k) mod 10."""
    return sum(((i + k) % 10) * 10 ** i for i in range(places))


def loaded(p, profile, base, mark):
    """Waits until the title's screen is up: the new run has reached its medal-bank window (it then takes a
    frame request), then the bottom frame's panel is drawn below the MEDALS digits (the loading page is black
    there)."""
    p.wait(profile.name + " started", lambda: "medalbank: window mode" in p.output()[mark:])
    left, _, right, bottom = displays.boxes()["MEDALS"]

    def up():
        time.sleep(LOADED_POLL)
        return lit(crop(save_frame(p.game, base), (left, bottom, right, bottom + 4)))
    p.wait(profile.name + "'s screen loaded", up)


def show(p, profile, base, credit, rate, win):
    """Restarts the program with the figures in the backup and waits for them on the screen."""
    p.stop()
    backup.patch(p.save, backup.COMMON, backup.CREDIT, struct.pack("<I", credit))
    backup.patch(p.save, backup.COMMON, backup.RATE, struct.pack("<I", rate))
    backup.patch(p.save, backup.COMMON, backup.WIN, struct.pack("<I", win))
    p.set_setting(TITLE_BYTE, profile.title)
    p.profile = profile
    mark = p.mark()
    p.start()
    loaded(p, profile, base, mark)
    p.cp.polls(20)  # the displays have taken the figures


def check(p, profile, base, places, digits):
    s = p.s()
    want = displays.expected(s, profile.total_bet(s) // s["rate"], s["win"])
    picture = save_frame(p.game, base)
    for name, cells in places.items():
        try:
            digits.check(picture, cells, want[name], "%s's %s (credit %d, rate %d)" % (profile.name, name, s["credit"],
                                                                                     s["rate"]))
        except AssertionError:
            keep_picture(base, "%s's %s" % (profile.name, name))
            raise


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    places, digits = displays.places(), displays.DigitShapes()
    with e2e.Cabinet(args.game, args.data, "money_displays_", boards, profile=e2e.ZEPHYR, backend="gl",
                     deadline=DEADLINE) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.set_setting(MAX_MEDALS_BYTE, MAX_MEDALS_99999)  # read at the next start
        for profile, steps in STEPS:
            for k in steps:
                show(p, profile, base, figure(k, 7), WALK_RATES[k % len(WALK_RATES)], figure(9 - k, 7))
                check(p, profile, base, places, digits)
    print("money displays: every digit in every place of the bottom frame reads as the backup, in every title")
    return 0


if __name__ == "__main__":
    sys.exit(main())
