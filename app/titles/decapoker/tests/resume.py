#!/usr/bin/env python3
"""Deca poker cut off at each point a game resumes from, the real program headless on the simulated boards.

One forced DEUCES WILD game is played twice: once without a cut, then with a power cut (SIGKILL, the boards
powered) at the holds, the draw, the judge, the double-up offer, the pick and the offer after the won try. At
the holds, the offers and the pick the restored screen is read off saved frames against the one before the
cut: every card of the ten hands, the backdrop, the hands' banners and the double-up panel (the dealer's face,
the stake, twice the stake, the entry win and what is kept) show as they did; the draw and the judge, cut
while they run, come to the same offer the uncut game showed, and the pick and the next offer show what the
uncut game's did. The stored holds come back as pressed, the game goes on from each cut,
and at its end the books (meters, credit, the double-up's meters and the last-game record) moved exactly as
the uncut game moved them.
"""
import collections
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL1, SEL2, START, wait_for  # noqa: E402
from e2e.decapoker import DecaPlay, final_hands, unpack  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402

DEADLINE = 480.0
SELECTED_TITLE = 98  # block 1's selected-title byte
D = e2e.DECA_POKER
ADVERTISE, PLAYING, JUDGE, DUP_SELECT, DUP_PICK = D.rows("advertise", "playing", "judge", "dup_select", "dup_pick")
# 4S 4H QD 9S 8H; the two fours held. Each hand names a card for every place (the held ones name cards the
# deal left, KD and JD): hand 1 draws the third four (three of a kind), hand 2 all four fours, the others
# nothing, so the game wins 1 + 4 credits at one credit a hand.
DEAL = [3, 16, 50, 8, 20]
HOLDS = 0b00011
THREE_FOURS, FOUR_FOURS, NOTHING = [51, 49, 29, 6, 23], [51, 49, 29, 42, 12], [51, 49, 2, 17, 32]
FINALS = [THREE_FOURS, FOUR_FOURS] + [NOTHING] * 8
WIN = 5
# The double-up's five cards, the dealer's first: the deuce against the ace the player picks (SELECT 2).
DUP_WIN = [1, 0, 13, 26, 39]
# The books one game moves.
BOOKS = ("credit", "total_bet", "total_win", "played", "dw_bet", "dw_win", "dw_games", "dup_played", "dup_tries",
         "dup_wins", "dup_loses")

# What the saved frames are compared in (left, top, right, bottom of the 1280 x 1024 main screen): hand 1's
# five large cards and the nine small hands with their banners (the table above the bottom frame), the
# double-up panel's dealer face and its four values, and strips of the backdrop between the hands.
TABLE = (0, 150, 1280, 800)
HAND_1 = (160, 500, 1120, 760)  # hand 1's five cards with their HOLD, DEALER and YOUR CARD marks
DEALER = (480, 72, 800, 168)
VALUES = [(330 + 220 * i - 105, 354, 330 + 220 * i + 105, 414) for i in range(4)]
BACKDROP = [(0, 150, 60, 800), (1220, 150, 1280, 800)]
# The cabinet's game frame lays its bet range and its balloon over the table from the bet on; they are the
# cabinet's, not the game's, and a restart does not show them again: left out.
GAME_FRAME = [(600, 620, 900, 770), (1090, 700, 1280, 800)]
# The double-up panel's lit choice (HALF DOUBLE at the offer after a won try) pulses its brightness in a loop:
# three pictures can all catch it a little apart and the restored one far off, so it is left out of the
# table there and read on its own: lit in gold, its lettering the same.
LIT_CHOICE = (384, 206, 896, 254)
LIT_INSIDE = (386, 208, 894, 252)  # within its dark frame
# A pixel differs when a channel moves by more than this; a box differs when more than this share of its
# pixels that held still between the two pictures before the cut differ (the backdrop and a few marks
# animate).
CHANNEL = 48
SHARE = 0.01


def rgb(picture, x, y):
    width, _, pixels = picture
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]


def moved(a, b):
    return max(abs(p - q) for p, q in zip(a, b)) > CHANNEL


