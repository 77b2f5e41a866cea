#!/usr/bin/env python3
"""CPU time per frame of Deca poker's play: the program's frame-time meter over bets, deals, holds and judges.

frame_times.py --game G --ioboard I --panelboard P --touchpanel T --data D --backend null|gl [--rounds N]

Plays N rounds of a game whose ten hands win six times in DEUCES WILD and one drawn at random in 4 OF A KIND
SPECIAL, each collected, at the cabinet's own pace, with MS_FRAME_STATS set; stops the program and prints the
meter's summary (per mode: the judge is "ModeDCP_GameJudge"). Not a test: the numbers depend on the machine.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e.decapoker import DecaPlay  # noqa: E402

D = e2e.DECA_POKER
DEAL = [3, 16, 29, 50, 8]
FINALS = [[3, 16, 29, 6, 23], [2, 17, 32, 47, 12], [0, 2, 4, 6, 11], [2, 17, 32, 47, 12], [3, 16, 29, 42, 12],
          [2, 16, 30, 44, 6], [2, 17, 32, 47, 12], [3, 16, 29, 9, 22], [2, 17, 32, 47, 12], [3, 16, 29, 42, 12]]


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--backend", choices=("null", "gl"), required=True)
    ap.add_argument("--rounds", type=int, default=3)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "decapoker_times_", boards, profile=D, forced=True,
                     backend=args.backend, frame_speed=1) as p:
        stats = os.path.join(p.work, "frame_stats.txt")
        p.env["MS_FRAME_STATS"] = stats
        play = DecaPlay(p, "deca poker times")
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(98, D.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == D.row("advertise"), "Deca poker's attract wait")
        p.insert(500)
        try:
            for _ in range(args.rounds):
                play.choose_schedule(0)
                play.deal(DEAL, FINALS)
                play.hold_and_draw(0b00111)
                play.settle()
                play.choose_schedule(1)
                play.deal([10, 23, 36, 50, 8], None)
                play.hold_and_draw(0b00111)
                play.settle()
        finally:
            p.stop()
            with open(stats) as f:
                print("backend %s, %d rounds" % (args.backend, args.rounds))
                print(f.read())
    return 0


if __name__ == "__main__":
    sys.exit(main())
