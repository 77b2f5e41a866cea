#!/usr/bin/env python3
"""A scripted player: the real program, headless, plays Deca poker through the simulated boards.

The control-panel board bets, holds and draws, the touch panel chooses the pay schedule, the I/O
board takes medals and pays them out. Each game's first deal and draw are forced through the
folder the harness points the program at ("deal": five card codes, "draw": per hand the codes
drawn into its unheld positions), so the classes of the ten hands are known here, and the win
they pay is computed from the pay tables written out in tools/e2e/decapoker.py. After every step
the backup files are read with struct: credit + paid + hand pay = medals in - bets + wins, both
copies alike, the meters and the last-game record. Power cuts (SIGKILL) at seeded random moments
of the deal and the judge, and in the double-up's pick, offer and reveal, must resume the same
hands and stakes and book each game once. At the end the test menu's LAST GAME pages are read off
saved frames against the last-game records. The program runs unthrottled ("AdjustFps" 0): every
wait here is for a mode, a backup field or a count of board polls, never for a number of frames
in wall time.
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import PAYOUT, SEL1, SEL2, START, backup, lastgame, wait_for  # noqa: E402
from e2e.decapoker import (DEUCES, DEUCES_GAME, FOUR_KIND, JUNK_DEAL, DecaPlay, LastGamePages, double_up_try,  # noqa: E402
                           final_hands, finals_of, unpack)

DEADLINE = 480.0
SELECTED_TITLE = 98  # block 1's selected-title byte
D = e2e.DECA_POKER
ADVERTISE, ATTENDANT, BET, PLAYING, JUDGE = D.rows("advertise", "attendant", "bet", "playing", "judge")
DUP_SELECT, DUP_PICK, DUP_PLAY = D.rows("dup_select", "dup_pick", "dup_play")
# A lose's reveal with 14 credits banked lasts some 105 frames: 75 to the result, then the
# count-up of what is banked and the panel's closing. The cut falls before the result, where the
# reveal still holds its try unsettled, with room for the frames a kill takes to land.
REVEAL_FRAMES = 65
# The double-up's five cards, the dealer's first; the player picks the first of the four.
DUP_DEALS = {"win": [1, 0, 13, 26, 39], "push": [5, 18, 31, 44, 2], "lose": [0, 1, 14, 27, 40]}
# With the jack of the first suit (code 10) held at position 1: the other four codes of each hand.
# A forced draw names a card for every position, held ones too, and every card it names must still
# be in the deck: the held position names the king of the last suit (51).
HELD_JACK = [10, 20, 35, 50, 8]
JACK_HANDS = {
    "jacks": [51, 23, 2, 17, 32],
    "nothing": [51, 2, 17, 32, 47],
    "two pairs": [51, 23, 3, 16, 12],
    "three jacks": [51, 23, 36, 2, 17],
    "straight": [51, 7, 21, 48, 24],
    "flush": [51, 0, 2, 4, 6],
    "full house": [51, 23, 36, 3, 16],
}
FOUR_KIND_GAME = (["jacks", "nothing", "two pairs", "three jacks", "straight", "flush", "full house", "nothing",
                   "nothing", "nothing"], ["JB", "NP", "2P", "3K", "ST", "FL", "FH", "NP", "NP", "NP"])
SEQUENTIAL_ROYAL = [0, 12, 11, 10, 9]  # ace, king, queen, jack, ten of one suit, in that order
# 6, 8, 10, Q and a deuce: no pair, straight or flush even with the deuce wild.
WILD_JUNK_DEAL = [5, 20, 35, 50, 1]


def stored_hands(s, schedule):
    """The ten final hands of the schedule as the common record packs them."""
    pre = ("dw", "bp")[schedule]
    return [unpack(v) for v in s[pre + "_finals"]]


def power_cut(p, play, where):
    """Kills the program in the mode it is in and starts it again; the mode is resumed."""
    mode = p.mode()
    p.kill()
    print("deca poker player: power cut in %s (mode row %d)" % (where, mode), flush=True)
    p.start()
    wait_for("the title's panel after the cut", p.panel_up, DEADLINE)
    assert p.mode() == mode, (mode, p.mode())


def main():
    args, rng, boards = e2e.player_setup("deca poker player")
    with e2e.Cabinet(args.game, args.data, "decapoker_player_", boards, profile=D, forced=True, deadline=DEADLINE,
                     conf={"AdjustFps": 0},
                     keep=args.keep) as p:
        play = DecaPlay(p)
        s_ = play.s

        # The first start shows Zephyr's wait; Deca poker is selected as the SELECT GAME page
        # stores it, with the operator's hopper: 100 medals a size, no limit per run.
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(SELECTED_TITLE, D.title)
        p.set_setting(backup.HOPPER_SIZE, 0)
        p.set_setting(backup.HOPPER_LIMIT, 2)
        p.set_setting(backup.PAYOUT_INTERRUPT, 0)
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Deca poker's attract wait")
        play.check("start", game=False)

        # DEUCES WILD at one credit per hand: six of the ten hands win.
        p.insert(100)
        play.set_bet(1)
        before = play.deal(JUNK_DEAL, finals_of(DEUCES_GAME))
        play.hold_and_draw(0)
        s = play.settle()
        win = play.booked(before, s, DEUCES, 1, DEUCES_GAME[1])
        assert win == 14 and s["credit"] == before["credit"] + (win - 10) * s["rate"], (win, s["credit"])
        assert stored_hands(s, DEUCES) == finals_of(DEUCES_GAME), "the forced draw as stored"
        play.check("DEUCES WILD at 1")

        # A game without a win: a junk deal with a deuce, the wild card, held on all ten hands.
        before = play.deal(WILD_JUNK_DEAL, None)
        play.hold_and_draw(0b11111)
        s = play.settle()
        assert play.booked(before, s, DEUCES, 1, ["NP"] * 10) == 0
        assert s["credit"] == before["credit"] - 10 * s["rate"], (before["credit"], s["credit"])
        play.check("a game without a win")

        # A stored resume row of the ride modes, which no class creates, resumes at the attract wait:
        # with credit left it goes on to the bet, and the money is as it was.
        for ride in D.rows("ride_select", "ride_playing"):
            at_rest = s_()
            p.kill()
            backup.patch(p.save, backup.COMMON, backup.MODE, struct.pack("<I", ride))
            p.start()
            p.wait_mode(BET, "the bet after a stored ride row %d" % ride)
            assert s_()["credit"] == at_rest["credit"], (at_rest["credit"], s_()["credit"])
            play.check("resumed from ride row %d" % ride)

        # 4 OF A KIND SPECIAL, chosen on the touch panel, at two credits per hand: held cards stay.
        play.choose_schedule(FOUR_KIND)
        play.set_bet(2)
        finals = finals_of(FOUR_KIND_GAME, JACK_HANDS)
        before = play.deal(HELD_JACK, finals)
        play.hold_and_draw(0b00001)
        s = play.settle()
        hands = stored_hands(s, FOUR_KIND)
        assert hands == final_hands(HELD_JACK, finals, 0b00001) and s["last_game"]["holds"] == 1, hands
        assert play.booked(before, s, FOUR_KIND, 2, FOUR_KIND_GAME[1]) == 44
        play.check("4 OF A KIND SPECIAL at 2")

        # Power cuts at seeded moments of the deal, of the holds and of the judge: the game comes
        # back with its hands and is booked once.
        play.choose_schedule(DEUCES)
        play.set_bet(1)
        for phase in ("deal", "judge"):
            before = play.deal(JUNK_DEAL, finals_of(DEUCES_GAME))
            if phase == "deal":
                # From the deal's first frames to the wait for holds.
                time.sleep(rng.uniform(0.0, 1.5))
            else:
                play.hold_and_draw(0)
                time.sleep(rng.uniform(0.0, 4.0))
            cut = s_()
            p.kill()
            print("deca poker player: power cut in the %s (mode row %d)" % (phase, cut["mode"]), flush=True)
            p.start()
            p.wait("the resumed title", lambda: p.mode() != 0)
            if cut["dw_state"] == 2:
                # Drawn before the cut: the judge sees the same ten hands.
                s = play.settle(after_cut=True)
                assert stored_hands(s, DEUCES) == stored_hands(cut, DEUCES), "the hands after the cut"
            else:
                assert s_()["dw_first"] == cut["dw_first"], "the first deal after the cut"
                wait_for("the panel", p.panel_up, DEADLINE)
                play.hold_and_draw(0)
                s = play.settle()
            if s["played"] == before["played"] + 1:
                play.booked(before, s, DEUCES, 1, DEUCES_GAME[1])
            else:
                assert s["played"] == before["played"], "a game is booked at most once"
            play.check("after a power cut in the %s" % phase)

        # The double-up (DOUBLE UP GAME is on by default): a win, a HALF DOUBLE push and a lose,
        # with a power cut in each of its three modes: the win's pick, the later offer the push is
        # taken at, and a seeded frame of the lose's reveal, which is played again and settled
        # once; what the lose leaves banked is paid.
        before = play.deal(JUNK_DEAL, finals_of(DEUCES_GAME))
        play.hold_and_draw(0)
        p.wait_mode(DUP_SELECT, "the double-up offer")
        assert s_()["dup_stake"] == 14 and s_()["dup_tries_common"] == 0
        tries = []
        for kind, button, cut_in in (("win", SEL1, DUP_PICK), ("push", SEL2, DUP_SELECT), ("lose", SEL1, DUP_PLAY)):
            stake = s_()["dup_stake"]
            if cut_in == DUP_SELECT:
                power_cut(p, play, "the double-up offer")
                p.wait_mode(DUP_SELECT, "the offer after the cut")
            p.force("dup", [DUP_DEALS[kind]])
            p.hold(button, lambda: p.mode() == DUP_PICK, "DOUBLE UP or HALF DOUBLE taken")
            if cut_in == DUP_PICK:
                power_cut(p, play, "the double-up pick")
                p.wait_mode(DUP_PICK, "the pick after the cut")
            p.hold(SEL2, lambda: p.mode() != DUP_PICK, "the first card picked")
            played = stake // 2 if button == SEL2 else stake
            expect = {"win": 2 * played, "push": played, "lose": 0}[kind]
            tries.append((len(tries) + 1, played, expect, 1 if button == SEL2 else 0))
            if cut_in == DUP_PLAY:
                p.cp.polls(rng.randrange(1, REVEAL_FRAMES))
                p.kill()
                cut = s_()
                print("deca poker player: power cut in the reveal (mode row %d, try %d)" % (
                    cut["mode"], cut["dup_tries_common"]), flush=True)
                p.start()
                p.wait("the resumed title", lambda: p.mode() != 0)
                assert p.mode() == cut["mode"], (cut["mode"], p.mode())
            if kind != "lose":
                wait_for("the try settled", lambda: p.mode() == DUP_SELECT and s_()["dup_tries_common"] == len(tries),
                         DEADLINE)
                assert s_()["dup_stake"] == expect, (kind, s_()["dup_stake"], expect)
        s = play.settle(after_cut=True)
        banked = 28 - 28 // 2  # the HALF DOUBLE of the 28 the win made
        assert s["total_win"] - before["total_win"] == banked * s["rate"], (s["total_win"] - before["total_win"])
        assert s["dw_win"] - before["dw_win"] == 14, "the schedule's meter keeps the win before the double-up"
        assert s["dup_played"] == before["dup_played"] + 1 and s["dup_tries"] == before["dup_tries"] + 3
        assert (s["dup_wins"] - before["dup_wins"], s["dup_loses"] - before["dup_loses"]) == (1, 1)
        assert s["last_game"]["win"] == banked and s["played"] == before["played"] + 1
        # The game's tries in its last-game record, newest first.
        raw = backup.region(p.save, D.block(backup.TITLE_LAST_GAME))[288:2 * 288]
        for i, (number, played, result, half) in enumerate(reversed(tries)):
            t = raw[68 + 24 * i:68 + 24 * (i + 1)]
            got = (struct.unpack_from("<H", t, 0)[0], struct.unpack_from("<I", t, 2)[0],
                   struct.unpack_from("<I", t, 6)[0], t[18])
            assert got == (number, played, result, half), (i, got, (number, played, result, half))
        play.check("the double-up's win, push and lose across power cuts")

        # The top class: a sequential royal flush dealt on all ten hands at the maximum bet. Its
        # win goes to an attendant when it is above the cabinet's credit limit.
        p.insert(50)
        play.set_bet(5)
        before = play.deal(SEQUENTIAL_ROYAL, None)
        play.hold_and_draw(0b11111)
        s = play.settle(skip=True)
        win = play.booked(before, s, DEUCES, 5, ["SRF"] * 10)
        assert win == 200000
        if win * s["rate"] > 9999 * 100:
            assert s["attendant_medals"] - before["attendant_medals"] == win * s["rate"] // 100
            assert s["hand_list"]["cause"] == 1 and s["credit"] == before["credit"] - 50 * s["rate"], s
        play.check("a sequential royal flush on ten hands")

        # Pay-out above the hopper size: the hopper pays 100 medals, the rest is a hand pay.
        p.insert(150)
        before = s_()
        assert before["credit"] > 100 * 100, before["credit"]
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: s_()["medal_out"] > before["medal_out"] or p.mode() == ATTENDANT,
               "the pay-out's start")
        p.wait_mode(ATTENDANT, "the hand pay of the rest")
        s = s_()
        assert s["medal_out"] - before["medal_out"] == 100 and s["hand_cause"] == 3, s
        assert s["credit"] == 0
        p.turn_key_until(lambda: p.mode() != ATTENDANT, "the attendant's key")
        p.wait_mode(ADVERTISE, "the attract wait after the hand pay")
        play.check("pay-out and hand pay", game=False)
        p.stop()

        # LAST GAME in the test menu, on the GL device: one stored game of each kind the play
        # made, read off the saved pictures against the last-game records read here: the royal
        # flush paid by the attendant at the maximum bet, the double-up with its win, HALF DOUBLE
        # push and lose, the game held in 4 OF A KIND SPECIAL, and the game without a win with
        # its wild deuce. The menu draws some 30 frames a second whatever the pace, and Mesa's
        # rasterizer spends 1.6 cores on them with its threads, 1.0 without (the same pictures).
        games = lastgame.entries(p.save, D)
        kinds = (lambda e: e["hand_pay"] != 0, lambda e: double_up_try(e["tries"][0])[0] != 0,
                 lambda e: e["schedule"] == FOUR_KIND and e["bet"] != 0, lambda e: e["bet"] != 0 and e["win"] == 0)
        visits = sorted({next(g for g, e in enumerate(games) if kind(e)) for kind in kinds})
        base = os.path.join(p.work, "frame")
        keep = os.path.join(p.work, "last_game") if args.keep else None
        if keep:
            os.makedirs(keep)
        game = p.start({"MS_D3D9_BACKEND": "gl", "MS_SAVE_FRAME": base, "LP_NUM_THREADS": "1"}, args=["test"])
        p.wait_test_menu()
        pages = LastGamePages(p, game, base, keep)
        for g in visits:
            pages.check(g)
        p.stop()
        play.check("LAST GAME's games %s: %d rows and cards read off the screen" % (visits, pages.rows), game=False)
    print("deca poker player: every step conserved the money")
    return 0


if __name__ == "__main__":
    sys.exit(main())