def differing(still, after, box, left_out=(), step=2):
    """The share of the box's pixels that stood still before the cut (the same in all the pictures taken
    then) and differ after it; every other pixel of every other row is looked at."""
    a, others = still[0], still[1:]
    looked = off = 0
    for y in range(box[1], box[3], step):
        for x in range(box[0], box[2], step):
            if any(l <= x < r and t <= y < b for l, t, r, b in GAME_FRAME + list(left_out)):
                continue
            before = rgb(a, x, y)
            if any(moved(before, rgb(o, x, y)) for o in others):
                continue
            looked += 1
            off += moved(before, rgb(after, x, y))
    return off / looked if looked else 0.0


def lettering(picture, box):
    """A banner of one flat colour with darker letters, whatever its brightness: its colour and where its
    letters are (darker than half of it)."""
    pixels = [rgb(picture, x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2])]
    ground = collections.Counter(pixels).most_common(1)[0][0]
    return ground, [max(p) < max(ground) / 2 for p in pixels]


def dark_share(picture, box, step=4):
    """The share of the box that is black (the backdrop not shown)."""
    looked = dark = 0
    for y in range(box[1], box[3], step):
        for x in range(box[0], box[2], step):
            looked += 1
            dark += max(rgb(picture, x, y)) < 16
    return dark / looked


class Screens:
    """Pictures of the main screen at a resting point, three some board polls apart (what animates between
    them is left out of the comparison: the panel's lit choice blinks every 16 frames)."""

    def __init__(self, cab, base, keep=False):
        self.cab, self.base, self.keep, self.taken = cab, base, keep, 0

    def take(self):
        # Five pictures over 23 polls: a blink or a pulse on the table (the values at a later offer,
        # the marks) moves within them whatever its phase, even when a loaded machine draws the polls
        # far apart, and is left out of the comparison as a pixel that moves.
        pictures = []
        for polls in (0, 5, 6, 6, 6):
            self.cab.cp.polls(polls)
            pictures.append(save_frame(self.cab.game, self.base))
            self._kept()
        return pictures

    def _kept(self):
        """With --keep every picture stays in the run's folder as a PNG."""
        if self.keep:
            self.taken += 1
            subprocess.run(["convert", self.base + "_0.dds", "-alpha", "off", "%s_%02d.png" % (self.base, self.taken)],
                           capture_output=True)

    def same(self, where, before, after, boxes, left_out=()):
        """The boxes of the restored picture against the pictures before the cut (the pulsing lit choice
        among left_out is read on its own)."""
        for name, box in boxes:
            share = differing(before, after[0], box, left_out)
            print("deca poker resume: %s: %s differs in %.2f%%" % (where, name, 100 * share), flush=True)
            if share > SHARE:
                keep_picture(self.base, where)
                raise AssertionError("%s: %s %s differs from the picture before the cut in %.0f%% of its pixels" % (
                    where, name, box, 100 * share))
        if LIT_CHOICE in left_out:
            self.lit_alike(where, before[0], after[0])
        for box in BACKDROP:
            was, now = dark_share(before[0], box), dark_share(after[0], box)
            if now > was + 0.25:
                keep_picture(self.base, where)
                raise AssertionError("%s: the backdrop %s is dark in %.0f%% (%.0f%% before the cut)" % (
                    where, box, 100 * now, 100 * was))

    def lit_alike(self, where, before, after):
        """The lit choice lit (gold, red well above blue) after the cut with the same letters as before."""
        (r, _, b), was = lettering(before, LIT_INSIDE)
        (r2, _, b2), now = lettering(after, LIT_INSIDE)
        share = sum(p != q for p, q in zip(was, now)) / len(was)
        print("deca poker resume: %s: the lit choice's letters differ in %.2f%%" % (where, 100 * share), flush=True)
        if not (r - b > 30 and r2 - b2 > 30 and sum(was) > 0 and share <= SHARE):
            keep_picture(self.base, where)
            raise AssertionError("%s: the lit choice %s: lit %s before the cut, %s after, letters differ in %.0f%%" % (
                where, LIT_INSIDE, r - b > 30, r2 - b2 > 30, 100 * share))


