#!/usr/bin/env python3
"""CPU time per frame of a running Regent game, and pictures of its table: the program's frame-time meter
over normal games the computer players play out (the player passes), a won game and a REGAL game.

regent_frame_times.py --game G --ioboard I --panelboard P --touchpanel T --data D --backend null|gl
                      [--games N] [--shots DIR]

With --shots the main screen is saved as PNG at the attract wait, through the attract cycle (the
demonstration, the ranking), at bet reception, the table in play, a JOKER CHANCE deal, a play with a
revolution, the exchange and the game's messages. The game's frames are the meter's "play" kind. Prints the meter's summary (median and 99th percentile of update and draw per mode).
"""
import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, backup, frames, regent  # noqa: E402
from e2e.regent import code, deal_text, share_rest  # noqa: E402

R = e2e.REGENT
QUADS = [code(suit, 8) for suit in range(4)] + [code(1, 5), code(2, 5), code(1, 6), code(2, 6), code(3, 6)]
# Board polls into the attract wait (about one a frame) of the demonstration and of the ranking after it.
DEMO_POLLS, RANKING_POLLS = 1100, 1600
RUN_OF_NINE = [code(0, s) for s in range(5, 14)]
RUN_OF_EIGHT = [code(0, s) for s in range(5, 13)] + [code(1, 5)]


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--backend", choices=("null", "gl"), required=True)
    ap.add_argument("--games", type=int, default=4)
    ap.add_argument("--shots", default=None)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "regent_times_", boards, profile=R, forced=True, backend=args.backend,
                     deadline=480.0, skip_unseen=False) as p:
        stats = os.path.join(p.work, "frame_stats.txt")
        p.env["MS_FRAME_STATS"] = stats
        p.env["MS_SAVE_FRAME"] = os.path.join(p.work, "frame")
        play = regent.RegentPlay(p, "regent times")

        def shot(name):
            if not args.shots:
                return
            os.makedirs(args.shots, exist_ok=True)
            frames.save_frame(p.game, os.path.join(p.work, "frame"))
            subprocess.run(["convert", os.path.join(p.work, "frame_0.dds"), "-alpha", "off",
                            os.path.join(args.shots, "regent-%s.png" % name)], check=True)

        regent.first_start(p, R.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == R.row("advertise"), "Regent's attract wait")
        if args.shots:
            # The demonstration and the ranking are no resume points (block 0 shows the attract wait):
            # their pictures are taken by board polls.
            shot("attract")
            p.cp.polls(DEMO_POLLS)
            shot("demo")
            p.cp.polls(RANKING_POLLS - DEMO_POLLS)
            shot("ranking")
        p.insert(500)
        play.set_bet(10, SEL4)
        shot("bet")
        try:
            for g in range(args.games):
                play.start(deal_text(share_rest(QUADS), start=0, chance=1) if g == 0 else None)
                if g == 0:
                    time.sleep(1.0)
                    shot("joker-chance-deal")
                    # PLAY goes on being tapped until the turn takes it.
                    quad = [i for i, c in enumerate(regent.hands(play.scenario())[0]) if regent.strength(c) == 8]
                    play.play_cards(quad, "four nines")
                    time.sleep(0.5)
                    shot("revolution")
                play.pass_until(lambda: len(play.scenario()["moves"]) >= 3 or p.mode() != R.row("play"), "plays")
                shot("table-%d" % g)
                play.pass_to_end()
                shot("after-%d" % g)
                play.rest()
            play.start(deal_text(share_rest(RUN_OF_NINE), start=0, chance=0))
            play.play_cards([0], "the run")
            time.sleep(1.5)
            shot("won")
            p.force("deal", deal_text(share_rest(RUN_OF_EIGHT, seat1=[code(0, 13)]), start=0, chance=0))
            play.go_on(lambda: play.s()["level"] == 1, "REGAL level 1")
            p.wait("the exchange offered", lambda: play.start_lamp() is False)
            time.sleep(4.0)
            shot("exchange-select")
            play.exchange(1)
            time.sleep(1.0)
            shot("exchange")
            play.play_cards([0], "the run")
            time.sleep(1.5)
            shot("regal-won")
        finally:
            p.stop()
            with open(stats) as f:
                print("backend %s, %d games" % (args.backend, args.games))
                print(f.read(), end="", flush=True)


if __name__ == "__main__":
    main()
