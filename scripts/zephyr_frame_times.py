#!/usr/bin/env python3
"""CPU time per frame of a running Zephyr game: the program's frame-time meter over spins, wins and bonuses.

zephyr_frame_times.py --game G --ioboard I --panelboard P --touchpanel T --data D --backend null|gl [--games N] [--kinds K,K,...]

Plays N rounds of a lost spin, a won line (collected) and a bonus feature with MS_FRAME_STATS set, stops
the program and prints the meter's summary (median and 99th percentile of update and of draw submission,
in microseconds, for the first 1,800 frames of each kind of mode).
"""
import argparse
import os

import zephyr_play as zp


def main():
    ap = argparse.ArgumentParser()
    zp.add_arguments(ap)
    ap.add_argument("--backend", choices=("null", "gl"), required=True)
    ap.add_argument("--games", type=int, default=12)
    ap.add_argument("--kinds", default="lose,win 1 20,bonus", help="the forced kinds of one round, comma-separated")
    args = ap.parse_args()
    os.environ["MS_D3D9_BACKEND"] = args.backend
    with zp.cabinet(args, "zephyr_times_") as cab:
        stats = os.path.join(cab.work, "frame_stats.txt")
        cab.env["MS_FRAME_STATS"] = stats
        slot = zp.boot(cab)
        cab.insert(1000)
        slot.max_bet()
        try:
            for _ in range(args.games):
                for kind in args.kinds.split(","):
                    zp.play(cab, slot, kind)
                    if cab.credit() < 200 * 100:
                        cab.insert(1000)
        finally:
            # What was measured so far is written when the program ends.
            cab.stop()
            with open(stats) as f:
                print("backend %s, %d rounds" % (args.backend, args.games))
                print(f.read(), end="", flush=True)


if __name__ == "__main__":
    main()
