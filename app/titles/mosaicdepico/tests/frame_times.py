#!/usr/bin/env python3
"""CPU time per frame of a running MosaicDePico game: the program's frame-time meter over spins, wins and free spins.

frame_times.py --game G --ioboard I --panelboard P --touchpanel T --data D --backend null|gl [--rounds N]
               [--shots DIR]

Plays N rounds of a lost spin, a line win (collected) and a feature with MS_FRAME_STATS set, stops the
program and prints the meter's summary (per mode: median and 99th percentile of update and of draw
submission, in microseconds). With --shots (GL) the main screen is saved as PNG files in DIR at the
attract wait, bet reception, a spin, the free spins and the double-up choice.
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, backup, frames  # noqa: E402

M = e2e.MOSAICDEPICO


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--backend", choices=("null", "gl"), required=True)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--shots", default=None)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "mosaicdepico_times_", boards, profile=M, forced=True,
                     backend=args.backend) as p:
        stats = os.path.join(p.work, "frame_stats.txt")
        p.env["MS_FRAME_STATS"] = stats
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base

        def shot(name):
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
                frames.save_frame(p.game, base)
                subprocess.run(["convert", base + "_0.dds", "-alpha", "off", os.path.join(args.shots, name + ".png")])
        play = e2e.SlotPlay(p)
        p.start()
        p.wait("the first backup", lambda: backup.exists(p.save))
        p.stop()
        p.set_setting(98, M.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == M.row("advertise"), "MosaicDePico's attract wait")
        shot("attract")
        p.insert(1000)
        play.max_bet()
        p.hold(SEL4, lambda: play.s()["bet"] == 8, "BET 8 taken")
        shot("bet")
        if args.shots:
            play.spin("pose")
            time.sleep(1.0)
            shot("spin_pose")
            play.settle()
            play.spin("line 20")
            p.wait_mode(M.row("dup_select"), "the double-up choice")
            shot("double_up_choice")
            play.settle()
            play.spin("feature")
            p.wait_mode(M.row("free_spins"), "the free spins")
            time.sleep(8.0)
            shot("free_spins")
            play.settle()
        try:
            for _ in range(args.rounds):
                for kind in ("lose", "line 20", "feature"):
                    play.spin(kind)
                    play.settle()
        finally:
            p.stop()
            with open(stats) as f:
                print("backend %s, %d rounds" % (args.backend, args.rounds))
                print(f.read())
    return 0


if __name__ == "__main__":
    sys.exit(main())
