#!/usr/bin/env python3
"""Nocturne's scripted player: the real program, headless, played through the simulated boards.

The control-panel board's buttons bet, start and choose, the touch panel shoots 12 Balette's
targets, the I/O board takes medals and pays them out; the next game's kind is forced through the
shared forced-outcome folder. The program runs unthrottled ("AdjustFps" 0): every timing of the
game counts frames, and every wait here is on a backup field or on board polls, so only the wall
time shrinks. After every step the credit, the meters, the last-game record and both backup copies
are read back with struct, independently of the program's code. Power cuts (SIGKILL) at a seeded
number of board polls into every bonus mode must conserve the money and add no bonus total twice:
credit + paid + hand pay = medals in - bets + wins.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import PAYOUT, SEL4, backup, nocturne, wait_for  # noqa: E402

DEADLINE = 240.0
SELECTED_TITLE = 98  # block 1's selected-title byte
N = e2e.NOCTURNE
ATTENDANT, ADVERTISE, BET, SPIN = N.rows("attendant", "advertise", "bet", "spin")
ZEPHYR_WAIT = e2e.ZEPHYR.row("advertise")
SHOTGUN_VALUES = ((300, 400, 500, 600, 700), (150, 160, 170, 180, 200), (50, 60, 75, 80, 100))
BALETTE_VALUES = (15, 20, 30, 40, 50, 60, 75, 100, 200, 50)
# Where the bonus goes after each game: the game modes by kind (0 Shotgun, 1 Machinegun, 2 12 Balette).
GAME_ROWS = N.rows("shotgun", "machinegun", "balette")


def totals_from_draws(s):
    """The three bonus totals as the stored draws and the stored hits make them, read here."""
    pick = s["shotgun_pick"]
    shotgun = SHOTGUN_VALUES[s["shotgun_tables"][pick - 1]][s["shotgun_entries"][pick - 1]] if pick else 0
    mask, d = s["mg_mask"], s["mg_digits"]
    mg = (100 * d[0] if mask & 4 else 0) + (10 * d[1] if mask & 2 else 0) + (d[2] if mask & 1 else 0)
    balette = sum(BALETTE_VALUES[s["balette_entries"][t]] for t in range(12) if s["balette_mask"] & (1 << t))
    return shotgun, mg, balette


def main():
    args, rng, boards = e2e.player_setup("nocturne player")

    with e2e.Cabinet(args.game, args.data, "nocturne_player_", boards, profile=N, forced=True, deadline=DEADLINE,
                     conf={"AdjustFps": 0}, keep=args.keep) as p:
        play = e2e.SlotPlay(p, "nocturne player")
        s_ = play.s

        # A fresh backup comes up in Zephyr; Nocturne is selected with the operator's hopper: 100
        # medals a size, no limit per run, PAYOUT INTERRUPT 0.
        p.start()
        p.wait("the first backup", lambda: backup.exists(p.save))
        p.turn_key_until(lambda: p.mode() == ZEPHYR_WAIT, "the first start's attract wait")
        p.stop()
        p.set_setting(SELECTED_TITLE, N.title)
        p.set_setting(backup.HOPPER_SIZE, 0)
        p.set_setting(backup.HOPPER_LIMIT, 2)
        p.set_setting(backup.PAYOUT_INTERRUPT, 0)
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Nocturne's attract wait")
        play.check("start")

        def cut_and_resume(what):
            p.kill()
            print("nocturne player: power cut in %s" % what, flush=True)
            p.start()
            p.wait("the resumed title", lambda: p.mode() != 0)
            p.wait("the panel lit again", p.panel_up)

        # Insert medals; a lost game at each bet (level 5 of 25 credits times the bet).
        p.insert(400)
        for bet in range(1, 6):
            p.wait_mode(BET, "bet reception")
            p.hold(SEL4, lambda: s_()["bet"] == bet, "BET %d" % bet)
            before = play.spin("lose")
            s = play.settle()
            assert s["played"] == before["played"] + 1 and s["win"] == 0, s
            assert s["total_bet"] - before["total_bet"] == s["rate"] * 25 * bet, (before, s)
            assert s["last_game"]["lines"] == 5 and s["last_game"]["bet"] == bet, s["last_game"]
            play.check("a lost game at bet %d" % bet)

        # A ways win at one credit per unit, collected from the double-up choice.
        p.hold(SEL4, lambda: s_()["bet"] == 1, "BET 1")
        before = play.spin("win 1 40")
        s = play.settle()
        win = s["total_win"] - before["total_win"]
        assert win > 0 and s["last_game"]["win"] * s["rate"] == win and s["won"] == before["won"] + 1, s
        assert s["dup_played"] == before["dup_played"], "collected without a try"
        play.check("a ways win")

        # The credit, above the hopper size: the hopper pays 100, the rest goes to a hand pay.
        before = s_()
        assert before["credit"] > 100 * 100
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: s_()["medal_out"] > before["medal_out"] or p.mode() == ATTENDANT,
               "the pay-out's start")
        p.wait_mode(ATTENDANT, "the hand pay of the rest")
        s = s_()
        # The attendant hands over whole medals; the rest below one medal stays in the credit.
        assert s["medal_out"] - before["medal_out"] == 100 and s["hand_cause"] == 3, s
        assert s["attendant_medals"] - before["attendant_medals"] == (before["credit"] - 10000) // 100, s
        assert s["credit"] < 100 and s["hand_list"]["cause"] == 3, s
        p.turn_key_until(lambda: p.mode() != ATTENDANT, "the attendant's key")
        p.wait_mode((ADVERTISE, BET), "the wait after the hand pay")
        assert s_()["hand_cause"] == 0
        play.check("pay-out and hand pay")
        p.insert(300)

        # The bonus with its games in the order Shotgun, 12 Balette, Machinegun: the Shotgun pick and the
        # first 12 Balette shot take their extra cards (the first two games always hold one), so all
        # three games are played. The power is cut at seeded polls into every bonus mode: around
        # each total's addition and the next mode's request, which reach the backup together.
        def cut(mode):
            s = s_()  # the three totals of one reading, as they stood together
            totals = (s["shotgun_total"], s["mg_total"], s["balette_total"])
            p.cp.polls(rng.randrange(1, 200))
            cut_and_resume("bonus mode row %d" % mode)
            s = s_()
            after = (s["shotgun_total"], s["mg_total"], s["balette_total"])
            # A total is either still to come or the stored hits' own: never added twice.
            assert all(a in (t, d) for a, t, d in zip(after, totals, totals_from_draws(s))), (totals, after, s)

        before = play.spin("bonus 0 2 1")
        wait_for("the bonus", lambda: p.mode() in nocturne.BONUS_MODES, DEADLINE)
        bonus = nocturne.BonusPlay(p, cut=cut)
        bonus.play()
        s = s_()
        assert s["mode"] != SPIN, "a key pressed in the bonus started the next game: %r" % s
        assert [m for m in GAME_ROWS if m in bonus.played] == list(GAME_ROWS), bonus.played
        assert s["bonus_index"] == 2 and s["doors"] == [1, 1, 1], s
        assert (s["shotgun_total"], s["mg_total"], s["balette_total"]) == totals_from_draws(s), s
        totals = sum(totals_from_draws(s))
        s = play.settle()
        awards = s["last_game"]["awards"]
        assert s["bonuses"] == before["bonuses"] + 1 and all(s["bonus_paid"][k] > before["bonus_paid"][k]
                                                              for k in range(3)), s
        assert sum(s["bonus_award"]) - sum(before["bonus_award"]) == sum(awards), s
        # The award is the bonus ways times the bet times the totals (one credit per unit here).
        assert sum(awards) % totals == 0 and sum(awards) >= totals, (totals, awards)
        play.check("the bonus through its three games")

        # Double up: win, push, lose (LEFT picked each time).
        for kind in ("win", "push", "lose"):
            stake, after_try = play.double_up_game("win 1 40", kind)
            if kind != "lose":
                assert after_try["dup_stake"] == (stake if kind == "push" else 2 * stake), (kind, stake, after_try)
            play.check("double up " + kind)

        # A power cut at seeded polls into a won game; it is completed after the restart.
        p.wait_mode(BET, "bet reception")
        before = play.check("before a power cut")
        p.force("main", "win 1 40")
        p.hold(e2e.START, lambda: s_()["credit"] != before["credit"], "the game's start")
        p.cp.polls(rng.randrange(1, 150))
        cut_and_resume("a won game")
        s = play.settle(after_cut=True)
        assert s["played"] - before["played"] == 1, ("the game is booked once", before["played"], s["played"], s["mode"])
        play.check("after a power cut in a won game")

        p.stop()
    print("nocturne player: every step conserved the money")
    return 0


if __name__ == "__main__":
    sys.exit(main())
