#!/usr/bin/env python3
"""The whole cabinet: each of the five titles in turn, on one save folder, as an operator and a
player meet it.

Each title is chosen in the test menu (SETUP > SELECT GAME SETTING, WRITE BACKUP RAM, and the
power cycle the menu then asks for), played for a short sequence with a forced win and a power
cut (SIGKILL at a seeded number of board polls into a game, restart, the game resumed and booked
once), paid out, and its bookkeeping pages (INCOME DATA, GAME DATA, DOUBLE UP GAME DATA where the
title has one) are read off saved frames against what this script reads in the backup files. The
money identity and both backup copies are checked after every step. The titles' own scripted
players play each title in depth; this one shows they live together on one cabinet.

The pages' figures are read by their glyphs, learnt first from known figures written into Zephyr's
blocks of the fresh backup, which are put back as they were before any play.
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "testmenu", "tests"))
import e2e  # noqa: E402
from e2e import PAYOUT, RESET_KEY, SEL4, SEL5, START, backup, regent  # noqa: E402
from e2e.decapoker import DEUCES, DEUCES_GAME, JUNK_DEAL, DecaPlay, finals_of, pay  # noqa: E402
from e2e.menu import TestMenu  # noqa: E402
from e2e.regent import RUN_OF_NINE, WEAK, deal_text, share_rest  # noqa: E402

import bookkeeping_pages_end_to_end as pages_e2e  # noqa: E402

# Chosen in this order, each one a change of title; Zephyr, the fresh backup's title, comes last.
ORDER = (e2e.NOCTURNE, e2e.MOSAICDEPICO, e2e.REGENT, e2e.DECA_POKER, e2e.ZEPHYR)
MEDALS = 60  # put in for each title
# The power cut falls this many board polls (frames) into a started game, at most.
CUT_POLLS = 150
HEAD_U32 = (96, 100, 104, 124, 128)  # the meter head's 32-bit fields
# Every wait ends on a condition or counts polls: the frames may run as fast as the rig allows.
FRAME_SPEED = int(os.environ.get("E2E_FRAME_SPEED", "8"))


class Played(pages_e2e.Title):
    """A title's pages as the meters after real play make them: the bookkeeping test's page lines,
    every figure taken from the backup instead of written into it."""

    def __init__(self, t, save):
        super().__init__(t, 0)
        self.raw = backup.region(save, backup.title_block(t, backup.TITLE_METER))

    def v(self, offset):
        return (backup.u32 if offset in HEAD_U32 else backup.u64)(self.raw, offset)

    def u64(self, offset, value):
        return self.v(offset)

    def income(self):
        """The page's meter rows: the ratio of seconds played goes on changing while the page is up,
        and the payout ratio setting is no meter of play (the bookkeeping test reads it)."""
        self.payout_choice = 0
        return [line for line in super().income() if not line.startswith(("PLAYED RATIO", "(PAYOUT RATIO"))]


def stage(cab, what):
    print("all titles: %s (%.1f s)" % (what, time.monotonic() - cab.began), flush=True)


# Zephyr's blocks the learnt figures are written into: put back as they were once they are learnt.
LEARNT_BLOCKS = [backup.title_block(0, k) for k in (backup.TITLE_METER, backup.TITLE_LAST_GAME, backup.TITLE_SETTING)]


def learn_glyphs(cab, panelboard, base):
    """Teaches the page reader this font's figures: Zephyr's INCOME DATA with known figures written
    into the backup, its labels read by tesseract and its figures taken as written. Returns the
    reader, the test menu (on its top menu's EXIT) and the blocks' old bytes, which put_back
    writes again once the program is off."""
    kept = {b: backup.region(cab.save, b) for b in LEARNT_BLOCKS}
    title = pages_e2e.Title(0, 1767323045)
    # Every figure, the 1 too (the bookkeeping test leaves it out for tesseract's sake).
    title.meter[32] = ("<Q", 1234567890)
    title.meter[40] = ("<Q", 10)
    title.write(cab.save)
    reader = pages_e2e.Pages(None)
    menu = TestMenu(cab, panelboard, base)
    reader.learning = False  # labels by tesseract, figures learnt below from what was written

    def learn(name, expected):
        picture, value_x, rows = reader.read(menu.game, base, name, pages_e2e.BOOK_VALUES)
        want = {pages_e2e.packed(e.rsplit(" ", 1)[0]): e.rsplit(" ", 1)[1] for e in expected}
        learnt = 0
        for row, label, _ in rows:
            value = want.get(pages_e2e.packed(label))
            if value is not None:
                x = pages_e2e.menu_text.value_start(picture, row, value_x)
                learnt += reader.reader.learn(picture, row, x, 1280, value)
                reader.reader.learn(picture, row, pages_e2e.LABEL_X, value_x, label)
        return learnt

    press = menu.press
    press(SEL5)
    press(START)  # SOFT METER
    press(SEL5)
    press(START)  # the INCOME DATA menu
    press(SEL5)
    press(START)  # INCOME DATA
    learnt = learn("learn_income", title.income())
    press(START)
    press(SEL4)   # -> EXIT
    press(START)  # SOFT METER, the cursor on INCOME DATA
    press(SEL4)   # -> EXIT
    press(START)  # the top menu, the cursor on SOFT METER
    press(SEL4)   # -> EXIT
    known = set(reader.reader.known.values())
    assert set("0123456789.%-") <= known and learnt >= 10, "figures not learnt: %s" % sorted(known)
    return reader, menu, kept


def put_back(cab, kept):
    for block, raw in kept.items():
        backup.patch(cab.save, block, 0, raw)


def back_to_top(menu, cursor):
    """From the GAME DATA menu, its cursor on row `cursor`, to the top menu's EXIT."""
    press = menu.press
    press(SEL4, cursor + 1)  # -> EXIT
    press(START)             # SOFT METER, the cursor on GAME DATA
    press(SEL4, 2)           # -> EXIT
    press(START)             # the top menu, the cursor on SOFT METER
    press(SEL4)              # -> EXIT


def check_pages(cab, panelboard, base, reader, profile):
    """The title's INCOME DATA, GAME DATA and DOUBLE UP GAME DATA against the backup's meters.
    Returns the test menu, back on its top menu's EXIT."""
    t = profile.title
    title = Played(t, cab.save)
    game_pages, double_up = title.game(), title.double_up()
    menu = TestMenu(cab, panelboard, base)
    press = menu.press

    def page(what, value_x=pages_e2e.BOOK_VALUES, **kw):
        return reader.read(menu.game, base, "%s_%s" % (profile.name, what), value_x, **kw)
    press(SEL5)
    press(START)  # SOFT METER
    press(SEL5)
    press(START)  # the INCOME DATA menu
    press(SEL5)
    press(START)  # INCOME DATA
    reader.check(page("income"), title.income(), profile.name + " INCOME DATA")
    press(START)
    press(SEL4)   # -> EXIT
    press(START)  # SOFT METER, the cursor on INCOME DATA
    press(SEL5)
    press(START)  # the GAME DATA menu
    press(SEL5)
    press(START)  # GAME DATA
    for n, rows in enumerate(game_pages):
        # Regent's win streaks stand in two columns of label and count: each row read whole.
        whole = dict(value_x=pages_e2e.LABEL_X, labels=False) if t == 3 and n == 1 else {}
        reader.check(page("game_data_%d" % (n + 1), **whole), rows, "%s GAME DATA %d" % (profile.name, n + 1))
        press(START)  # the next page, or back after the last
    if double_up:
        press(SEL5)
        press(START)  # DOUBLE UP GAME DATA
        reader.check(page("double_up"), double_up, profile.name + " DOUBLE UP GAME DATA")
        press(START)
    back_to_top(menu, 1 if double_up else 0)
    print("all titles: %s's pages agree with its meters" % profile.name, flush=True)
    return menu


# ---- each title's short sequence: a forced win, then a game cut by the power ----

def cut_after(cab, polls, what):
    cab.cp.polls(polls)
    cab.kill()
    print("all titles: power cut %d polls into %s" % (polls, what), flush=True)
    cab.start()
    cab.wait("the resumed title", lambda: cab.mode() != 0)


def slot_sequence(cab, polls, bet, win):
    play = e2e.SlotPlay(cab, "all titles")
    bet(cab, play)
    before = play.spin(win)
    s = play.settle()
    assert s["total_win"] > before["total_win"] and s["won"] == before["won"] + 1, s
    play.check(cab.profile.name + ": a won game")
    before = play.spin("lose")
    cut_after(cab, polls, "a lost game")
    s = play.settle(after_cut=True)
    assert s["played"] == before["played"] + 1, "the cut game is booked once"
    play.check(cab.profile.name + ": a game cut by the power")


def max_bet(cab, play):
    play.max_bet()


def bet_one(cab, play):
    cab.wait_mode(cab.profile.row("bet"), "bet reception")
    cab.hold(SEL4, lambda: play.s()["bet"] == 1, "BET 1")


def smallest_bet(cab, play):
    play.max_bet()
    cab.hold(SEL4, lambda: play.s()["bet"] == 8, "BET 8")  # BET wraps from 80 to 8


def regent_sequence(cab, polls):
    """A won normal game, then its REGAL game, lost after a power cut: the streak keeps the win."""
    play = regent.RegentPlay(cab, "all titles")
    play.set_bet(10, SEL4)
    before = play.start(deal_text(share_rest(RUN_OF_NINE), start=0, chance=0))
    play.play_cards([0], "the run of nine")
    cab.force("deal", deal_text(share_rest(WEAK), start=1, chance=0))
    play.go_on(lambda: play.s()["level"] == 1, "the REGAL game")
    play.exchange(0)
    cut_after(cab, polls, "a REGAL game")
    cab.wait("the panel lit again", cab.panel_up)
    play.pass_to_end()
    s = play.rest()
    assert s["total_win"] > before["total_win"] and s["played"] == before["played"] + 1, s
    assert e2e.money.last_game_agrees(s), s
    play.check("Regent: a won game and its REGAL game cut by the power")


def deca_sequence(cab, polls):
    """DEUCES WILD at one credit a hand with six winning hands, then a deal cut by the power."""
    play = DecaPlay(cab, "all titles")
    play.set_bet(1)
    before = play.deal(JUNK_DEAL, finals_of(DEUCES_GAME))
    play.hold_and_draw(0)
    s = play.settle()
    win = pay(DEUCES, DEUCES_GAME[1], 1)
    assert s["total_win"] - before["total_win"] == win * s["rate"], (win, s)
    play.check("Deca poker: a won game")
    before = play.deal(JUNK_DEAL, None)
    cut_after(cab, polls, "a deal")
    if play.s()["dw_state"] != 2:
        cab.wait("the panel lit again", cab.panel_up)
        play.hold_and_draw(0b11111)
    s = play.settle(after_cut=True)
    assert s["played"] == before["played"] + 1, "the cut game is booked once"
    play.check("Deca poker: a game cut by the power")


SEQUENCES = {
    "Zephyr": lambda cab, polls: slot_sequence(cab, polls, max_bet, "win 1 20"),
    "Nocturne": lambda cab, polls: slot_sequence(cab, polls, bet_one, "win 1 40"),
    "MosaicDePico": lambda cab, polls: slot_sequence(cab, polls, smallest_bet, "any 20"),
    "Regent": regent_sequence,
    "Deca poker": deca_sequence,
}


def pay_out(cab):
    """PAYOUT pays the credit from the hopper; what may be left below one medal goes by the credit
    clear (PAYOUT with the reset key held)."""
    p = cab.profile
    resting = p.rows(*p.resting)
    before = cab.s()
    cab.wait_mode(p.row("bet"), "bet reception")
    medals = before["credit"] // 100
    cab.hold(PAYOUT, lambda: cab.s()["medal_out"] > before["medal_out"], "the pay-out's start")
    # Only whole medals leave; the part of a medal stays in the credit for the credit clear.
    cab.wait("the credit paid out", lambda: cab.s()["medal_out"] == before["medal_out"] + medals
             and cab.credit() in (0, before["credit"] % 100))
    # The pay-out keeps the attract wait as its resume point: its last frames pass first.
    cab.cp.polls(45)
    cab.wait_mode(resting, "the title at rest after the pay-out")
    if cab.credit():
        # The credit clear books the part of a medal left in the credit.
        cab.io.set_input(RESET_KEY, True)
        cab.hold(PAYOUT, lambda: cab.mode() == p.row("attendant") or cab.credit() == 0, "the credit clear")
        cab.io.set_input(RESET_KEY, False)
        if cab.mode() == p.row("attendant"):
            cab.turn_key_until(lambda: cab.mode() in resting, "the attendant's confirmation")
    s = cab.s()
    assert s["credit"] == 0 and s["medal_out"] == before["medal_out"] + medals, (before, s)
    e2e.money.check(cab, p.name + ": paid out")
    cab.stop()


def main():
    args, rng, boards = e2e.player_setup("all titles")
    with e2e.Cabinet(args.game, args.data, "all_titles_", boards, profile=e2e.ZEPHYR, forced=True,
                     keep=args.keep, frame_speed=FRAME_SPEED) as cab:
        base = os.path.join(cab.work, "frame")
        # The fresh backup: its error page passed once, the operator's hopper set (100 medals a
        # size, no limit per run, PAYOUT INTERRUPT 0).
        cab.start()
        cab.wait("the first backup", lambda: backup.exists(cab.save))
        cab.turn_key_until(lambda: cab.mode() == e2e.ZEPHYR.row("advertise"), "Zephyr's attract wait")
        cab.stop()
        cab.set_setting(backup.HOPPER_SIZE, 0)
        cab.set_setting(backup.HOPPER_LIMIT, 2)
        cab.set_setting(backup.PAYOUT_INTERRUPT, 0)
        stage(cab, "the fresh backup")
        reader, menu, kept = learn_glyphs(cab, args.panelboard, base)
        stage(cab, "the figures learnt")
        current = 0
        for profile in ORDER:
            menu.select_title(profile.title, current)
            cab.kill()  # the power switch, as the menu asks
            if kept:
                put_back(cab, kept)
                kept = None
            stage(cab, profile.name + " selected")
            current = profile.title
            cab.profile = profile
            cab.start()
            cab.turn_key_until(lambda: cab.mode() == profile.row("advertise"), profile.name + "'s attract wait")
            e2e.money.check(cab, profile.name + ": selected")
            cab.insert(MEDALS)
            SEQUENCES[profile.name](cab, rng.randrange(CUT_POLLS))
            pay_out(cab)
            stage(cab, profile.name + " paid out")
            menu = check_pages(cab, args.panelboard, base, reader, profile)
        cab.stop()
        print("all titles: %.0f s" % (time.monotonic() - cab.began), flush=True)
    print("all titles: every title selected, played, cut, paid out and its pages read back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
