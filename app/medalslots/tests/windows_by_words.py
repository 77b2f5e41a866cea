#!/usr/bin/env python3
"""End to end: a player who follows the screen alone finds the cabinet's windows by their drawn words, on the
real program with the simulated boards, read off its saved frames (MS_SAVE_FRAME) with tesseract.

- Coin exchange: two coins at the I/O board open the window; it reads COIN EXCHANGE, COINS, MEDALS and
  TRANSFER, and a touch on the word TRANSFER where it is drawn credits the coins' medals.
- Help: a touch on the word HELP where it is drawn opens the help window; its index page names its four topics
  where their touches act, a touch on HOW TO PLAY shows the page that says how the title is played (bet, keys,
  in its own words), and HELP again closes it.
Run for a slot title (Zephyr) and a card title (Deca poker). No touch goes to a fixed place: each lands on
the middle of the words read there.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402
from e2e.ocr import read_line, read_words  # noqa: E402

DEADLINE = 240.0  # bounds a fault only
SELECTED_TITLE = 98  # block 1's selected-title byte
TITLES = {"zephyr": e2e.ZEPHYR, "decapoker": e2e.DECA_POKER}
# Words the title's HOW TO PLAY page carries (in the page's own words).
HELP_WORDS = {"zephyr": ("BET", "LINES", "START"), "decapoker": ("BET", "HANDS", "SELECT")}
# The help index's four topics, each standing where its touch acts.
TOPICS = {"zephyr": ("HOW TO PLAY", "PAYS", "BONUS", "DOUBLE UP"),
          "decapoker": ("HOW TO PLAY", "HAND RANKS", "SCHEDULES", "DOUBLE UP")}
# Inputs 37 to 40, the index's topic touches (screen pixels, right and bottom exclusive).
TOPIC_AREAS = ((113, 187, 615, 387), (669, 187, 1171, 387), (669, 407, 1171, 607), (669, 613, 1171, 813))


def found(words, phrase, within=None):
    """The box of the words of phrase read one after another on a line (left to right), or None; within a
    screen box when given."""
    parts = phrase.split()
    cand = [(t.upper().strip(".,:;!"), b) for t, b in words
            if within is None or (within[0] <= b[0] and b[2] <= within[2] and within[1] <= b[1] and b[3] <= within[3])]
    for i, (t, b) in enumerate(cand):
        if t != parts[0]:
            continue
        box, last = list(b), b
        ok = True
        for want in parts[1:]:
            nxt = [(u, c) for u, c in cand if u == want and abs(c[1] - last[1]) < 12 and 0 <= c[0] - last[2] < 40]
            if not nxt:
                ok = False
                break
            last = nxt[0][1]
            box = [min(box[0], last[0]), min(box[1], last[1]), max(box[2], last[2]), max(box[3], last[3])]
        if ok:
            return tuple(box)
    return None


def middle(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


class Screen:
    """Saved frames read as words, until one shows what is waited for."""

    def __init__(self, cab, game, base):
        self.cab, self.game, self.base = cab, game, base
        self.png = os.path.join(cab.work, "words.png")

    def words(self):
        save_frame(self.game, self.base)
        # The windows' captions are small print, read enlarged; the help pages' and buttons' larger print
        # reads best as it stands.
        frame = self.base + "_0.dds"
        words = read_words(frame, self.png) + read_words(frame, self.png, enlarge=100)
        return words + self.reread(frame, words)

    def reread(self, frame, words):
        """Two framed buttons side by side can come out of the sparse reading as one wide word of noise; such a
        box is read again as one line, each word of it placed by its characters' share of the box."""
        out = []
        for text, (left, top, right, bottom) in words:
            if right - left < 100 or right - left < 20 * len(text):
                continue
            line = read_line(frame, (left, top, right, bottom), self.png)
            at = 0
            for token in line.split():
                start = line.index(token, at)
                at = start + len(token)
                x0 = left + (right - left) * start // max(1, len(line))
                x1 = left + (right - left) * at // max(1, len(line))
                out.append((token, (x0, top, x1, bottom)))
        return out

    def until(self, what, test):
        seen = {}

        def look():
            seen["words"] = self.words()
            return test(seen["words"])
        try:
            e2e.wait_for(what, look, DEADLINE)
        except AssertionError:
            keep_picture(self.base, what)
            raise AssertionError("%s: the screen read %r" % (what, [t for t, _ in seen.get("words", [])]))
        return seen["words"]


