#!/usr/bin/env python3
"""A scripted player: the real program, headless, played through the simulated boards.

The control-panel board's buttons bet, start and choose, the I/O board takes medals and pays
them out, the touch panel is attached; the next game's kind is forced through the folder named
by MS_ZPR_FORCE. After every step the credit, the meters, the last-game record and both backup
copies are read back with struct, independently of the program's code. Power cuts (SIGKILL) at
random moments of games, from a logged seed, must conserve the money:
credit + paid + hand pay = medals in - bets + wins.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import PAYOUT, START, backup, wait_for  # noqa: E402

# What a wait may take. On a loaded machine the game runs its frame-counted presentations at a
# fraction of 30 frames a second; a wait that is met returns at once, so only a fault costs it.
DEADLINE = 480.0

Z = e2e.ZEPHYR
ATTENDANT, ADVERTISE, BET, BONUS, RESULT, DUP_SELECT = Z.rows(
    "attendant", "advertise", "bet", "bonus", "result", "dup_select")
RESTING = Z.rows(*Z.resting)


def main():
    args, rng, boards = e2e.player_setup()
    # No picture is looked at: the null graphics device.
    with e2e.Cabinet(args.game, args.data, "zephyr_player_", boards, profile=Z, forced=True, deadline=DEADLINE,
                     keep=args.keep) as p:
        play = e2e.SlotPlay(p)
        s_ = play.s

        p.first_start(ADVERTISE)
        # The operator's hopper: 100 medals a size, no limit per run, PAYOUT INTERRUPT 0.
        p.stop()
        p.set_setting(backup.HOPPER_SIZE, 0)
        p.set_setting(backup.HOPPER_LIMIT, 2)
        p.set_setting(backup.PAYOUT_INTERRUPT, 0)
        p.start()
        p.wait_mode(ADVERTISE, "the attract wait after the restart")
        play.check("start")

        # Insert medals, bet, spin, lose.
        p.insert(300)
        play.max_bet()
        before = play.spin("lose")
        s = play.settle()
        bet = s["rate"] * 100  # 20 lines at 5 credits, in h
        assert s["played"] == before["played"] + 1 and s["total_bet"] == before["total_bet"] + bet, s
        assert s["win"] == 0 and s["credit"] == before["credit"] - bet, s
        assert s["last_game"]["number"] == s["played"], "last-game number"
        assert s["last_game"]["lines"] == 20 and s["last_game"]["bet"] == 5, "last-game lines and bet"
        assert s["last_game"]["credit_after"] == s["credit"], "last-game credit after"
        play.check("a lost game")

        # Win a line: collected at once from the double-up choice.
        before = play.spin("win 1 20")
        s = play.settle()
        win = s["total_win"] - before["total_win"]
        assert win > 0 and s["credit"] == before["credit"] - s["rate"] * 100 + win, (win, s)
        assert s["last_game"]["win"] * s["rate"] == win and s["won"] == before["won"] + 1
        assert s["dup_played"] == before["dup_played"], "collected without a try"
        play.check("a won line")

        # The bonus feature, played through: every reel with its bonus symbol pays its mini-slot.
        before = play.spin("bonus")
        wait_for("the bonus feature", lambda: p.mode() in (BONUS, DUP_SELECT, RESULT) + RESTING, DEADLINE)
        s = play.settle()
        assert s["feature_times"] == before["feature_times"] + 1, s
        played_reels = [r for r in range(5) if s["bonus_times"][r] > before["bonus_times"][r]]
        assert len(played_reels) >= 1
        assert sum(s["bonus_win"]) - sum(before["bonus_win"]) == sum(s["awards"][r] for r in played_reels)
        play.check("the bonus feature")

        # Double up: win, push, lose (LEFT picked each time), then a collect of what remains.
        for kind in ("win", "push", "lose"):
            stake, after_try = play.double_up_game("win 1 20", kind)
            if kind == "push":
                assert after_try["dup_stake"] == stake, "a push keeps the stake"
            elif kind == "win":
                assert after_try["dup_stake"] > stake, "a won try raises the stake"
            play.check("double up " + kind)

        # A credit above the hopper size: the hopper pays 100, the rest goes to a hand pay.
        p.insert(200)
        before = s_()
        assert before["credit"] > 100 * 100
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: s_()["medal_out"] > before["medal_out"] or p.mode() == ATTENDANT,
               "the pay-out's start")
        p.wait_mode(ATTENDANT, "the hand pay of the rest")
        s = s_()
        assert s["medal_out"] - before["medal_out"] == 100 and s["hand_cause"] == 3, s
        assert s["attendant_medals"] - before["attendant_medals"] == before["credit"] // 100 - 100
        assert s["credit"] == 0 and s["hand_list"]["cause"] == 3 and s["hand_amount"] == before["credit"] - 10000
        p.turn_key_until(lambda: p.mode() != ATTENDANT, "the attendant's key")
        p.wait_mode(ADVERTISE, "the attract wait after the hand pay")
        assert s_()["hand_cause"] == 0
        play.check("pay-out and hand pay")

        # A hopper that runs empty while medals remain: its error page, once reset, ends the
        # pay-out with the unpaid medals still in the credit (PAYOUT INTERRUPT is 0).
        p.insert(60)
        p.io.send("stock 20")
        before = s_()
        errors = backup.error_counts(p.save)
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: s_()["medal_out"] > before["medal_out"], "the pay-out's start")
        wait_for("twenty medals paid", lambda: s_()["medal_out"] == before["medal_out"] + 20, DEADLINE)
        # The hopper stays empty until the game has raised its error.
        wait_for("the empty hopper's error", lambda: backup.error_counts(p.save) != errors, DEADLINE)
        p.io.send("stock -1")
        p.io.send("clear")
        # The pay-out keeps the attract wait as block 0's mode while its error page is up; the
        # page closes on a turn of the key, the pay-out ends and the bet reception comes back
        # (a turn there does nothing).
        p.turn_key_until(lambda: p.mode() == BET, "the error page's reset")
        s = s_()
        assert s["medal_out"] == before["medal_out"] + 20 and s["credit"] == before["credit"] - 2000, s
        # The pay-out mode has ended: bet reception takes PAYOUT again and pays the rest.
        p.hold(PAYOUT, lambda: s_()["medal_out"] == before["medal_out"] + 60, "the rest paid")
        # A pay-out already stores the attract wait as its resume point: its last frames (the
        # hopper's stop reported, then the request) pass before medals go in.
        p.io.polls(45)
        p.wait_mode(ADVERTISE, "the attract wait after the rest")
        play.check("an empty hopper")

        # Power cuts at random moments of games; each game is completed after the restart.
        p.insert(400)
        for kind in ("lose", "win 1 20", "bonus", "win 1 20"):
            p.wait_mode(BET, "bet reception")
            before = play.check("before a power cut")
            p.force("main", kind)
            p.press(START)
            delay = rng.uniform(0.0, 8.0)
            time.sleep(delay)
            p.kill()
            print("scripted player: power cut %.2f s into a %s game" % (delay, kind), flush=True)
            p.start()
            p.wait("the resumed title", lambda: p.mode() != 0)
            # Block 0 names the resumed mode at once; the warning page (300 frames) and the
            # maker logo hold the title until the panel lights again.
            s = play.settle(after_cut=True)
            assert s["played"] - before["played"] in (0, 1), "a game is booked at most once"
            play.check("after a power cut in a %s game" % kind)
        p.stop()

        # LAST GAME in the test menu: every kept game, its tries and its booking as the backup
        # holds them, read off the saved pictures (the only run on the GL device).
        base = os.path.join(p.work, "frame")
        keep = os.path.join(p.work, "last_game") if args.keep else None
        if keep:
            os.makedirs(keep)
        game = p.start({"MS_D3D9_BACKEND": "gl", "MS_SAVE_FRAME": base}, args=["test"])
        p.wait_test_menu()
        rows = e2e.lastgame.check_pages(p, game, base, Z, keep)
        p.stop()
        play.check("LAST GAME's %d rows read off the screen" % rows)
    print("scripted player: every step conserved the money")
    return 0


if __name__ == "__main__":
    sys.exit(main())
