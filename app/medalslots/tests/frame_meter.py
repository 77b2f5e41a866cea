#!/usr/bin/env python3
"""The frame-time meter on the presented window: the real program on the simulated I/O board, its window
read by the preloaded frame_shot. With "DebugDriverEnable" 1 (PC mode) the meter's half-black panel with its
yellow one-frame mark and grey marks stands in the window's upper right quarter and its graphs are drawn
there; with the setting 0 none of it is."""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import backup  # noqa: E402
from e2e.frames import save_frame, window_frame  # noqa: E402

DEADLINE = 240.0  # bounds a fault only: on a heavily loaded machine one step takes a minute or more
WIDTH, HEIGHT = 1280, 1024
# The panel: from the screen's centre, 128 steps of (w / 2) / 127 to the right and 150 units of
# (h / 2) / 150 upwards; the one-frame mark 100 units up.
STEP, UNIT = (WIDTH / 2) / 127.0, (HEIGHT / 2) / 150.0
LEFT, BOTTOM = WIDTH // 2, HEIGHT // 2
ONE_FRAME_ROW = BOTTOM - 100 * UNIT


def pixel(picture, x, y):
    width, _, pixels = picture
    i = (y * width + x) * 3
    return pixels[i], pixels[i + 1], pixels[i + 2]


def is_yellow(p):
    return p[0] > 200 and p[1] > 200 and p[2] < 80


def is_graph(p):
    """The graphs' colours: the frame interval's white, the update side's green, the draw side's red."""
    r, g, b = p
    return (r >= 230 and g >= 230 and b >= 230) or (40 <= r <= 90 and g >= 230 and 40 <= b <= 90) or \
        (r >= 230 and 70 <= g <= 120 and 40 <= b <= 90)


def yellow_rows(picture):
    """Rows near the one-frame mark that are yellow across the panel but where a graph crosses them (a
    program that holds the frame rate draws its frame-interval graph along the mark): yellow or a graph's
    colour across nine tenths of the panel, yellow across half of it."""
    rows = []
    span = WIDTH - 8 - LEFT
    for y in range(int(ONE_FRAME_ROW) - 3, int(ONE_FRAME_ROW) + 4):
        row = [pixel(picture, x, y) for x in range(LEFT + 4, WIDTH - 4)]
        yellow = sum(1 for p in row if is_yellow(p))
        covered = sum(1 for p in row if is_yellow(p) or is_graph(p))
        if covered >= 0.9 * span and yellow >= 0.5 * span:
            rows.append(y)
    return rows


def graph_pixels(picture):
    """Pixels of the update-side graph's green (64, 255, 64) within the panel."""
    n = 0
    for y in range(0, BOTTOM + 1):
        for x in range(LEFT, WIDTH):
            r, g, b = pixel(picture, x, y)
            if 40 <= r <= 90 and g >= 230 and 40 <= b <= 90:
                n += 1
    return n


def powered_on(save):
    try:
        return backup.u32(backup.region(save, backup.SYSMETER), backup.POWER_ON_TIMES) == 1
    except (OSError, AssertionError, IndexError, ValueError):
        return False


def run(args, enabled):
    shots = None
    with e2e.Cabinet(args.game, args.data, "medalslots_meter_", {"io": args.ioboard},
                     conf={"DebugDriverEnable": 1 if enabled else 0}, backend="gl", deadline=DEADLINE,
                     skip_unseen=False) as cab:  # the window's picture is looked at: every frame is drawn
        shots = os.path.join(cab.work, "shots")
        os.makedirs(shots)
        base = os.path.join(cab.work, "frame")
        inherited = os.environ.get("LD_PRELOAD")
        game = cab.start({"MS_SAVE_FRAME": base, "MS_SHOT_DIR": shots,
                          "LD_PRELOAD": os.path.abspath(args.window_shot) + (":" + inherited if inherited else "")})
        e2e.wait_for("the first backup", lambda: powered_on(cab.save), DEADLINE)
        # Some frames in, so the graphs have samples.
        main = save_frame(game, base)
        for _ in range(3):
            main = save_frame(game, base)
        window = window_frame(shots, "meter")
        assert window[:2] == (WIDTH, HEIGHT), window[:2]
        return main, window


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--ioboard", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--window-shot", required=True)
    args = ap.parse_args()

    _, on = run(args, True)
    rows = yellow_rows(on)
    assert rows, "no one-frame mark in the window's upper right quarter"
    green = graph_pixels(on)
    assert green >= 40, "the update-side graph: %d pixels" % green

    _, off = run(args, False)
    assert not yellow_rows(off), "a one-frame mark without the setting"
    assert graph_pixels(off) < 40, "graph pixels without the setting"
    print("frame meter: panel, marks and graphs on the window with the setting, none without (%d rows, %d px)"
          % (len(rows), green))
    return 0


if __name__ == "__main__":
    sys.exit(main())
