#!/usr/bin/env python3
"""Regent's scripted player: the real program, headless, played through the simulated boards and
the touch panel.

Cards, PLAY and PASS are touched on the table screen, START goes on between the games of a REGAL
streak; the deals of the games that must go one way are forced through the shared seam's "deal"
file, the others are the core's own. After every step the money, the meters, the last-game record
and both backup copies are read back with struct, and the scenario record with a bit reader of
its own. Power cuts (SIGKILL) fall at seeded random moments of a game in mid-trick; the resumed
game must hold the same deal and continue the same logged plays:
credit + paid + hand pay = medals in - bets + wins.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import PAYOUT, SEL4, START, backup, regent, wait_for  # noqa: E402
from e2e.regent import RUN_OF_NINE, WEAK, code, deal_text, share_rest  # noqa: E402

DEADLINE = 480.0
BET = 10

R = e2e.REGENT
ADVERTISE, ATTENDANT, BET_ROW, PLAY = R.rows("advertise", "attendant", "bet", "play")

RUN_OF_EIGHT = [code(0, s) for s in range(5, 13)] + [code(1, 5)]  # 6 to K and a loose 6
QUADS = [code(suit, 8) for suit in range(4)] + [code(1, 5), code(2, 5), code(1, 6), code(2, 6), code(3, 6)]


def power_cut(p, play, rng, what):
    """A cut at a seeded moment after the game has logged a play, the restart, and the check that the
    resumed game holds the same deal and goes on from the same plays."""
    play.pass_until(lambda: len(play.scenario()["moves"]) >= 1 or p.mode() != PLAY, what + ": a play logged")
    delay = rng.uniform(0.0, 2.5)
    time.sleep(delay)
    p.kill()
    cut = play.scenario()
    print("scripted player: power cut %.2f s into %s, %d plays logged" % (delay, what, len(cut["moves"])),
          flush=True)
    p.start()
    p.wait("the resumed title", lambda: p.panel_up())
    now = play.scenario()
    assert now["holders"] == cut["holders"], "the resumed game holds another deal"
    assert now["moves"][:len(cut["moves"])] == cut["moves"], "the resumed game lost or changed plays"
    return cut


def main():
    args, rng, boards = e2e.player_setup()
    with e2e.Cabinet(args.game, args.data, "regent_player_", boards, profile=R, forced=True, deadline=DEADLINE,
                     keep=args.keep) as p:
        play = regent.RegentPlay(p, "scripted player")
        s_ = play.s
        regent.first_start(p, R.title)
        p.set_setting(backup.HOPPER_SIZE, 0)  # 100 medals a hopper
        p.set_setting(backup.HOPPER_LIMIT, 2)
        p.set_setting(backup.PAYOUT_INTERRUPT, 0)
        # The player's fastest play speed: a computer move takes five 60ths of a second.
        backup.patch(p.save, R.block(backup.TITLE_COMMON), 0, bytes([2]))
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Regent's attract wait")
        play.check("start")

        p.insert(300)
        play.set_bet(BET, SEL4)
        rate = s_()["rate"]

        # A lost normal game with a JOKER CHANCE deal: the player leads four nines (a revolution),
        # then passes; the game is cut in mid-trick, resumed, and the computers win it.
        before = play.start(deal_text(share_rest(QUADS), start=0, chance=1))
        assert s_()["joker_chance"] == 1, "the JOKER CHANCE flag"
        play.wait_turn(2)  # the roulette's lamp, then the player's turn
        quad = [i for i, c in enumerate(regent.hands(play.scenario())[0]) if regent.strength(c) == 8]
        moves = play.play_cards(quad, "four nines")
        assert len(moves[0][4]) == 4 and all(regent.strength(c) == 8 for c in moves[0][4]), moves
        power_cut(p, play, rng, "a normal game")
        play.pass_to_end()
        s = play.rest()
        assert s["win"] == 0 and s["credit"] == before["credit"] - rate * BET, s
        assert s["normal_played"] == before["normal_played"] + 1 and s["normal_win"] == before["normal_win"], s
        assert s["played"] == before["played"] + 1 and s["total_bet"] == before["total_bet"] + rate * BET, s
        assert e2e.money.last_game_agrees(s), s
        assert s["last_game"]["bet"] == BET and s["last_game"]["win"] == 0 and s["last_game"]["level"] == 0, s
        play.check("a lost normal game with a revolution, cut in mid-trick")

        # A REGAL streak: a won normal game, a won REGAL game with the exchange, a lost third.
        before = play.start(deal_text(share_rest(RUN_OF_NINE), start=0, chance=0))
        regal = deal_text(share_rest(RUN_OF_EIGHT, seat1=[code(0, 13)]), start=0, chance=0)
        play.play_cards([0], "the run of nine")
        for level in (1,):
            p.force("deal", regal)
            play.go_on(lambda: s_()["level"] == level, "REGAL level %d" % level)
            play.exchange(1)  # the loose six; the partner's ace closes the run
            assert play.scenario()["received"] == code(0, 13), play.scenario()
            play.play_cards([0], "the run of nine at level %d" % level)
        p.force("deal", deal_text(share_rest(WEAK), start=1, chance=0))
        play.go_on(lambda: s_()["level"] == 2, "REGAL level 2")
        play.exchange(0)
        power_cut(p, play, rng, "a REGAL game")
        assert s_()["level"] == 2
        play.pass_to_end()
        s = play.rest()
        win = s["total_win"] - before["total_win"]
        assert win > 0 and win % (rate * BET // 5) == 0, (win, s)
        assert s["credit"] == before["credit"] - rate * BET + win, s
        assert s["normal_played"] == before["normal_played"] + 1 and s["normal_win"] == before["normal_win"] + 1
        assert s["regal_played"] == before["regal_played"] + 2 and s["regal_win"] == before["regal_win"] + 1, s
        assert s["streak_wins"][1] == before["streak_wins"][1] + 1, s
        assert s["streak_win_sums"][1] == before["streak_win_sums"][1] + win // rate, s
        assert s["last_game"]["level"] == 2 and s["last_game"]["win"] * rate == win, s
        assert s["played"] == before["played"] + 1, "a streak is one game of the meters"
        assert e2e.money.last_game_agrees(s), s
        play.check("a REGAL streak to level 2")

        # A credit above the hopper size: the hopper pays 100, the rest goes to a hand pay.
        p.insert(200)
        before = s_()
        assert before["credit"] > 100 * 100
        p.wait_mode(BET_ROW, "bet reception")
        p.hold(PAYOUT, lambda: s_()["medal_out"] > before["medal_out"] or p.mode() == ATTENDANT,
               "the pay-out's start")
        p.wait_mode(ATTENDANT, "the hand pay of the rest")
        s = s_()
        assert s["medal_out"] - before["medal_out"] == 100 and s["hand_cause"] == 3, s
        assert s["attendant_medals"] - before["attendant_medals"] == before["credit"] // 100 - 100
        assert s["credit"] == 0 and s["hand_list"]["cause"] == 3
        p.turn_key_until(lambda: p.mode() != ATTENDANT, "the attendant's key")
        p.wait_mode(ADVERTISE, "the attract wait after the hand pay")
        play.check("pay-out and hand pay")

        # Between games: a quiet half minute (900 frames) starts the demonstration (some 500), which goes on
        # to the ranking (335), the logo and the attract wait again (some 2,000 frames; none of them is a
        # resume point, so block 0 shows the attract wait throughout). A medal in any of them leads to bet reception, and the demonstration's
        # deal and plays never reach the money or the real game's scenario record. The rig's fastest frame
        # pace for these waits, which are frames: nothing here waits on a lamp's short edges.
        p.stop()
        p.start(env={"MS_TEST_FRAME_SPEED": "8"})
        p.wait_mode(ADVERTISE, "the attract wait at the fastest pace")
        before, record = s_(), play.scenario()
        # A power cut in the demonstration (its deal on the table, the real game only in the record) comes
        # back to the attract wait with the real game; the whole cycle then runs again.
        p.cp.polls(1300)  # 400 frames into the demonstration
        assert p.mode() == ADVERTISE and play.scenario() == record, "the demonstration touched the game"
        p.kill()
        print("scripted player: power cut in the demonstration", flush=True)
        p.start(env={"MS_TEST_FRAME_SPEED": "8"})
        p.wait_mode(ADVERTISE, "the attract wait after the cut")
        assert p.mode() == ADVERTISE and play.scenario() == record and s_()["credit"] == before["credit"]
        for frames in (1300, 900):  # into the first demonstration, then past the ranking into the next wait
            p.cp.polls(frames)
            assert p.mode() == ADVERTISE and play.scenario() == record, "the attract cycle touched the game"
        p.insert(1)
        p.wait_mode(BET_ROW, "bet reception from the attract cycle")
        assert play.scenario() == record, "the demonstration left its deal in the real game's record"
        s = s_()
        assert s["credit"] == before["credit"] + 100 and s["medal_in"] == before["medal_in"] + 1, s
        play.check("the demonstration, the ranking and the logo")
        p.stop()
    print("scripted player: every step conserved the money")
    return 0


if __name__ == "__main__":
    sys.exit(main())
