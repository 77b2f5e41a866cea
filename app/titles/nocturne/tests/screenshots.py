#!/usr/bin/env python3
"""Headless pictures of Nocturne as a player sees it: the real program played through the simulated boards.

screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --out OUT

With MS_SAVE_FRAME set, SIGUSR1 makes the program write its next main-screen frame as "<MS_SAVE_FRAME>_0.dds";
each is converted to OUT/<name>.png with ImageMagick: the bet screen, a spin in motion and the reels at rest
after a ways win. Not a test: the pictures are for a person to look at.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, START, backup, wait_for  # noqa: E402

N = e2e.NOCTURNE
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
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "nocturne_shots_", boards, profile=N, forced=True, backend="gl") as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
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
        time.sleep(1.0)
        shoot(p, base, out, "bet")
        p.force("main", "win 1 40")
        before = p.s()
        p.hold(START, lambda: p.s()["credit"] < before["credit"], "the game's start")
        time.sleep(0.5)
        shoot(p, base, out, "spin")
        wait_for("the win", lambda: p.mode() != N.row("spin"))
        time.sleep(0.8)
        shoot(p, base, out, "win")
        p.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
