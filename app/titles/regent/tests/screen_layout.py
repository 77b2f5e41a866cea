#!/usr/bin/env python3
"""What a player with only the screen must read on Regent's table: the real program's saved frames, played headless.

At the player's turn every card of the hand names its rank and suit in the part of its touch zone that no later
card's zone covers (so the zones sit on the drawn cards), the player's frame says YOUR TURN, and PLAY and PASS stand
inside their touch zones; a touched card lifts while its neighbour stays down, and once it is played the card that
takes its place sits at rest. A won game's display, which waits for
START, says PRESS START with the captions REGAL and NEXT WIN over its figures, and the player's frame no longer
claims the turn. Each text is looked for as the placeholder
art prints it: the debug font's 8 x 16 letters (read from the repository's own font bitmap) at the place and size the
set's description gives, sampled at the centre of every font pixel.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import SEL4, regent  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402
from e2e.regent import JOKER, RUN_OF_NINE, code, deal_text, share_rest  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..")
FONT = os.path.join(ROOT, "src", "jasper", "option", "DebugFontBitmap.cpp")
R = e2e.REGENT
ADVERTISE, = R.rows("advertise")
DEADLINE = 480.0
BET = 10

# The table screen's touch zones (left, top, right, bottom): card i of the sorted hand, PLAY and PASS.
CARD_ZONES = [(292 + 64 * i, 606, 440 + 64 * i, 842) for i in range(10)]
PLAY_ZONE, PASS_ZONE = (356, 310, 924, 578), (934, 462, 1270, 582)

# One card of each rank from 6 to K and the joker, the suits in turn: two-letter and three-letter
# names, every suit letter and the joker's. Sorted by strength this is also the hand's order.
HAND = [code(0, 5), code(1, 6), code(2, 7), code(3, 8), code(0, 9), code(1, 10), code(2, 11), code(3, 12), JOKER]
RANKS, SUITS = ("A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"), "SHCD"
NAMES = [RANKS[c % 13] + SUITS[c // 13] for c in range(52)] + ["JOKER"]

# Where the placeholder art prints each text: the left and top of its first letter and the size of a
# font pixel on the screen, from the set's description (the face's place less its pivot, the crop's
# scale onto the face, the label centred in its label box at the largest scale that fits with a
# 2-pixel margin).
CARD_TOP, CARD_LIFT = 738 - 118, 30       # "player_card": a hand card's top at rest; the lift of banks 2 and 13
CARD_SCALE = 2                            # 74 x 118 crops on 148 x 236 faces


def card_label_at(i, name, lifted=False):
    """Card i's name in its crop's 32 x 40 label box (46 wide for the joker's), one font pixel per texel."""
    box = 46 if len(name) > 3 else 32
    left = CARD_ZONES[i][0] + CARD_SCALE * ((box - 8 * len(name)) // 2)
    top = CARD_TOP - (CARD_LIFT if lifted else 0) + CARD_SCALE * ((40 - 16) // 2)
    return left, top, CARD_SCALE


YOUR_TURN = (("YOUR", (140, 660, 4)), ("TURN", (140, 724, 4)))  # "playerwaku": 260 x 70 crop on 1040 x 280
PLAY_LABEL = ("PLAY", (410, 324, 2))                           # "player_button_02": 80 x 24 crop on 160 x 48
PASS_LABELS = (("PASS", (1006, 474, 6)),                        # "player_button_01": 112 x 40 on 336 x 120
               ("PASS", (1070, 506, 2)))                        # its caption: 100 x 30 on 200 x 60, drawn over it
PRESS_START = ("PRESS START", (420, 255, 5))                    # "win_cut_in": 180 x 80 crop on 900 x 400
# The first win's figures, the REGAL count and the next win, with their captions: 112 x 24 crops on
# faces of their size, centred on casts 48 (420, 465) and 50 (1050, 475).
WIN_CAPTIONS = (("REGAL", (420 - 56 + 36, 465 - 12 + 4, 1)), ("NEXT WIN", (1050 - 56 + 24, 475 - 12 + 4, 1)))


def font():
    with open(FONT) as f:
        text = f.read()
    body = text[text.index("{"):text.index("};")]
    data = [int(v, 16) for v in re.findall(r"0x([0-9a-fA-F]{2})", body)]
    assert len(data) == 2048, len(data)
    return data


GLYPHS = font()


def lit_pixels(text):
    """The text's font pixels as (column, row, on) over its 8 x 16 cells."""
    out = []
    for k, ch in enumerate(text):
        g = ord(ch) - 32
        for row in range(16):
            bits = GLYPHS[(g // 32) * 512 + row * 32 + g % 32]
            for b in range(8):
                out.append((8 * k + b, row, (bits >> b) & 1))
    return out


def luminance(picture, x, y):
    width, height, pixels = picture
    if not (0 <= x < width and 0 <= y < height):
        return 0
    r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
    return 299 * r + 587 * g + 114 * b


def mismatch(picture, text, place, slack=3):
    """The smallest share of the text's font pixels that the frame draws otherwise (lit as unlit or the
    other way), over placements up to `slack` pixels off; the frame's pixels are split at the middle of
    the darkest and the lightest under the text, the letters being the lighter or the darker side."""
    left, top, px = place
    cells = lit_pixels(text)
    best = 1.0
    for dy in range(-slack, slack + 1):
        for dx in range(-slack, slack + 1):
            seen = [(luminance(picture, left + dx + c * px + px // 2, top + dy + r * px + px // 2), on)
                    for c, r, on in cells]
            low, high = min(v for v, _ in seen), max(v for v, _ in seen)
            if high - low < 40000:
                continue  # one colour throughout: nothing printed here
            middle = (low + high) / 2
            wrong = sum(1 for v, on in seen if (v > middle) != bool(on))
            # Light letters on a dark picture or dark on a light one.
            best = min(best, wrong / len(seen), 1.0 - wrong / len(seen))
    return best


def reads(picture, text, place):
    return mismatch(picture, text, place) <= 0.04


def box_of(text, place):
    left, top, px = place
    return left, top, left + 8 * px * len(text), top + 16 * px


def inside(box, zone):
    return zone[0] <= box[0] and box[2] <= zone[2] and zone[1] <= box[1] and box[3] <= zone[3]


def check_turn(picture, hand):
    for i, c in enumerate(hand):
        name = NAMES[c]
        place = card_label_at(i, name)
        scores = {n: mismatch(picture, n, card_label_at(i, n), slack=1) for n in NAMES}
        assert scores[name] <= 0.04 and min(scores, key=scores.get) == name, \
            "card %d (%s) reads as %s (%.2f against %.2f)" % (i, name, min(scores, key=scores.get),
                                                              min(scores.values()), scores[name])
        uncovered = CARD_ZONES[i] if i + 1 == len(hand) else \
            (CARD_ZONES[i][0], CARD_ZONES[i][1], CARD_ZONES[i + 1][0], CARD_ZONES[i][3])
        assert inside(box_of(name, place), uncovered), "card %d's name %s lies outside its own zone %s" % (
            i, box_of(name, place), uncovered)
    for text, place in YOUR_TURN:
        assert reads(picture, text, place), "the player's frame does not say YOUR TURN (%s)" % text
    assert reads(picture, *PLAY_LABEL) and inside(box_of(*PLAY_LABEL), PLAY_ZONE), "PLAY is not marked in its zone"
    assert any(reads(picture, t, p) for t, p in PASS_LABELS), "PASS is not marked"
    assert all(inside(box_of(t, p), PASS_ZONE) for t, p in PASS_LABELS), "PASS is marked outside its zone"


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "regent_layout_", boards, profile=R, forced=True, backend="gl",
                     deadline=DEADLINE) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = regent.RegentPlay(p, "regent screen layout")
        regent.first_start(p, R.title)
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Regent's attract wait")
        p.insert(100)
        play.set_bet(BET, SEL4)
        what = "the player's turn"
        try:
            # The player leads: after the roulette the START lamp rises for the turn.
            play.start(deal_text(share_rest(HAND), start=0, chance=0))
            play.wait_turn(2)
            p.cp.polls(20)  # the turn's marks have settled
            hand = regent.hands(play.scenario())[0]
            assert hand == HAND, hand
            check_turn(save_frame(p.game, base), hand)
            what = "a touched card"
            p.tap(*regent.card_at(0))
            p.cp.polls(20)
            picture = save_frame(p.game, base)
            assert reads(picture, NAMES[hand[0]], card_label_at(0, NAMES[hand[0]], lifted=True)), "card 0 did not lift"
            assert reads(picture, NAMES[hand[1]], card_label_at(1, NAMES[hand[1]])), "card 1 moved"
            what = "the card that takes a played card's place"
            play.play_cards([0], "card 0")
            picture = save_frame(p.game, base)
            assert reads(picture, NAMES[hand[1]], card_label_at(0, NAMES[hand[1]])), \
                "the card now first in the hand is not drawn at rest"
            play.pass_to_end()
            what = "the won game's display"
            play.start(deal_text(share_rest(RUN_OF_NINE), start=0, chance=0))
            play.play_cards([0], "the run of nine")
            play.wait_turn(1)  # START is awaited for the streak's next game
            p.cp.polls(10)
            picture = save_frame(p.game, base)
            assert reads(picture, *PRESS_START), "the won game's display does not say PRESS START"
            for text, place in WIN_CAPTIONS:
                assert reads(picture, text, place), "the won game's figures have no caption %s" % text
            assert not any(reads(picture, t, place) for t, place in YOUR_TURN), "YOUR TURN after the game"
        except AssertionError:
            keep_picture(base, what)
            raise
    print("regent screen layout: every card names its rank and suit inside its own touch zone, a touched card lifts"
          " and the card taking its place when it is played sits down,"
          " YOUR TURN, PLAY and PASS at the player's turn, PRESS START and the figures' captions at the won game's"
          " display")
    return 0


if __name__ == "__main__":
    sys.exit(main())
