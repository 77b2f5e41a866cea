#!/usr/bin/env python3
"""Headless pictures of Nocturne as a player sees it: the real program played through the simulated boards.

screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --out OUT

With MS_SAVE_FRAME set, SIGUSR1 makes the program write its next main-screen frame as "<MS_SAVE_FRAME>_0.dds";
each is converted to OUT/<name>.png with ImageMagick. The program runs at the cabinet's own pace, so a
picture taken a wall time after a mode is entered shows that moment of its animation: the attract wait,
the bet screen, a spin in motion, a ways win framed; the bonus's transition, the doors, the Shotgun intro and its reveal,
12 Balette before and after its shots, Machinegun's monitors and the result; the double-up pick and its
reveal (taken before the bonus). Not a test: the pictures are for a person to look at.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, SEL4, START, backup, nocturne, wait_for  # noqa: E402
from e2e.nocturne import BALETTE, INTRO, MACHINEGUN, RESULT, SELECT, SHOTGUN, CHOICE_KEYS  # noqa: E402
from e2e.touch import tap  # noqa: E402

N = e2e.NOCTURNE
DUP_SELECT, DUP_PICK = N.rows("dup_select", "dup_pick")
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


def door(p, name, shot):
    """Picks the first closed door of the doors screen, pictured first when shot."""
    p.wait_mode(SELECT, "the doors")
    if shot:
        time.sleep(1.2)
        shot(name)
    free = [d for d in range(3) if not p.s()["doors"][d]]
    p.hold(CHOICE_KEYS[free[0]], lambda: p.mode() != SELECT, "a door chosen")


def lamp_lit(p, lamp):
    """Whether the control panel's lamp is lit as the board shows it now (PAYOUT, SELECT 1..5, START)."""
    m = re.search(r"lamps((?: [01])+)", p.cp.show())
    return m is not None and m.group(1).split()[lamp] == "1"


def balette_shot(p, target):
    mask = p.s()["balette_mask"]
    x, y = nocturne.balette_point(target)
    p.wait("a target shot", lambda: p.s()["balette_mask"] != mask or tap(p, x, y) or p.cp.polls(10) or False)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data", "out"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "nocturne_shots_", boards, profile=N, forced=True, backend="gl",
                     frame_speed=1) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base

        def shot(name):
            shoot(p, base, out, name)

        play = e2e.SlotPlay(p, "nocturne shots")
        p.start()
        p.wait("the first backup", lambda: backup.exists(p.save))
        p.turn_key_until(lambda: p.mode() == e2e.ZEPHYR.row("advertise"), "the first start")
        p.stop()
        p.set_setting(98, N.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == N.row("advertise"), "Nocturne's attract wait")
        time.sleep(1.5)
        shot("attract")
        p.insert(1000)
        p.wait_mode(N.row("bet"), "bet reception")
        p.hold(SEL4, lambda: p.s()["bet"] == 1, "BET 1")
        time.sleep(1.0)
        shot("bet")
        p.force("main", "win 1 40")
        before = p.s()
        p.hold(START, lambda: p.s()["credit"] < before["credit"], "the game's start")
        time.sleep(0.5)
        shot("spin")
        wait_for("the win", lambda: p.mode() != N.row("spin"))
        time.sleep(0.8)
        shot("win")
        play.settle()

        # Double up: the pick screen and, after LEFT, the reveal.
        play.spin("win 1 40")
        p.wait_mode(DUP_SELECT, "the double-up choice")
        p.force("dup", "win")
        p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP taken")
        time.sleep(1.0)
        shot("dup_pick")
        p.hold(SEL2, lambda: p.mode() != DUP_PICK, "LEFT taken")
        time.sleep(0.8)
        shot("dup_reveal")
        play.settle()

        # The bonus in the order Shotgun, 12 Balette, Machinegun.
        play.spin("bonus 0 2 1")
        p.wait_mode(INTRO, "the bonus transition")
        time.sleep(1.7)
        shot("bonus_intro")
        door(p, "bonus_doors", shot)
        p.wait_mode(SHOTGUN, "Shotgun")
        entered = time.monotonic()
        time.sleep(1.3)
        shot("shotgun_intro")
        # The movie starts three seconds in; START then skips it and the targets stand.
        time.sleep(max(0.0, entered + 3.5 - time.monotonic()))
        p.press(START)
        time.sleep(1.0)
        shot("shotgun_targets")
        s = p.s()
        with_card = [t for t in range(3) if s["shotgun_extra"][t]]
        key = CHOICE_KEYS[with_card[0] if with_card else 0]
        p.wait("the Shotgun pick", lambda: p.s()["shotgun_pick"] != 0 or p.press(key) or False)
        time.sleep(3.6)
        shot("shotgun_reveal")
        door(p, "bonus_doors_2", None)
        p.wait_mode(BALETTE, "12 Balette")
        time.sleep(1.0)
        shot("balette")
        s = p.s()
        if s["balette_extra"] > 0:
            balette_shot(p, s["balette_extra"] - 1)
            time.sleep(1.0)
            shot("balette_extra")
        balette_shot(p, p.s()["balette_entries"].index(9))
        time.sleep(0.8)
        shot("balette_end")
        door(p, "bonus_doors_3", None)
        p.wait_mode(MACHINEGUN, "Machinegun")
        time.sleep(1.0)
        shot("machinegun")
        p.hold(SEL4, lambda: p.s()["mg_mask"] & 1, "a monitor shot")
        # The panel goes dark while a shot plays out and lights the monitors left (the tens: SELECT 3) at the
        # next aim, 30 frames after the digit: by then the digit's own animation has ended, so the picture shows
        # what the monitor keeps.
        p.wait("the shot playing out", lambda: not lamp_lit(p, e2e.SEL3))
        p.wait("the next aim", lambda: lamp_lit(p, e2e.SEL3))
        shot("machinegun_reveal")
        while p.mode() == MACHINEGUN:
            s = p.s()
            shots = [(2, e2e.SEL3)] + ([(4, SEL2)] if s["mg_unlock"] else [])
            left = [(bit, key) for bit, key in shots if not s["mg_mask"] & bit]
            if not left:
                p.cp.polls(5)
                continue
            bit, key = left[0]
            p.hold(key, lambda: p.mode() != MACHINEGUN or p.s()["mg_mask"] & bit, "a monitor shot")
        p.wait_mode(RESULT, "the bonus result")
        time.sleep(1.5)
        shot("bonus_result")
        p.hold(START, lambda: p.mode() != RESULT, "the bonus result taken")
        play.settle()

        p.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
