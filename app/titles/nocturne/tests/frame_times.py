#!/usr/bin/env python3
"""CPU time per frame of Nocturne's play: the program's frame-time meter over spins, wins and each bonus game.

frame_times.py --game G --ioboard I --panelboard P --touchpanel T --data D --backend null|gl [--rounds N]

Plays N rounds of a lost spin and a won spin (collected), then one bonus through its three games with
MS_FRAME_STATS set, stops the program and prints the meter's summary: the games are the meter's "shotgun",
"machinegun" and "balette" kinds, the transition, the doors and the result its "bonus" kind. Not a test: the numbers depend on the machine.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, backup, nocturne, wait_for  # noqa: E402

N = e2e.NOCTURNE


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--backend", choices=("null", "gl"), required=True)
    ap.add_argument("--rounds", type=int, default=6)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "nocturne_times_", boards, profile=N, forced=True,
                     backend=args.backend) as p:
        stats = os.path.join(p.work, "frame_stats.txt")
        p.env["MS_FRAME_STATS"] = stats
        play = e2e.SlotPlay(p, "nocturne times")
        p.start()
        p.wait("the first backup", lambda: backup.exists(p.save))
        p.turn_key_until(lambda: p.mode() == e2e.ZEPHYR.row("advertise"), "the first start")
        p.stop()
        p.set_setting(98, N.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == N.row("advertise"), "Nocturne's attract wait")
        p.insert(1000)
        p.wait_mode(N.row("bet"), "bet reception")
        p.hold(SEL4, lambda: p.s()["bet"] == 1, "BET 1")
        try:
            for _ in range(args.rounds):
                for kind in ("lose", "win 1 40"):
                    play.spin(kind)
                    play.settle()
            play.spin("bonus 0 2 1")
            wait_for("the bonus", lambda: p.mode() in nocturne.BONUS_MODES)
            nocturne.BonusPlay(p).play()
            play.settle()
        finally:
            p.stop()
            with open(stats) as f:
                print("backend %s, %d rounds" % (args.backend, args.rounds))
                print(f.read())
    return 0


if __name__ == "__main__":
    sys.exit(main())
