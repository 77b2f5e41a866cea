#!/usr/bin/env python3
"""End to end: the operator's service menu and the free-play demo menu, played on the real program with
the simulated I/O board, control panel and touch panel, and read off its saved frames (MS_SAVE_FRAME).

- Service menu: the reset key held for three seconds shows the three boxes "TEST MODE", "SERVICE COIN
  IN" and "CREDIT CLEAR" at the left edge, each lit (white) while its touch acts, else grey: TEST MODE
  always, SERVICE COIN IN with service coins left (nine at the start), CREDIT CLEAR with credit. A touch on
  TEST MODE opens the test menu.
- Demo menu: with FREE PLAY MODE 1 the caption "FREE PLAY" and the selected preset stand in the top left
  corner; a touch on the square there (input 42) steps to the next preset (shown white, unmarked), and
  after the last back to the first (Zephyr's is blank: normal play). The touches go through a touch
  calibration stored in the backup while the program was off, which the program's start gives the panel.
"""
import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import RESET_KEY, backup  # noqa: E402
from e2e.frames import crop, keep_picture, save_frame  # noqa: E402
from e2e.touch import TouchMap  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more
Z = e2e.ZEPHYR
FREE_PLAY_MODE = 107  # block 1's byte
# The service menu's labels (main-screen pixels, right and bottom exclusive), at y 100, 200, 300.
SERVICE_LABELS = [(0, 100 + 100 * i, 200, 118 + 100 * i) for i in range(3)]
SERVICE_TOUCH = [(100, 125 + 100 * i) for i in range(3)]
# The demo caption's two lines at (10, 10) and (10, 30); the touch square of input 42 is 64 x 64 there.
DEMO_TITLE, DEMO_ENTRY = (16, 10, 100, 28), (16, 30, 150, 46)
DEMO_TOUCH = (20, 32)
# Block 1's touch calibration: five raw (x, y) points of 16 bits each from this offset, as the test
# menu's adjustment page stores them. The demo run stores the default points moved on the panel by
# SHIFT_Y raw units (some 95 pixels down the screen), so a touch read with the built-in points would land
# below input 42's square, where nothing else takes a touch.
CALIBRATION, SHIFT_Y = 121, -1500
DEFAULT_POINTS = [(8172, 8326), (4200, 12266), (12260, 15392), (15617, 4125), (839, 1220)]


class ShiftedTouchMap(TouchMap):
    """The raw points that land on a screen point under the stored, shifted calibration."""
    RAW_Y = tuple(y + SHIFT_Y for y in TouchMap.RAW_Y)


def wait_for(what, test, deadline=DEADLINE):
    e2e.wait_for(what, test, deadline)


def pixels(region):
    return [tuple(region[i:i + 3]) for i in range(0, len(region), 3)]


def white(region):
    """Some pixel of white text (every channel bright)."""
    return any(min(p) > 200 for p in pixels(region))


def grey_only(region):
    """Text drawn at half brightness and nothing brighter: the box's black veil keeps the art below 70."""
    ps = pixels(region)
    return any(min(p) > 90 for p in ps) and not any(max(p) > 160 for p in ps)


def red(region):
    """Some pixel of red text (a marked preset)."""
    return any(p[0] > 200 and p[1] < 80 and p[2] < 80 for p in pixels(region))


def shows(cab, game, base, test, what):
    """Saves frames until one passes test(picture); a few tries, as a frame may precede the change."""
    seen = {}

    def look():
        seen["picture"] = save_frame(game, base)
        return test(seen["picture"])
    try:
        wait_for(what, look)
    except AssertionError:
        keep_picture(base, what)
        raise
    return seen["picture"]


def service_menu(cab, base, env):
    game = cab.start(env)
    wait_for("the first backup", lambda: backup.exists(cab.save))
    cab.turn_key_until(lambda: cab.mode() == Z.row("advertise"), "the title's attract wait")

    # The service menu: the key held past its three seconds. Without credit CREDIT CLEAR is grey;
    # the start's nine service coins light SERVICE COIN IN.
    cab.io.set_input(RESET_KEY, True, polls=100)
    shows(cab, game, base,
          lambda p: white(crop(p, SERVICE_LABELS[0])) and white(crop(p, SERVICE_LABELS[1])) and
          grey_only(crop(p, SERVICE_LABELS[2])), "the service menu, CREDIT CLEAR grey without credit")
    cab.insert(5)
    shows(cab, game, base, lambda p: white(crop(p, SERVICE_LABELS[0])) and white(crop(p, SERVICE_LABELS[2])),
          "the service menu, CREDIT CLEAR lit with credit")
    cab.tap(*SERVICE_TOUCH[0])
    cab.io.set_input(RESET_KEY, False)
    cab.wait_test_menu()
    cab.stop()
    print("service menus: the service menu shows its lit items and TEST MODE opens the test menu", flush=True)


def demo_menu(cab, base, env):
    # The demo menu of free play, on a fresh backup cleared by the key (no picture looked at yet).
    cab.start()
    wait_for("the first backup", lambda: backup.exists(cab.save))
    cab.turn_key_until(lambda: cab.mode() == Z.row("advertise"), "the title's attract wait")
    cab.stop()
    cab.set_setting(FREE_PLAY_MODE, 1)
    backup.patch(cab.save, backup.SETTING, CALIBRATION,
                 b"".join(struct.pack("<hh", x, y + SHIFT_Y) for x, y in DEFAULT_POINTS))
    cab.touch_map = ShiftedTouchMap()
    game = cab.start(env)
    cab.turn_key_until(lambda: cab.mode() == Z.row("bet"), "free play's bet screen")
    # Zephyr's presets: a blank first entry (normal play), then its two bonus features.
    shows(cab, game, base, lambda p: white(crop(p, DEMO_TITLE)) and not white(crop(p, DEMO_ENTRY)),
          "the demo caption with its first, blank preset")
    cab.tap(*DEMO_TOUCH)
    second = shows(cab, game, base, lambda p: white(crop(p, DEMO_ENTRY)) and not red(crop(p, DEMO_ENTRY)),
                   "the next preset, unmarked")
    cab.tap(*DEMO_TOUCH)
    shows(cab, game, base, lambda p: white(crop(p, DEMO_ENTRY)) and crop(p, DEMO_ENTRY) != crop(second, DEMO_ENTRY),
          "the third preset")
    cab.tap(*DEMO_TOUCH)
    shows(cab, game, base, lambda p: not white(crop(p, DEMO_ENTRY)), "the first preset again")
    cab.stop()
    print("service menus: free play's demo menu steps to the next preset")


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "panelboard", "touchpanel", "data"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--menu", choices=("service", "demo"), required=True)
    args = ap.parse_args()
    boards = {"io": args.ioboard, "cp": args.panelboard, "tp": args.touchpanel}
    with e2e.Cabinet(args.game, args.data, "medalslots_menus_", boards, profile=Z, deadline=DEADLINE) as cab:
        base = os.path.join(cab.work, "frame")
        env = {"MS_SAVE_FRAME": base, "MS_D3D9_BACKEND": "gl"}
        if args.menu == "service":
            service_menu(cab, base, env)
        else:
            demo_menu(cab, base, env)
    return 0


if __name__ == "__main__":
    sys.exit(main())
