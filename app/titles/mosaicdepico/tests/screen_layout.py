#!/usr/bin/env python3
"""What the player must read in MosaicDePico's double-up pick: its saved frame, the real program played headless.

A forced line win, then DOUBLE UP: while the player picks one of the bottom row's three cells, soft buttons 2 to 4
read LEFT / SELECT 2, MIDDLE / SELECT 3 and RIGHT / SELECT 4, and a label over each of the three cells reads its
name and key (tesseract), in the cell's column and clear of its window.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, picks, wait_for  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402

M = e2e.MOSAICDEPICO
ADVERTISE, DUP_SELECT, DUP_PICK = M.rows("advertise", "dup_select", "dup_pick")
DEADLINE = 480.0
# The bottom row's symbol windows (ObjectMSC_SlotSymbol: cell centres 231 + 236 column, 242 + 236 row, each
# window 200 across), the players' LEFT, MIDDLE and RIGHT.
PLAYER_CELLS = [(131 + 236 * c, 614, 331 + 236 * c, 814) for c in range(3)]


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
        play.spin("line 20")
        p.wait_mode(DUP_SELECT, "the double-up choice")
        p.force("dup", "win")
        p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP")
        wait_for("the pick offered", lambda: p.mode() == DUP_PICK, DEADLINE)
        p.cp.polls(30)  # the pick's faces and labels are up
        save_frame(p.game, base)
        try:
            picks.check_buttons(base)
            picks.check_labels(base, M.title, PLAYER_CELLS)
        except AssertionError:
            keep_picture(base, "the double-up's pick")
            raise
    print("mosaicdepico screen layout: the double-up's pick names its keys on the soft buttons and over its cells")
    return 0


if __name__ == "__main__":
    sys.exit(main())
