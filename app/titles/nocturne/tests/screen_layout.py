#!/usr/bin/env python3
"""What the player must read at Nocturne's doors: a saved frame of the real program played headless.

A forced bonus game: at the doors the prompt reads SELECT 2 TO 4 OR TOUCH A DOOR! and each door names its key,
LEFT SELECT 2, MIDDLE SELECT 3 and RIGHT SELECT 4 (tesseract).
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import picks, wait_for  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402
from e2e.nocturne import SELECT  # noqa: E402
from e2e.ocr import read_line  # noqa: E402

N = e2e.NOCTURNE
DEADLINE = 480.0
# The doors screen (Bonus_Intro.mset): the prompt's panel and the three doors' names, each inside its picture.
PROMPT = (260, 180, 1020, 240)
DOORS = [((x - 130, 470, x + 130, 530), text)
         for x, text in ((260, "LEFT SELECT 2"), (640, "MIDDLE SELECT 3"), (1010, "RIGHT SELECT 4"))]
SETTLE_POLLS = 60  # the doors have come in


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
        play.spin("bonus 0 2 1")
        wait_for("the doors", lambda: p.mode() == SELECT, DEADLINE)
        p.cp.polls(SETTLE_POLLS)
        save_frame(p.game, base)
        try:
            read = read_line(base + "_0.dds", PROMPT, base + "_prompt.png")
            assert picks.reads(read, "SELECT 2 TO 4 OR TOUCH A DOOR!"), "the doors' prompt reads %r" % read
            for k, (box, want) in enumerate(DOORS):
                read = read_line(base + "_0.dds", box, "%s_door%d.png" % (base, k))
                assert picks.reads(read, want), "door %d reads %r, not %r" % (k + 1, read, want)
        except AssertionError:
            keep_picture(base, "the doors")
            raise
    print("nocturne screen layout: the doors' prompt and every door name their keys")
    return 0


if __name__ == "__main__":
    sys.exit(main())