def coin_exchange(cab, screen):
    before = cab.credit()
    cab.io.put_in("coin", 2)
    words = screen.until("the coin exchange window's words",
                         lambda w: all(found(w, p) for p in ("COIN EXCHANGE", "COINS", "MEDALS", "TRANSFER")))
    cab.tap(*middle(found(words, "TRANSFER")))
    cab.wait("the coins' medals on the credit", lambda: cab.credit() > before)
    cab.wait("the exchange done", lambda: cab.s()["exchange_coins"] == 0)
    screen.until("the coin exchange window closed", lambda w: found(w, "COIN EXCHANGE") is None)


def open_by_word(cab, screen, word, area, what, opened):
    """Touches the middle of word where it is read in area until the screen shows opened(words): a touch
    the program takes on a frame that gives the window no turn (a closing window's last frames) is made again."""
    for _ in range(4):
        words = screen.until("the %s button" % word, lambda w: found(w, word, area) is not None)
        cab.tap(*middle(found(words, word, area)))
        cab.cp.polls(45)
        words = screen.words()
        if opened(words):
            return words
    return screen.until(what, opened)


def help_window(cab, screen, title):
    open_by_word(cab, screen, "HELP", (0, 0, 400, 120), "the help index",
                 lambda w: found(w, "HELP INDEX") is not None or any(found(w, t) for t in TOPICS[title]))
    index = screen.until("the help index's topics", lambda w: all(found(w, t) for t in TOPICS[title]))
    for topic, area in zip(TOPICS[title], TOPIC_AREAS):
        assert found(index, topic, area), "the topic %s is not drawn in its touch area %s" % (topic, area)
    cab.tap(*middle(found(index, TOPICS[title][0])))
    page = screen.until("the HOW TO PLAY page in the title's words",
                        lambda w: found(w, "HELP INDEX") is None and all(found(w, t) for t in HELP_WORDS[title]))
    words = screen.until("the HELP button over the help window", lambda w: found(w, "HELP", (0, 0, 400, 120)))
    cab.tap(*middle(found(words, "HELP", (0, 0, 400, 120))))
    first = HELP_WORDS[title][1]
    assert found(page, first), page
    screen.until("the help window closed", lambda w: found(w, "HOW TO PLAY") is None)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--title", choices=sorted(TITLES), required=True)
    args = ap.parse_args()
    profile = TITLES[args.title]
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "medalslots_windows_", boards, profile=profile, deadline=DEADLINE) as cab:
        base = os.path.join(cab.work, "frame")
        env = {"MS_SAVE_FRAME": base, "MS_D3D9_BACKEND": "gl"}
        cab.first_start(e2e.ZEPHYR.row("advertise"))
        if profile is not e2e.ZEPHYR:
            cab.stop()
            cab.set_setting(SELECTED_TITLE, profile.title)
        else:
            cab.stop()
        game = cab.start(env)
        cab.turn_key_until(lambda: cab.mode() == profile.row("advertise"), "the title's attract wait")
        cab.insert(20)
        cab.wait_mode(profile.row("bet"), "bet reception")
        screen = Screen(cab, game, base)
        coin_exchange(cab, screen)
        help_window(cab, screen, args.title)
    print("windows by their words (%s): the coin exchange and help found, read and used by their drawn words"
          % args.title)
    return 0


if __name__ == "__main__":
    sys.exit(main())