TABLE_BOXES = [("the table", TABLE), ("hand 1", HAND_1)]
# At the pick the panel stands still; at a later offer its values blink with the choice lit, and only
# the dealer's face is looked at on its own (the lit choice apart, see LIT_CHOICE).
PICK_BOXES = TABLE_BOXES + [("the dealer's face", DEALER)] + [(name, box) for name, box in zip(
    ("STAKE", "DOUBLE", "WIN", "KEPT"), VALUES)]
NEXT_OFFER_BOXES = TABLE_BOXES + [("the dealer's face", DEALER)]


def books(s):
    return {k: s[k] for k in BOOKS}


def moved_books(before, after):
    return {k: after[k] - before[k] for k in BOOKS}


class Resume:
    def __init__(self, cab, play, rng, screens):
        self.cab, self.play, self.rng, self.screens = cab, play, rng, screens

    def restart(self, where):
        cab = self.cab
        mode = cab.mode()
        assert cab.game.poll() is None, "the program ended (%s) before the cut at the %s" % (cab.alive(), where)
        cab.kill()
        print("deca poker resume: power cut at the %s (mode row %d)" % (where, mode), flush=True)
        cab.start()
        wait_for("the title's panel after the cut at the " + where, cab.panel_up, DEADLINE)
        return mode

    def lamps_are(self, lit):
        """Waits until SELECT 1..5 show the lamps a resting point lights."""
        self.cab.wait("the lamps %r" % (lit,), lambda: self.play.lamps()[1:6] == lit)

    def at_holds(self):
        self.cab.wait_mode(PLAYING, "the deal")
        self.lamps_are([1, 1, 1, 1, 1])

    def deal_and_hold(self):
        cab, play = self.cab, self.play
        cab.force("deal", [DEAL])
        cab.force("draw", FINALS)
        before = play.deal()
        self.at_holds()
        for i in range(5):
            if HOLDS & (1 << i):
                cab.press(SEL1 + i)
        cab.wait("the holds stored", lambda: cab.s()["dw_holds"] == HOLDS)
        return before

    def at_offer(self):
        self.cab.wait_mode(DUP_SELECT, "the double-up offer")
        self.lamps_are([1, 1, 0, 0, 1])

    def at_pick(self):
        self.cab.wait_mode(DUP_PICK, "the pick")
        self.lamps_are([0, 1, 1, 1, 1])

    def draw(self):
        cab = self.cab
        cab.hold(START, lambda: cab.s()["dw_state"] == 2, "the draw")

    def double_up_and_collect(self, at_pick, at_next_offer):
        """DOUBLE UP, the pick won, collected at the next offer; the two callables run at the pick and at
        the next offer, once each rests."""
        cab = self.cab
        cab.force("dup", [DUP_WIN])
        cab.hold(SEL1, lambda: cab.mode() == DUP_PICK, "DOUBLE UP taken")
        self.at_pick()
        at_pick()
        cab.hold(SEL2, lambda: cab.mode() != DUP_PICK, "the first card picked")
        cab.wait("the won try settled", lambda: cab.mode() == DUP_SELECT and cab.s()["dup_tries_common"] == 1)
        assert cab.s()["dup_stake"] == 2 * WIN, cab.s()["dup_stake"]
        self.at_offer()
        at_next_offer()
        return self.play.settle()

    def uncut(self):
        """The reference: the game without a cut, with its offer's and pick's pictures."""
        screens = self.screens
        before = self.deal_and_hold()
        self.draw()
        self.at_offer()
        offer = screens.take()
        shown = {}

        def take(where):
            self.cab.cp.polls(20)
            shown[where] = screens.take()
        after = self.double_up_and_collect(lambda: take("pick"), lambda: take("next offer"))
        return moved_books(books(before), books(after)), offer, shown, after

    def cut(self, offer_uncut, uncut):
        cab, screens = self.cab, self.screens
        before = self.deal_and_hold()

        # The holds: the same cards held, lifted and marked; the draw goes on from them.
        cab.cp.polls(20)
        shown = screens.take()
        stored = cab.s()
        assert self.restart("holds") == PLAYING
        assert cab.s()["dw_holds"] == HOLDS and cab.s()["dw_first"] == stored["dw_first"], cab.s()
        self.at_holds()
        cab.cp.polls(20)
        screens.same("the holds", shown, screens.take(), TABLE_BOXES)

        # The draw: cut as soon as the drawn hands are stored; they are judged as stored.
        self.draw()
        drawn = cab.s()
        assert cab.game.poll() is None, "the program ended (%s) before the cut at the draw" % cab.alive()
        cab.kill()
        print("deca poker resume: power cut at the draw (mode row %d)" % drawn["mode"], flush=True)
        cab.start()
        cab.wait("the resumed title", lambda: cab.mode() != 0)
        assert cab.s()["dw_finals"] == drawn["dw_finals"], "the drawn hands after the cut"
        hands = [unpack(v) for v in drawn["dw_finals"]]
        assert hands == final_hands(DEAL, FINALS, HOLDS), hands

        # The judge: cut a seeded number of board polls into it.
        cab.wait_mode(JUDGE, "the judge after the cut at the draw")
        cab.cp.polls(self.rng.randrange(1, 40))
        if cab.mode() == JUDGE:
            self.restart("judge")
        # Whatever the cuts, the offer shows the judged game as the uncut one did.
        self.at_offer()
        cab.cp.polls(20)
        offer = screens.take()
        screens.same("the offer after the draw and the judge were cut", offer_uncut, offer, TABLE_BOXES)

        # The offer: its table as it was.
        assert self.restart("offer") == DUP_SELECT
        self.at_offer()
        cab.cp.polls(20)
        screens.same("the offer", offer, screens.take(), TABLE_BOXES)

        # The pick (the dealer's card face up, four down, the panel's figures as they were) and the
        # next offer (the won try's cards face up, the dealer's face, WIN).
        def cut_at(where, row, resting, boxes, left_out=()):
            cab.cp.polls(20)
            shown = screens.take()
            screens.same("the %s against the uncut game's" % where, uncut[where], shown, boxes, left_out)
            stake = cab.s()["dup_stake"]
            assert self.restart(where) == row
            assert cab.s()["dup_stake"] == stake
            resting()
            cab.cp.polls(20)
            screens.same("the " + where, shown, screens.take(), boxes, left_out)
        after = self.double_up_and_collect(lambda: cut_at("pick", DUP_PICK, self.at_pick, PICK_BOXES),
                                           lambda: cut_at("next offer", DUP_SELECT, self.at_offer, NEXT_OFFER_BOXES,
                                                          [LIT_CHOICE]))
        return moved_books(books(before), books(after)), after


