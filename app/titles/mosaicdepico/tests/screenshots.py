#!/usr/bin/env python3
"""Headless pictures of MosaicDePico as a player sees it: the real program played through the simulated boards.

screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --out OUT

With MS_SAVE_FRAME set, SIGUSR1 makes the program write its next main-screen frame as "<MS_SAVE_FRAME>_0.dds";
each is converted to OUT/<name>.png with ImageMagick: the attract wait, bet reception, a spin stopping in
its spiral, a line win, the double-up on its own reels, an ANY win with its hit list, the pose game, a reach on
two maracas and the free spins. Not a test: the pictures are for a person to look at.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL4, START, backup, wait_for  # noqa: E402

M = e2e.MOSAICDEPICO
WIDTH, HEIGHT = 1280, 1024


def written_whole(path):
    out = subprocess.run(["convert", path, "-format", "%w %h", "info:"], capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.split() == [str(WIDTH), str(HEIGHT)]


def shoot(p, base, out, name):
    saved = base + "_0.dds"
    if os.path.exists(saved):
        os.remove(saved)
    p.game.send_signal(signal.SIGUSR1)
    wait_for("picture " + name, lambda: os.path.exists(saved) and written_whole(saved))
    subprocess.run(["convert", saved, "-alpha", "off", os.path.join(out, name + ".png")], check=True)
    print("shot", name, flush=True)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data", "out"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "mosaicdepico_shots_", boards, profile=M, forced=True, backend="gl") as p:
        play = e2e.SlotPlay(p)
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        p.start()
        p.wait("the first backup", lambda: backup.exists(p.save))
        p.stop()
        p.set_setting(98, M.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == M.row("advertise"), "MosaicDePico's attract wait")
        time.sleep(1.0)
        shoot(p, base, out, "attract")
        p.insert(1000)
        play.max_bet()
        time.sleep(0.8)
        shoot(p, base, out, "bet")

        def spin(kind, name, delay):
            play.spin(kind)
            time.sleep(delay)
            shoot(p, base, out, name)

        spin("line 20", "spin", 1.2)
        wait_for("the line win", lambda: p.mode() != M.row("spin"))
        time.sleep(0.6)
        shoot(p, base, out, "line_win")
        p.wait_mode(M.row("dup_select"), "the double-up choice")
        p.force("dup", "win")
        p.hold(SEL1, lambda: p.mode() == M.row("dup_pick"), "DOUBLE UP taken")
        time.sleep(1.0)
        shoot(p, base, out, "double_up")
        play.settle()
        spin("any 20", "any_spin", 0.1)
        wait_for("the ANY win", lambda: p.mode() != M.row("spin"))
        time.sleep(0.6)
        shoot(p, base, out, "any_win")
        play.settle()
        p.wait_mode(M.row("bet"), "bet reception")
        spin("pose", "pose", 2.5)
        play.settle()
        p.wait_mode(M.row("bet"), "bet reception")
        # The forced feature game asks for a pose first; untouched it times out (80 frames a cell) and the
        # reels stop, slowly once two maracas show: two moments of that reach.
        spin("feature", "reach", 12.5)
        time.sleep(2.0)
        shoot(p, base, out, "reach_later")
        p.wait_mode(M.row("free_spins"), "the free spins")
        time.sleep(6.0)
        shoot(p, base, out, "free_spins")
        p.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
