#!/usr/bin/env python3
"""The medal bank's limit notice shows its text, on saved frames of the real program.

The simulated server answers the use permission with no pays left today out of a day's five
("paycount 0 5"), so after the card read the window opens with the welcome notice and then the pay-count
notice, whose sentence the game writes into a text cast of the notice panel. Both notices play on the
same panel in the same place: a frame of each is saved (MS_SAVE_FRAME) and the notice's text area is
compared. The welcome's area holds only the panel; the pay-count notice's holds a line of print across
most of the panel's width.

The rig (server, relay, card service, boards, the network of its own) is the medal bank's end-to-end
test's.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import backup, wait_for  # noqa: E402
from e2e.frames import keep_picture, save_frame  # noqa: E402
import game_end_to_end as mb  # noqa: E402

# Where the notice panel (800 x 500 at 240, 200) carries its sentence: inside its frame, below its label.
TEXT_BOX = (260, 580, 1025, 675)


def ink_columns(picture, box):
    """The columns of box holding a pixel that differs from the box's most common colour, and how many."""
    width, _, pixels = picture
    left, top, right, bottom = box
    counts = {}
    for y in range(top, bottom):
        row = pixels[3 * (y * width + left):3 * (y * width + right)]
        for x in range(0, len(row), 3):
            c = row[x:x + 3]
            counts[c] = counts.get(c, 0) + 1
    panel = max(counts, key=counts.get)
    columns = set()
    for y in range(top, bottom):
        for x in range(left, right):
            i = 3 * (y * width + x)
            if abs(pixels[i] - panel[0]) + abs(pixels[i + 1] - panel[1]) + abs(pixels[i + 2] - panel[2]) > 96:
                columns.add(x)
    return columns


def main():
    import argparse
    ap = argparse.ArgumentParser()
    for name in ("game", "relay", "server", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--keep", action="store_true")
    args = ap.parse_args()
    code = e2e.in_own_network([os.path.abspath(__file__)] + sys.argv[1:])
    if code is not None:
        return code
    args.server, args.relay = os.path.abspath(args.server), os.path.abspath(args.relay)

    with mb.Bank(args) as cab:
        cab.start_bank()
        cab.server.send("paycount 0 5")
        cab.start({"MS_TEST_FRAME_SPEED": str(e2e.FRAME_SPEED)})
        wait_for("the first backup", lambda: backup.exists(cab.save))
        cab.turn_key_until(lambda: cab.mode() == mb.ADVERTISE, "the title's attract wait")
        cab.stop()
        cab.set_setting(backup.MEDAL_BANK, 1)
        base = os.path.join(cab.work, "frame")
        game = cab.start({"MS_SAVE_FRAME": base, "MS_D3D9_BACKEND": "gl"})
        wait_for("the medal bank in use", lambda: "medalbank: available 1" in cab.output())

        mark = cab.mark()
        opened = lambda: any(w[0] == "2" for w in cab.window_since(mark))
        cab.tap_until("bank", opened, "the medal bank's button")
        # The PIN screen's step 1 waits on a shown notice: first the welcome, then (after step 2) the limit's.
        cab.wait_window(mark, 5, 5, 1, "the welcome notice")
        time.sleep(2.0)  # its opening played (the notice waits 300 frames for a touch)
        welcome = save_frame(game, base)
        cab.wait_window(mark, 5, 5, 2, "the pay-count notice")
        steps = lambda: [w for w in cab.window_since(mark) if w[:2] == ("5", "5")]
        wait_for("the pay-count notice shown", lambda: steps()[-1][2] == "1" and ("5", "5", "2") in steps())
        time.sleep(1.0)  # a few frames on: the sentence's glyphs reach their page after the frame that first asks
        notice = save_frame(game, base)

        printed = ink_columns(notice, TEXT_BOX) - ink_columns(welcome, TEXT_BOX)
        span = max(printed) - min(printed) if printed else 0
        if len(printed) < 200 or span < 400:
            keep_picture(base, "notice text")
            raise AssertionError("the pay-count notice's text area: %d columns of print beyond the welcome's, "
                                 "over %d pixels" % (len(printed), span))
        cab.stop()
    print("medal bank notice: the pay-count notice prints its sentence (%d columns over %d pixels)"
          % (len(printed), span))
    return 0


if __name__ == "__main__":
    sys.exit(main())
