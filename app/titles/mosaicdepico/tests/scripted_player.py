#!/usr/bin/env python3
"""A scripted player of MosaicDePico: the real program, headless, played through the simulated boards.

The control-panel board's buttons bet, start and choose, the I/O board takes medals and pays them
out, the touch panel plays Pico's pose game; the next game's kind is forced through the folder
named by MS_FORCE_OUTCOME (the game searches a generator state that plays it, so a forced game is
stored and recomputed like a drawn one). After every step the credit, the meters, the last-game
record and both backup copies are read back with struct, independently of the program's code.
Power cuts (SIGKILL) at seeded random moments of the free spins and of the pose game must conserve
the money and book the started game once (that a cut anywhere in the feature resumes the same game
is held exactly by the operations' tests).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import PAYOUT, SEL4, START, backup  # noqa: E402
from e2e import mosaicdepico as msc  # noqa: E402

DEADLINE = 480.0
SELECTED_TITLE = 98  # block 1's selected-title byte

M = e2e.MOSAICDEPICO
ATTENDANT, ADVERTISE, BET, SPIN, FREE_SPINS, DUP_SELECT = M.rows(
    "attendant", "advertise", "bet", "spin", "free_spins", "dup_select")


def main():
    args, rng, boards = e2e.player_setup()

    # The program runs unthrottled ("AdjustFps" 0): its frame-counted presentations take what the
    # machine gives them, and the power cuts fall at seeded numbers of board polls.
    with e2e.Cabinet(args.game, args.data, "mosaicdepico_player_", boards, profile=M, forced=True,
                     deadline=DEADLINE, conf={"AdjustFps": 0}, keep=args.keep) as p:
        play = e2e.SlotPlay(p)
        s_ = play.s

        # The first start writes a fresh backup (Zephyr is selected); MosaicDePico is then
        # selected in block 1 before the backup's error page is passed.
        p.start()
        p.wait("the first backup", lambda: backup.exists(p.save))
        p.stop()
        p.set_setting(SELECTED_TITLE, M.title)
        p.set_setting(backup.HOPPER_SIZE, 0)
        p.set_setting(backup.HOPPER_LIMIT, 2)
        p.set_setting(backup.PAYOUT_INTERRUPT, 0)
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "MosaicDePico's attract wait")
        play.check("start")

        # Insert medals and take the smallest bet: MAX BET, then BET wraps from 80 to 8.
        p.insert(600)
        play.max_bet()
        p.hold(SEL4, lambda: s_()["bet"] == 8, "BET 8 taken")

        before = play.spin("lose")
        s = play.settle()
        bet = s["rate"] * 8
        assert s["played"] == before["played"] + 1 and s["total_bet"] == before["total_bet"] + bet, s
        assert s["win"] == 0 and s["credit"] == before["credit"] - bet, s
        assert s["games"] == before["games"] + 1
        assert s["last_game"]["number"] == s["played"] and s["last_game"]["bet"] == 8
        assert s["last_game"]["state"] == s["state"], "the last game keeps the stored generator state"
        play.check("a lost game")

        before = play.spin("any 20")
        s = play.settle()
        win = s["total_win"] - before["total_win"]
        assert win > 0 and s["credit"] == before["credit"] - bet + win, (win, s)
        assert s["last_game"]["win"] * s["rate"] == win and s["won"] == before["won"] + 1
        play.check("an ANY win")

        # A line win doubled up: won, pushed, then lost (LEFT picked each time).
        before = play.spin("line 20")
        p.wait_mode(DUP_SELECT, "the double-up choice")
        assert s_()["main_win"] > 0, "the main spin's win kept for the feature meters"
        for kind in ("win", "push", "lose"):
            stake, after_try = play.double_up(kind)
            if after_try is not None:
                assert after_try["dup_stake"] == (2 * stake if kind == "win" else stake), (kind, stake, after_try)
        s = play.settle()
        assert s["total_win"] == before["total_win"], "a lost round wins nothing"
        assert s["dup_loses"] == before["dup_loses"] + 1 and s["dup_wins"] == before["dup_wins"] + 1
        assert s["dup_played"] == before["dup_played"] + 1
        play.check("double up: win, push, lose")

        # Pico's touch pose, the pose cells touched while the reels spin, and free spins with a
        # "+1": each cut at a seeded moment and completed after the restart.
        for kind in ("pose", "plus"):
            p.wait_mode(BET, "bet reception")
            before = play.check("before a power cut")
            p.force("main", kind)
            p.hold(START, lambda: s_()["credit"] < before["credit"], "the game's start")
            polls = rng.randrange(20, 400)
            if kind == "pose":
                msc.touch_pose(p, SPIN, polls)
            else:
                msc.play_out(p, SPIN, "the main spin's end")
                p.wait_mode(FREE_SPINS, "the free spins")
                p.cp.polls(polls)
            p.kill()
            print("scripted player: power cut %d polls into a %s game" % (polls, kind), flush=True)
            p.start()
            p.wait("the resumed title", lambda: p.mode() != 0)
            if kind == "plus":
                p.wait("the panel lit again", p.panel_up)
                msc.play_out(p, FREE_SPINS, "the resumed free spins' end")
            s = play.settle(after_cut=True)
            assert s["played"] == before["played"] + 1, ("the started game is booked once", before["played"], s["played"], s["mode"])
            if kind == "plus":
                assert sum(s["linked_spins"]) - sum(before["linked_spins"]) > 5, "a +1 plays a sixth spin"
                assert s["total_win"] - before["total_win"] == s["rate"] * s["last_game"]["win"], s
            play.check("after a power cut in a %s game" % kind)

        # A credit above the hopper size: the hopper pays 100, the rest goes to a hand pay.
        p.insert(200)
        before = s_()
        assert before["credit"] > 100 * 100, before
        p.wait_mode(BET, "bet reception")
        p.hold(PAYOUT, lambda: s_()["medal_out"] > before["medal_out"] or p.mode() == ATTENDANT,
               "the pay-out's start")
        p.wait_mode(ATTENDANT, "the hand pay of the rest")
        s = s_()
        assert s["medal_out"] - before["medal_out"] == 100 and s["hand_cause"] == 3, s
        assert s["attendant_medals"] - before["attendant_medals"] == before["credit"] // 100 - 100, s
        assert s["hand_list"]["cause"] == 3
        p.turn_key_until(lambda: p.mode() != ATTENDANT, "the attendant's key")
        # Only the rest below one medal stays (a credit of 8 or more at 10 a medal still plays).
        p.wait_mode((ADVERTISE, BET), "the title after the hand pay")
        s = s_()
        assert s["hand_cause"] == 0 and s["credit"] == before["credit"] % 100, s
        play.check("pay-out and hand pay")
        p.stop()
    print("scripted player: every step conserved the money")
    return 0


if __name__ == "__main__":
    sys.exit(main())
