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
import tempfile
import time

import zephyr_play as zp
from zephyr_play import sp

WIDTH, HEIGHT = 1280, 1024


def written_whole(path):
    """True once the saved picture converts to a full-size image (it is written while the program runs)."""
    out = subprocess.run(["convert", path, "-format", "%w %h", "info:"], capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.split() == [str(WIDTH), str(HEIGHT)]


def shoot(p, base, out, name):
    """The main screen's next frame as OUT/<name>.png."""
    saved = base + "_0.dds"
    if os.path.exists(saved):
        os.remove(saved)
    p.game.send_signal(signal.SIGUSR1)
    sp.wait_for("picture " + name, lambda: os.path.exists(saved) and written_whole(saved))
    # The target's alpha is not what the screen shows: the picture is its colour alone.
    subprocess.run(["convert", saved, "-alpha", "off", os.path.join(out, name + ".png")], check=True)
    print("shot", name, flush=True)


def start(p):
    """START, pressed until the game has left bet reception (a press during new button texts is lost)."""
    p.wait_mode(sp.BET, "bet reception")
    sp.wait_for("START taken", lambda: p.press(sp.START) or p.s()["mode"] != sp.BET)


def main():
    ap = argparse.ArgumentParser()
    zp.add_arguments(ap)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    args.out = os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    os.environ.setdefault("MS_D3D9_BACKEND", "gl")

    work = tempfile.mkdtemp(prefix="zephyr_shots_")
    base = os.path.join(work, "frame")
    os.environ["MS_SAVE_FRAME"] = base
    p = None
    try:
        p = zp.prepare(args, work)
        zp.boot(p)
        time.sleep(3.0)
        shoot(p, base, args.out, "attract")

        p.insert(300)
        p.max_bet()
        time.sleep(1.0)
        shoot(p, base, args.out, "bet")

        p.force_main("lose")
        start(p)
        time.sleep(0.4)
        shoot(p, base, args.out, "spin")
        p.settle()

        p.force_main("win 1 20")
        start(p)
        p.wait_mode(sp.DUP_SELECT, "the double-up choice after a win")
        time.sleep(0.8)
        shoot(p, base, args.out, "win")

        sp.wait_for("DOUBLE UP taken", lambda: p.press(sp.SEL1) or p.s()["mode"] == sp.DUP_PICK)
        time.sleep(1.0)
        shoot(p, base, args.out, "doubleup")
        p.force_dup("win")
        sp.wait_for("LEFT taken", lambda: p.press(sp.SEL2) or p.s()["mode"] != sp.DUP_PICK)
        time.sleep(0.5)
        shoot(p, base, args.out, "doubleup-reveal")
        p.settle()

        p.force_main("bonus")
        start(p)
        sp.wait_for("the bonus feature", lambda: p.s()["mode"] == sp.BONUS, 30.0)
        time.sleep(1.5)
        shoot(p, base, args.out, "bonus")
        time.sleep(2.0)
        shoot(p, base, args.out, "bonus-later")
        p.settle()
        p.stop()
    finally:
        zp.close(p)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
