"""MosaicDePico's touch zones: the nine cells of the grid, zone z on the cell at place z of the spiral."""
import time

from .rig import START
from .touch import TouchMap, tap

# Touch inputs 184 to 192 as the panel binds them for the title (screen pixels).
ZONES = [(111, 122, 347, 358), (347, 122, 583, 358), (583, 122, 819, 358), (583, 358, 819, 594),
         (583, 594, 819, 830), (347, 594, 583, 830), (111, 594, 347, 830), (111, 358, 347, 594),
         (347, 358, 583, 594)]


def touch_pose(cab, spin_row, polls):
    """Touches every cell of the grid over and over while the spin runs, for at most that many
    polls of the control-panel board: the pose game takes the touches of its pose cells (the
    others it ignores) until every pose cell is touched."""
    touch_map = TouchMap()
    end = cab.cp.requests() + polls
    while cab.mode() == spin_row and cab.cp.requests() < end:
        for left, top, right, bottom in ZONES:
            tap(cab, (left + right) // 2, (top + bottom) // 2, touch_map)
        time.sleep(0.02)


def hurry(cab, row, seconds=300.0):
    """Presses START over and over while the mode of the row runs: each press ends a wait, stops
    the reels or finishes a count-up, so the free spins play in a few frames each."""
    end = time.monotonic() + seconds
    while cab.mode() == row and time.monotonic() < end:
        cab.press(START, polls=2)
