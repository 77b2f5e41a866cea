#!/usr/bin/env python3
"""Regent cut by SIGKILL at each point a game resumes from, through the real program and the simulated boards.

A normal game is cut at the player's turn (three turns, the computers having played and passed before it) and in
mid-trick while the computers move; a REGAL streak is cut at the won game's PRESS START, in the next game's deal or
exchange, and after the exchange. After each restart the stored game must be the one the cut found: the same deal,
the same logged plays and passes, the same level and exchange; at the player's turn no computer moves again, at
PRESS START nothing is dealt until START. Each game then goes on to its end, and the books are an uncut game's:
the meters, the win and the credit, both backup copies alike.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, backup, regent  # noqa: E402
from e2e.regent import RUN_OF_NINE, WEAK, code, deal_text, share_rest  # noqa: E402

DEADLINE = 480.0
BET = 10
R = e2e.REGENT
ADVERTISE, PLAY = R.rows("advertise", "play")

# Pairs up to the 2s: the computers lead, and the player holds an answer to most of their plays (but passes).
PAIRS = [code(0, 5), code(1, 5), code(2, 12), code(3, 12), code(0, 13), code(1, 13), code(2, 14), code(3, 14),
         code(1, 11)]


def stored(play):
    """The game as the backup holds it: the scenario record, the passes since its last play, the level."""
    s = play.s()
    return {"record": regent.decode(s["scenario"]), "passes": s["passes"], "level": s["level"],
            "jokers": s["joker_count"]}


def restart(p, play, what, decided=False):
    """SIGKILL, the stored game read, the program started again; None (and the program started again) when the
    cut found the game already left, or (unless it is `decided`) a seat already out."""
    p.kill()
    cut = stored(play)
    if p.mode() != PLAY or (not decided and any(not hand for hand in regent.hands(cut["record"]))):
        print("resume points: the game had ended before the cut %s" % what, flush=True)
        p.start()
        return None
    print("resume points: cut %s, %d plays and %d passes logged" % (what, len(cut["record"]["moves"]), cut["passes"]),
          flush=True)
    p.start()
    p.wait("the resumed title", lambda: p.panel_up())
    return cut


def same_game(play, cut, what):
    now = stored(play)
    rec, was = now["record"], cut["record"]
    assert rec["holders"] == was["holders"], "%s: the resumed game holds another deal" % what
    assert (rec["given"], rec["received"]) == (was["given"], was["received"]), "%s: another exchange" % what
    assert rec["moves"][:len(was["moves"])] == was["moves"], "%s: the resumed game lost or changed plays" % what
    assert (now["level"], now["jokers"]) == (cut["level"], cut["jokers"]), "%s: the streak changed" % what
    return now


def turn_cut(p, play, turn):
    """A cut at the player's turn: after the restart the turn is the player's again and nothing moved."""
    cut = restart(p, play, "at the player's turn %d" % turn)
    if cut is None:
        return False
    assert players_turn(cut), "the stored game's turn is not the player's: %s" % cut
    p.wait("the player's turn again", lambda: play.start_lamp())
    p.cp.polls(20)  # a computer seat that took the turn would have moved by now
    now = same_game(play, cut, "the player's turn %d" % turn)
    assert now["record"]["moves"] == cut["record"]["moves"] and now["passes"] == cut["passes"], \
        "the player's turn %d came back with moves made for it: %s against %s" % (turn, now, cut)
    assert play.start_lamp(), "the player's turn %d did not come back" % turn
    return True


def players_turn(game):
    """Whether the stored game is at the player's turn: the seats after the last play passed up to seat 0, or
    all three passed and the player, who played last, leads."""
    moves = game["record"]["moves"]
    if not moves:
        return game["record"]["first"] == 0
    last, passes = moves[-1][0], game["passes"]
    return last == 0 if passes == 3 else (last + 1 + passes) % 4 == 0


def can_answer(game):
    """Whether the player holds a play against the table the stored game shows: a lead after a closed trick,
    or a group of as many cards of a stronger rank (weaker in a revolution) than the group to beat."""
    record = game["record"]
    moves = record["moves"]
    if not moves or game["passes"] == 3:
        return True
    seat, _, revolution, _, cards = moves[-1]
    ranks = set(regent.strength(c) for c in cards if c != regent.JOKER)
    if len(ranks) > 1:
        return False  # a run: left alone
    beat = ranks.pop() if ranks else 15
    hand = regent.hands(record)[0]
    for rank in set(regent.strength(c) for c in hand if c != regent.JOKER):
        stronger = rank < beat if revolution else rank > beat
        if stronger and sum(1 for c in hand if regent.strength(c) == rank) >= len(cards):
            return True
    return False


def main():
    args, rng, boards = e2e.player_setup("resume points")
    with e2e.Cabinet(args.game, args.data, "regent_resume_", boards, profile=R, forced=True, deadline=DEADLINE,
                     keep=args.keep) as p:
        play = regent.RegentPlay(p, "resume points")
        s_ = play.s
        regent.first_start(p, R.title)
        backup.patch(p.save, R.block(backup.TITLE_COMMON), 0, bytes([2]))  # the fastest play speed
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Regent's attract wait")
        p.insert(300)
        play.set_bet(BET, SEL4)
        rate = s_()["rate"]

        # A normal game the computers lead; the player passes at each turn and is cut at up to three of the turns
        # that offer a play (a turn without one passes by itself), and once while the computers move.
        before = play.start(deal_text(share_rest(PAIRS), start=1, chance=0))
        play.wait_turn(2)  # the roulette's lamp, then the player's turn
        cuts, cut_mid = 0, False
        while p.mode() == PLAY:
            p.cp.polls(10)
            # The backup holds what the game shows once a store has followed: a turn that lasts through one is the
            # player's turn the cut finds.
            now = stored(play)
            if cuts < 3 and p.mode() == PLAY and play.start_lamp() and players_turn(now) and can_answer(now):
                p.stored_now()
                if stored(play) == now and play.start_lamp():
                    cuts += turn_cut(p, play, cuts + 1)
            moves, passes = len(play.scenario()["moves"]), s_()["passes"]
            play.pass_until(lambda: len(play.scenario()["moves"]) != moves or s_()["passes"] != passes
                            or p.mode() != PLAY, "the player's pass")
            if cuts >= 1 and p.mode() == PLAY and not cut_mid:
                cut_mid = True
                time.sleep(rng.uniform(0.0, 0.4))
                cut = restart(p, play, "in mid-trick")
                if cut is not None:
                    same_game(play, cut, "mid-trick")
            end = time.monotonic() + DEADLINE
            while p.mode() == PLAY and not play.start_lamp():
                assert time.monotonic() < end, "the player's turn did not come"
                time.sleep(0.01)
        assert cuts >= 1, "the game gave the player no turn with a play"
        s = play.rest()
        assert s["win"] == 0 and s["credit"] == before["credit"] - rate * BET, s
        assert s["normal_played"] == before["normal_played"] + 1 and s["normal_win"] == before["normal_win"], s
        assert s["regal_played"] == before["regal_played"] and s["played"] == before["played"] + 1, s
        assert s["last_game"]["bet"] == BET and s["last_game"]["win"] == 0 and s["last_game"]["level"] == 0, s
        play.check("a lost normal game cut at the player's turns and in mid-trick")

        # A streak: the won first game is cut at its PRESS START, the REGAL game in its deal or exchange and after
        # the exchange; that game is lost, and the streak pays the level-1 win once.
        before = play.start(deal_text(share_rest(RUN_OF_NINE), start=0, chance=0))
        play.play_cards([0], "the run of nine")
        play.wait_turn(1)  # the won game's display waits for START
        p.stored_now()
        cut = restart(p, play, "at the won game's PRESS START", decided=True)
        p.wait("PRESS START again", lambda: play.start_lamp())
        p.cp.polls(60)
        same_game(play, cut, "PRESS START")
        assert regent.hands(play.scenario())[0] == [], "the won game is not the one on the table"
        p.force("deal", deal_text(share_rest(WEAK), start=1, chance=0))
        play.go_on(lambda: s_()["level"] == 1, "REGAL level 1")
        dealt = play.scenario()["holders"]
        time.sleep(rng.uniform(0.0, 1.0))
        cut = restart(p, play, "in the REGAL game's deal or exchange")
        same_game(play, cut, "the REGAL deal")
        assert play.scenario()["holders"] == dealt, "the REGAL game was dealt again"
        play.exchange(0)
        time.sleep(rng.uniform(0.0, 0.5))
        cut = restart(p, play, "after the exchange")
        assert cut["record"]["received"] or cut["record"]["given"], cut
        same_game(play, cut, "after the exchange")
        play.pass_to_end()
        s = play.rest()
        win = s["total_win"] - before["total_win"]
        assert win > 0 and win % (rate * BET // 5) == 0, (win, s)
        assert s["credit"] == before["credit"] - rate * BET + win, s
        assert s["normal_played"] == before["normal_played"] + 1 and s["normal_win"] == before["normal_win"] + 1, s
        assert s["regal_played"] == before["regal_played"] + 1 and s["regal_win"] == before["regal_win"], s
        assert s["streak_wins"][0] == before["streak_wins"][0] + 1, s
        assert s["streak_win_sums"][0] == before["streak_win_sums"][0] + win // rate, s
        assert s["last_game"]["level"] == 1 and s["last_game"]["win"] * rate == win, s
        assert s["played"] == before["played"] + 1, s
        assert e2e.money.last_game_agrees(s), s
        play.check("a REGAL streak cut at PRESS START, in the exchange and after it")
        p.stop()
    print("resume points: every cut came back to the game it found, and the books are an uncut game's")
    return 0


if __name__ == "__main__":
    sys.exit(main())
