#!/usr/bin/env python3
"""What the player must read is not covered: Deca poker's saved frames, the real program played headless.

A forced DEUCES WILD game in which all ten hands win, judged, at the double-up offer: no pixel of a class
banner's colour or of a win number's digits lies on any of the ten hands' cards (the places of the hands'
frames in the card set), each hand shows its banner and its win number in the strip the banner set gives
them, hand 1's banner reads its class (tesseract), and every hit-list row, with its count, stands wholly
inside the window right of hand 1's cards and reads its class in full ("FOUR OF A KIND"), and hand 1's cards (a
spade, a heart, a club, a diamond) stand in their suits' colours; all 52 card codes name the same card in the
table's set and the LAST GAME page's, in the suit order spade, heart, club, diamond. Then DOUBLE UP:
while the player picks a card, the prompt names the buttons and each of the four cards has its button
written below it ("SELECT 2" to "SELECT 5"), all read by tesseract; the pick wins, and the next offer's panel
keeps the try's WIN.
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "data"))
import describe_sets as art  # noqa: E402
import e2e  # noqa: E402
from e2e import SEL1, SEL2, SEL3, START, wait_for  # noqa: E402
from e2e.decapoker import DecaPlay  # noqa: E402
from e2e.frames import crop, keep_picture, save_frame  # noqa: E402
from e2e.ocr import read_line  # noqa: E402

CARD_SET = os.path.join(HERE, "..", "data", "po_card.mset")
PAGE_CARDS = os.path.join(HERE, "..", "..", "..", "framework", "screen", "data", "LastGameCards.mset")
# A card code is suit x 13 + rank, the suits spade, heart, club, diamond in this order (both card titles).
RANK_NAMES, SUIT_LETTERS = ("A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"), "SHCD"
D = e2e.DECA_POKER
ADVERTISE, BET, PLAYING, DUP_SELECT, DUP_PICK = D.rows("advertise", "bet", "playing", "dup_select", "dup_pick")
DEADLINE = 480.0
WIDTH = 1280
# Three fours held; every hand's forced draw makes it win (the three held places name cards the deal
# left, 51, 49 and 48). Hand 1: four of a kind; the hit list then holds four classes, in this order.
DEAL = [3, 16, 29, 50, 8]
HELD = [51, 49, 48]
FINALS = [HELD + drawn for drawn in ([42, 12], [6, 23], [1, 9], [1, 14], [2, 23], [4, 17], [42, 1], [9, 22],
                                     [43, 12], [2, 6])]
LISTED = ["FOUR OF A KIND", "THREE OF A KIND", "FIVE 3 4 5", "FULL HOUSE"]
DIGIT = bytes.fromhex("101018")  # the win numbers' and the counts' digit boxes
BANNER_COLOURS = [bytes.fromhex(c[2:]) for c in art.TIER_COLOURS]


def scene(text, name):
    start = text.index("scene %s\n" % name)
    end = text.find("\nscene ", start + 1)
    return text[start:end if end > 0 else len(text)]


def cast_at(block, c):
    m = re.search(r"^  cast %d (?:face \d+ )?at (-?[\d.]+) (-?[\d.]+)" % c, block, re.M)
    return float(m.group(1)), float(m.group(2))


def face_size(block, f):
    m = re.search(r"^  face %d image active size (\d+) (\d+)" % f, block, re.M)
    return int(m.group(1)), int(m.group(2))


def card_boxes():
    """Every hand's five cards (hand 1's large, the others' small) and each hand's anchor: the card places
    are casts 2 to 6 of the hand's frame, the anchor its cast 1."""
    with open(CARD_SET) as f:
        text = f.read()
    large, small = face_size(scene(text, "card"), 1), face_size(scene(text, "small_card"), 1)
    hands, anchors = [], []
    for h in range(10):
        block = scene(text, "card_Pos_%02d" % h)
        w, hgt = large if h == 0 else small
        places = [cast_at(block, c) for c in range(2, 7)]
        hands.append([(int(x - w / 2), int(y - hgt / 2), int(x + w / 2), int(y + hgt / 2)) for x, y in places])
        anchors.append(cast_at(block, 1))
    return hands, anchors


def box_of(centre, size):
    x, y = centre
    return int(x - size[0] / 2), int(y - size[1] / 2), int(x + size[0] / 2), int(y + size[1] / 2)


def pixels(picture, box):
    region = crop(picture, box)
    return [region[i:i + 3] for i in range(0, len(region), 3)]


def read_text(base, box, name, inside=3):
    """What tesseract reads in a box of the saved frame, inside the placeholder's outline, which it would
    take for a letter."""
    inner = (box[0] + inside, box[1] + inside, box[2] - inside, box[3] - inside)
    return read_line(base + "_0.dds", inner, "%s_%s.png" % (base, name))


