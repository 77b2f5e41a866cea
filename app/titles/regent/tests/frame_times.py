#!/usr/bin/env python3
"""CPU time per frame of Regent's play: the program's frame-time meter over games the computer players decide.

frame_times.py --game G --ioboard I --panelboard P --touchpanel T --data D --backend null|gl [--games N]

Plays N games at a bet of 5 in which the player passes at every turn, so the three computer players think
through every trick, with MS_FRAME_STATS set; stops the program and prints the meter's summary. The game's
frames are the meter's "other" kind (bet reception's few frames with them), the result's its "win" kind.
Not a test: the numbers depend on the machine.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, regent  # noqa: E402

R = e2e.REGENT


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--backend", choices=("null", "gl"), required=True)
    ap.add_argument("--games", type=int, default=4)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "regent_times_", boards, profile=R, forced=True,
                     backend=args.backend) as p:
        stats = os.path.join(p.work, "frame_stats.txt")
        p.env["MS_FRAME_STATS"] = stats
        play = regent.RegentPlay(p, "regent times")
        regent.first_start(p, R.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == R.row("advertise"), "Regent's attract wait")
        p.insert(500)
        play.set_bet(5, SEL4)
        try:
            for _ in range(args.games):
                play.start()
                play.pass_to_end()
                play.rest()
        finally:
            p.stop()
            with open(stats) as f:
                print("backend %s, %d games" % (args.backend, args.games))
                print(f.read())
    return 0


if __name__ == "__main__":
    sys.exit(main())