def main():
    args, rng, boards = e2e.player_setup("deca poker resume")
    with e2e.Cabinet(args.game, args.data, "decapoker_resume_", boards, profile=D, forced=True, deadline=DEADLINE,
                     backend="gl", keep=args.keep, frame_speed=8) as p:
        base = os.path.join(p.work, "frame")
        play = DecaPlay(p, "deca poker resume")
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(SELECTED_TITLE, D.title)
        p.env.update({"MS_SAVE_FRAME": base, "LP_NUM_THREADS": "1"})
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Deca poker's attract wait")
        p.insert(40)
        play.set_bet(1)
        run = Resume(p, play, rng, Screens(p, base, args.keep))

        moved_uncut, offer, uncut, s = run.uncut()
        assert moved_uncut["dw_win"] == WIN and moved_uncut["total_win"] == 2 * WIN * s["rate"], moved_uncut
        play.check("the uncut game")
        moved_cut, s = run.cut(offer, uncut)
        assert moved_cut == moved_uncut, "the books of the cut game %r, of the uncut one %r" % (moved_cut,
                                                                                               moved_uncut)
        lg = s["last_game"]
        assert (lg["first"], lg["holds"]) == (s["dw_first"], HOLDS) and unpack(lg["first"]) == DEAL, lg
        play.check("the game cut at the holds, the draw, the judge, the offer, the pick and the next offer")
        p.stop()
    print("deca poker resume: every cut came back as it was and booked as the uncut game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
