"""Playing MosaicDePico's own parts: the touch cells of its grid, its modes that end by themselves."""
import time

from .touch import TouchMap, tap

# Touch inputs 184 to 192 as the panel binds them for the title (screen pixels): zone z on the cell
# at place z of the spiral.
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


def play_out(cab, row, what):
    """Waits, pressing nothing, until the mode of the row has ended: the main spin and the free
    spins end by themselves. A START pressed to hurry them goes by the stored mode, and the backup
    lags the game (see stored_now): a press made while the files still show the free spins can
    reach the double-up choice, where START collects and starts the next game, or the bet
    reception, which starts one; a few of them play games the script never meant to start."""
    cab.wait(what, lambda: cab.mode() != row)
