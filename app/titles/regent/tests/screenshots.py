#!/usr/bin/env python3
"""Headless pictures of Regent as a player sees it: the real program played through the simulated boards.

screenshots.py --game G --ioboard I --panelboard P --touchpanel T --data D --out OUT [--backend gl|null]

With MS_SAVE_FRAME set, SIGUSR1 makes the program write its next main-screen frame as "<MS_SAVE_FRAME>_0.dds";
each is converted to OUT/<name>.png with ImageMagick: the attract wait, a series through the demonstration, the
ranking and the logo, bet
reception, the deal, a JOKER CHANCE, a play with a revolution, the result, a card exchange. Not a test: the
pictures are for a person to look at.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, START, regent, wait_for  # noqa: E402
from e2e.regent import code, deal_text, share_rest  # noqa: E402

R = e2e.REGENT
WIDTH, HEIGHT = 1280, 1024
# The demonstration starts some 1,800 polls into the attract wait; then a picture every CYCLE_POLLS.
DEMO_POLLS, CYCLE_POLLS, CYCLE_SHOTS = 1900, 300, 12
QUADS = [code(suit, 8) for suit in range(4)] + [code(1, 5), code(2, 5), code(1, 6), code(2, 6), code(3, 6)]
RUN_OF_NINE = [code(0, s) for s in range(5, 14)]
RUN_OF_EIGHT = [code(0, s) for s in range(5, 13)] + [code(1, 5)]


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
    ap.add_argument("--backend", choices=("null", "gl"), default="gl")
    args = ap.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "regent_shots_", boards, profile=R, forced=True,
                     backend=args.backend) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = regent.RegentPlay(p, "regent shots")
        regent.first_start(p, R.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == R.row("advertise"), "Regent's attract wait")
        time.sleep(1.0)
        shoot(p, base, out, "attract")
        # The demonstration and the ranking are no resume points: block 0 shows the attract wait, so the
        # pictures are taken by the frames of the board's polls (some 1,800 to the demonstration).
        p.cp.polls(DEMO_POLLS)
        for i in range(CYCLE_SHOTS):
            shoot(p, base, out, "cycle_%d" % i)
            p.cp.polls(CYCLE_POLLS)

        p.insert(300)
        play.set_bet(15, SEL4)
        time.sleep(1.0)
        shoot(p, base, out, "bet")
        play.start(deal_text(share_rest(QUADS), start=0, chance=1))
        time.sleep(0.6)
        shoot(p, base, out, "deal")
        play.wait_turn(2)
        shoot(p, base, out, "joker_chance")
        quad = [i for i, c in enumerate(regent.hands(play.scenario())[0]) if regent.strength(c) == 8]
        play.play_cards(quad, "four nines")
        time.sleep(0.5)
        shoot(p, base, out, "revolution")
        play.pass_to_end()
        play.rest()

        play.start(deal_text(share_rest(RUN_OF_NINE), start=0, chance=0))
        play.play_cards([0], "the run of nine")
        wait_for("the won game's display", lambda: play.start_lamp())
        time.sleep(1.5)
        shoot(p, base, out, "result")
        p.force("deal", deal_text(share_rest(RUN_OF_EIGHT, seat1=[code(0, 13)]), start=0, chance=0))
        play.go_on(lambda: p.s()["level"] == 1, "REGAL level 1")
        play.wait_turn(1)
        time.sleep(0.5)
        shoot(p, base, out, "exchange_offer")
        play.exchange(1)
        time.sleep(0.4)
        shoot(p, base, out, "exchange")
        p.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