def read_word(base, box, name):
    """One word read in a box of the saved frame (tesseract as a single word: it cuts the debug font's short
    words as a line)."""
    read_text(base, box, name)
    out = subprocess.run(["tesseract", "%s_%s.png" % (base, name), "-", "--psm", "8"], capture_output=True, text=True,
                         check=True, env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return " ".join(out.stdout.split())


# The debug font's letters and figures that tesseract takes for one another: a reading is compared with
# both sides folded and without the spaces it hears between the wide-set figures: every letter must still be
# there, in its place, the last one too.
LOOKALIKE = str.maketrans("4015", "AOIS", " ")


def reads(read, want):
    return read.translate(LOOKALIKE) == want.translate(LOOKALIKE)


def check_judged(picture, base):
    hands, anchors = card_boxes()
    # Nothing of a banner or a win number on any card.
    for h, cards in enumerate(hands):
        for p, box in enumerate(cards):
            seen = pixels(picture, box)
            over = sum(1 for px in seen if px in BANNER_COLOURS or px == DIGIT)
            assert over == 0, "hand %d card %d %s: %d pixels of a banner or a win number over it" % (h + 1, p + 1,
                                                                                                   box, over)
    # Each hand's banner and win number where the banner set places them, apart from each other.
    for h in range(10):
        if h == 0:
            banner, number, scale = art.BIG_BANNER, art.BIG_NUMBER, 1.0
            ox, oy = 0, 0
        else:
            banner, number, scale = art.SMALL_BANNER, art.SMALL_NUMBER, art.SMALL_NUMBER_SCALE
            ox, oy = anchors[h]
        b = box_of((ox + banner[0], oy + banner[1]), banner[2])
        shown = pixels(picture, b)
        assert sum(1 for px in shown if px in BANNER_COLOURS) > len(shown) // 2, \
            "hand %d: no banner in its place %s" % (h + 1, b)
        # The units digit (28 x 40 at the number's scale) left of the locator.
        x, y = ox + number[0], oy + number[1]
        units = (int(x - 28 * scale), int(y - 20 * scale), int(x), int(y + 20 * scale))
        assert units[0] >= b[2], "hand %d: its win number %s runs into its banner %s" % (h + 1, units, b)
        assert units[2] <= WIDTH and sum(1 for px in pixels(picture, units) if px == DIGIT) > 0, \
            "hand %d: no win number at %s" % (h + 1, units)
        if h == 0:
            read = read_text(base, b, "banner")
            assert reads(read, LISTED[0]), "hand 1's banner reads %r" % read
    # The hit list: every row and its count inside the window, right of hand 1's fifth card, in full.
    rows_right = hands[0][4][2]
    for k, want in enumerate(LISTED):
        y = 524 + 26 * k
        row = (1170 - 68, y - 12, 1170 + 68, y + 12)
        count = (1170 + 88 - 16, y - 12, 1170 + 88 + 16, y + 12)
        assert row[0] >= rows_right and count[2] <= WIDTH, "hit-list row %d %s %s off its room" % (k, row, count)
        assert sum(1 for px in pixels(picture, count) if px == DIGIT) > 0, "hit-list row %d: no count at %s" % (
            k, count)
        read = read_text(base, row, "row%d" % k)
        assert reads(read, want), "hit-list row %d reads %r, not %r" % (k, read, want)


def check_hit_list_place():
    """The list's slots, rows and counts as the hit-list sets place them: what check_judged reads."""
    for s in (art.DW, art.BP):
        _, text = art.hit_list(s)
        places = scene(text, "Pos_list_yaku")
        for k, c in enumerate(s["slots"][:8]):
            assert cast_at(places, c) == (1170, 524 + 26 * k), (s["set"], k, cast_at(places, c))
        row = scene(text, "list_yaku_01")
        assert face_size(row, 0) == (136, 24) and cast_at(row, 0) == (0, 0) and cast_at(row, 3) == (88, 0)


def card_name(code):
    return RANK_NAMES[code % 13] + " " + SUIT_LETTERS[code // 13]


def code_labels(path, pattern_scene):
    """Each card code's picture label in a card set: the crop the scene's first face shows for the code."""
    with open(path) as f:
        text = f.read()
    crops = {int(m.group(1)): m.group(2) for m in re.finditer(r'^  crop (\d+) .*?label "([^"]*)"', text, re.M)}
    face = re.search(r"^  face \d+ image active size \d+ \d+ sheet 0 crop \d+ patterns ((?:0:\d+ ?)+)",
                     scene(text, pattern_scene), re.M)
    return [crops[int(c.split(":")[1])] for c in face.group(1).split()[:52]]


def check_card_codes():
    """All 52 codes: the table's card pictures and the LAST GAME page's name the same card, the one the code
    is in the suit order of both card titles."""
    table, page = code_labels(CARD_SET, "card"), code_labels(PAGE_CARDS, "Card")
    for code in range(52):
        want = card_name(code)
        assert table[code] == want, "code %d: the table's card reads %r, not %r" % (code, table[code], want)
        assert page[code].replace(" ", "") == want.replace(" ", ""), "code %d: the LAST GAME page's card reads %r, not %r" % (
            code, page[code], want)


# A card's face is drawn in its suit's colour: the black suits (spade, club) white, the red ones pink.
SUIT_FACES = {"S": bytes.fromhex("F0F0F0"), "C": bytes.fromhex("F0F0F0"), "H": bytes.fromhex("F0D0D0"),
              "D": bytes.fromhex("F0D0D0")}


def check_table_cards(picture, codes):
    """Hand 1's five cards on the table are drawn in the colours of the suits of the codes the game dealt."""
    hands, _ = card_boxes()
    for k, (box, code) in enumerate(zip(hands[0], codes)):
        seen = pixels(picture, box)
        suit = SUIT_LETTERS[code // 13]
        face = sum(1 for px in seen if px == SUIT_FACES[suit])
        assert face > len(seen) // 2, "hand 1's card %d (code %d, %s) is not drawn in its suit's colour" % (
            k + 1, code, card_name(code))


def check_pick(base):
    prompt = read_text(base, box_of((640, 440), (768, 64)), "prompt")
    assert reads(prompt, "SELECT 2 TO 5 OR TOUCH A CARD"), "the pick's prompt reads %r" % prompt
    hands, _ = card_boxes()
    for k, x in enumerate(art.PICK_LABELS):
        box = box_of((x, 785), (160, 36))
        card = hands[0][k + 1]
        assert card[0] <= x <= card[2] and box[1] >= card[3], "label %d %s is not below its card %s" % (k, box, card)
        read = read_text(base, box, "pick%d" % k)
        assert reads(read, "SELECT %d" % (k + 2)), "the card %d's label reads %r" % (k + 1, read)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    check_hit_list_place()
    check_card_codes()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "decapoker_layout_", boards, profile=D, forced=True, backend="gl",
                     deadline=DEADLINE) as p:
        base = os.path.join(p.work, "frame")
        p.env["MS_SAVE_FRAME"] = base
        play = DecaPlay(p, "deca poker layout")
        p.first_start(e2e.ZEPHYR.row("advertise"))
        p.stop()
        p.set_setting(98, D.title)  # block 1's selected-title byte
        p.start()
        p.turn_key_until(lambda: p.mode() == ADVERTISE, "Deca poker's attract wait")
        p.insert(100)
        play.set_bet(2)
        play.deal(DEAL, FINALS)
        p.wait("the holds offered", lambda: play.lamps()[1:6] == [1] * 5)
        for button in (SEL1, SEL2, SEL3):
            p.press(button)
        p.hold(START, lambda: p.mode() != PLAYING, "the draw")
        p.wait_mode(DUP_SELECT, "the double-up offer")
        p.cp.polls(30)  # the offer's table and the count-up have settled
        picture = save_frame(p.game, base)
        try:
            check_judged(picture, base)
            check_table_cards(picture, DEAL[:3] + FINALS[0][3:])
        except AssertionError:
            keep_picture(base, "the judged table")
            raise
        p.force("dup", [[1, 0, 13, 26, 39]])
        p.hold(SEL1, lambda: p.mode() == DUP_PICK, "DOUBLE UP")
        wait_for("the pick offered", lambda: play.lamps()[2:6] == [1] * 4, DEADLINE)
        p.cp.polls(30)  # the prompt has appeared
        save_frame(p.game, base)
        try:
            check_pick(base)
        except AssertionError:
            keep_picture(base, "the double-up's pick")
            raise
        # Every card beats the dealer's deuce: the next offer keeps the try's WIN on the panel.
        p.hold(SEL2, lambda: p.mode() != DUP_PICK, "the pick")
        p.wait_mode(DUP_SELECT, "the next double-up offer")
        p.cp.polls(30)
        save_frame(p.game, base)
        message = read_word(base, box_of((640, 440), (120, 36)), "offer")
        if not reads(message, "WIN"):
            keep_picture(base, "the next double-up offer")
            raise AssertionError("the next offer's panel reads %r, not the try's WIN" % message)
    print("deca poker screen layout: the ten hands' cards clear of banners and win numbers, the hit list whole and"
          " read, the double-up's pick labelled")
    return 0


if __name__ == "__main__":
    sys.exit(main())
