#!/usr/bin/env python3
"""Headless pictures of Zephyr as a player sees it: the real program, played through the simulated boards.

zephyr_screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --shot SO --out OUT

The frame-saving library SO is preloaded (scripts/frame_shot.c); at each moment of the play a picture name
is requested and every window's next frame lands in OUT as <name>-<window>.ppm. The play is the scripted
player's: attract wait, medals in, MAX BET, a lost spin, a won line, the bonus feature, a double-up.
"""
import argparse
import os
import shutil
import tempfile
import time

import zephyr_play as zp
from zephyr_play import sp


def shoot(out, name):
    request = os.path.join(out, "request")
    with open(request, "w") as f:
        f.write(name + "\n")
    sp.wait_for("picture " + name, lambda: not os.path.exists(request), 20.0)
    print("shot", name, flush=True)


def start(p):
    """START, pressed until the game has left bet reception (a press during new button texts is lost)."""
    p.wait_mode(sp.BET, "bet reception")
    sp.wait_for("START taken", lambda: p.press(sp.START) or p.s()["mode"] != sp.BET)


def main():
    ap = argparse.ArgumentParser()
    zp.add_arguments(ap)
    ap.add_argument("--shot", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    args.shot, args.out = os.path.abspath(args.shot), os.path.abspath(args.out)
    os.makedirs(args.out, exist_ok=True)
    os.environ["LD_PRELOAD"] = args.shot + (":" + os.environ["LD_PRELOAD"] if os.environ.get("LD_PRELOAD") else "")
    os.environ["MS_SHOT_DIR"] = args.out
    os.environ.setdefault("MS_D3D9_BACKEND", "gl")

    work = tempfile.mkdtemp(prefix="zephyr_shots_")
    p = None
    try:
        p = zp.prepare(args, work)
        zp.boot(p)
        time.sleep(3.0)
        shoot(args.out, "attract")

        p.insert(300)
        p.max_bet()
        time.sleep(1.0)
        shoot(args.out, "bet")

        p.force_main("lose")
        start(p)
        time.sleep(0.4)
        shoot(args.out, "spin")
        p.settle()

        p.force_main("win 1 20")
        start(p)
        p.wait_mode(sp.DUP_SELECT, "the double-up choice after a win")
        time.sleep(0.8)
        shoot(args.out, "win")

        sp.wait_for("DOUBLE UP taken", lambda: p.press(sp.SEL1) or p.s()["mode"] == sp.DUP_PICK)
        time.sleep(1.0)
        shoot(args.out, "doubleup")
        p.force_dup("win")
        sp.wait_for("LEFT taken", lambda: p.press(sp.SEL2) or p.s()["mode"] != sp.DUP_PICK)
        time.sleep(0.5)
        shoot(args.out, "doubleup-reveal")
        p.settle()

        p.force_main("bonus")
        start(p)
        sp.wait_for("the bonus feature", lambda: p.s()["mode"] == sp.BONUS, 30.0)
        time.sleep(1.5)
        shoot(args.out, "bonus")
        time.sleep(2.0)
        shoot(args.out, "bonus-later")
        p.settle()
        p.stop()
    finally:
        zp.close(p)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
