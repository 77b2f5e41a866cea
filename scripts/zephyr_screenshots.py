#!/usr/bin/env python3
"""Headless pictures of Zephyr as a player sees it: the real program, played through the simulated boards.

zephyr_screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --out OUT

The program saves its own main screen: with MS_SAVE_FRAME set, SIGUSR1 makes it write the finished picture of
its next frame as "<MS_SAVE_FRAME>_0.dds". At each moment of the play one is asked for and converted to
OUT/<name>.png with ImageMagick. The play is the scripted player's: attract wait, medals in, MAX BET, a lost
spin, a won line, the double-up, the bonus feature.
"""
import argparse
import os
import shutil
import signal
import subprocess
import time

import zephyr_play as zp
from zephyr_play import wait_for

WIDTH, HEIGHT = 1280, 1024


def written_whole(path):
    """True once the saved picture converts to a full-size image (it is written while the program runs)."""
    out = subprocess.run(["convert", path, "-format", "%w %h", "info:"], capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.split() == [str(WIDTH), str(HEIGHT)]


def shoot(cab, base, out, name):
    """The main screen's next frame as OUT/<name>.png."""
    saved = base + "_0.dds"
    if os.path.exists(saved):
        os.remove(saved)
    cab.game.send_signal(signal.SIGUSR1)
    wait_for("picture " + name, lambda: os.path.exists(saved) and written_whole(saved))
    # The target's alpha is not what the screen shows: the picture is its colour alone.
    subprocess.run(["convert", saved, "-alpha", "off", os.path.join(out, name + ".png")], check=True)
    print("shot", name, flush=True)


def start(cab):
    """START, pressed until the game has left bet reception (a press during new button texts is lost)."""
    cab.wait_mode(zp.BET, "bet reception")
    cab.hold(zp.START, lambda: cab.mode() != zp.BET, "START taken")


def main():
    ap = argparse.ArgumentParser()
    zp.add_arguments(ap)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    os.environ.setdefault("MS_D3D9_BACKEND", "gl")

    with zp.cabinet(args, "zephyr_shots_") as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        slot = zp.boot(p)
        time.sleep(3.0)
        shoot(p, base, args.out, "attract")

        p.insert(300)
        slot.max_bet()
        time.sleep(1.0)
        shoot(p, base, args.out, "bet")

        p.force("main", "lose")
        start(p)
        time.sleep(0.4)
        shoot(p, base, args.out, "spin")
        slot.settle()

        p.force("main", "win 1 20")
        start(p)
        p.wait_mode(zp.DUP_SELECT, "the double-up choice after a win")
        time.sleep(0.8)
        shoot(p, base, args.out, "win")

        p.hold(zp.SEL1, lambda: p.mode() == zp.DUP_PICK, "DOUBLE UP taken")
        time.sleep(1.0)
        shoot(p, base, args.out, "doubleup")
        p.force("dup", "win")
        p.hold(zp.SEL2, lambda: p.mode() != zp.DUP_PICK, "LEFT taken")
        time.sleep(0.5)
        shoot(p, base, args.out, "doubleup-reveal")
        slot.settle()

        p.force("main", "bonus")
        start(p)
        wait_for("the bonus feature", lambda: p.mode() == zp.BONUS, 30.0)
        time.sleep(1.5)
        shoot(p, base, args.out, "bonus")
        time.sleep(2.0)
        shoot(p, base, args.out, "bonus-later")
        slot.settle()
        p.stop()


if __name__ == "__main__":
    main()
