#!/usr/bin/env python3
"""Headless pictures of Deca poker as a player sees it: the real program played through the simulated boards.

screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --out OUT [--backend gl|null]

Each picture is the main screen's frame the program saves on SIGUSR1 (MS_SAVE_FRAME), as OUT/<name>.png: the
attract wait and the demonstration, the schedule choice, the bet, the deal, the holds, the judge with its
banners and hit list and with a winning hand lifted onto the high layer, the table judged at the double-up
offer, the double-up's pick, reveal and next offer, and the same judged table in 4 OF A KIND SPECIAL.
The upper screen's pay tables are drawn into a target of their own, not this frame: scripts/screenshots saves
them as object-ObjectDCP_UpBackground.png and object-ObjectDCP_UpBackgroundBP.png. Not a test: the pictures are
for a person to look at.
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, SEL5, START, backup, frames, wait_for  # noqa: E402
from e2e.decapoker import CHOICE, DecaPlay  # noqa: E402

D = e2e.DECA_POKER
ADVERTISE, BET, PLAYING, JUDGE, DUP_SELECT, DUP_PICK = D.rows("advertise", "bet", "playing", "judge", "dup_select",
                                                              "dup_pick")
# A deal that holds three fours, and per hand its forced draw: a code for every position, each still in the
# deck (the three held places name cards the deal left, 51, 49 and 48; the fourth and fifth are drawn). Every
# hand wins, hands 4 and 7 with five fours (a four and a deuce, or two deuces), which the judge lifts onto the
# high layer while it announces them.
DEAL = [3, 16, 29, 50, 8]
HELD = [51, 49, 48]
FINALS = [HELD + drawn for drawn in ([42, 12], [6, 23], [1, 9], [1, 14], [2, 23], [4, 17], [42, 1], [9, 22],
                                     [43, 12], [2, 6])]


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data", "out"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--backend", default="gl")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "decapoker_shots_", boards, profile=D, forced=True,
                     backend=args.backend) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = DecaPlay(p, "deca poker shots")

        def shoot(name):
            frames.save_frame(p.game, base)
            subprocess.run(["convert", base + "_0.dds", "-alpha", "off", os.path.join(out, name + ".png")],
                           check=True)
            print("shot", name, flush=True)

        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(98, D.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Deca poker's attract wait")
        time.sleep(1.0)
        shoot("attract")
        # The attract modes are not stored as the resume mode: the demonstration (after 1,800 idle frames) is
        # known by its first deal, which replaces the stored game's hand 1 (the bottom message alternates).
        hand_one = (180, 500, 1100, 740)
        waiting = frames.crop(frames.save_frame(p.game, base), hand_one)
        wait_for("the demonstration", lambda: frames.crop(frames.save_frame(p.game, base), hand_one) != waiting,
                 p.deadline)
        time.sleep(3.0)
        shoot("demo")
        p.insert(200)
        p.wait_mode(BET, "bet reception")
        play.tap(CHOICE)
        time.sleep(1.5)
        shoot("schedule_choice")
        play.choose_schedule(0)
        play.set_bet(2)
        time.sleep(0.5)
        shoot("bet")
        play.deal(DEAL, FINALS)
        time.sleep(0.1)
        shoot("deal")
        p.wait("the holds offered", lambda: play.lamps()[1:6] == [1] * 5)
        for i in range(3):
            p.press(SEL1 + i)
        time.sleep(0.5)
        shoot("holds")
        p.hold(START, lambda: p.mode() != PLAYING, "the draw")
        time.sleep(1.0)
        shoot("judge")
        time.sleep(2.5)
        shoot("judge_lifted")
        p.wait_mode(DUP_SELECT, "the double-up offer")
        time.sleep(0.5)
        shoot("judged")
        p.force("dup", [[1, 0, 13, 26, 39]])  # the dealer's deuce against four aces: a win
        p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP")
        time.sleep(0.6)
        shoot("double_up_pick")
        p.hold(SEL2, lambda: p.mode() != DUP_PICK, "the first card picked")
        time.sleep(0.1)
        shoot("double_up_reveal")
        p.wait_mode(DUP_SELECT, "the next offer")
        time.sleep(0.3)
        shoot("double_up_offer")
        p.hold(SEL5, lambda: p.mode() != DUP_SELECT, "the win collected")
        play.choose_schedule(1)
        play.deal([10, 23, 36, 50, 8], None)
        p.wait("the holds offered", lambda: play.lamps()[1:6] == [1] * 5)
        for i in range(3):
            p.press(SEL1 + i)
        p.hold(START, lambda: p.mode() != PLAYING, "the draw")
        wait_for("the judge's end", lambda: p.mode() != JUDGE, p.deadline)
        time.sleep(0.5)
        shoot("judged_four_kind")
        assert backup.exists(p.save)
        p.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
