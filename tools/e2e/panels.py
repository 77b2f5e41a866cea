"""The windows a player opens over a title's bet reception by touch (the help and the game-setting windows):
their keys on the common screen, and whether a window is up, told by the control panel's lamps."""
import re

# Screen points (main screen pixels) of the common screen's touch areas that open them.
SETTING, HELP = (1195, 900), (104, 30)
SETTLE = 40  # board polls for a window's opening animation (15 frames) to play out


def payout_lamp(cab):
    """The PAYOUT lamp, lit in bet reception while credit can be paid out."""
    m = re.search(r"lamps((?: [01])+)", cab.cp.show())
    return m is not None and m.group(1).split()[0] == "1"


def window_up(cab, what):
    """A window took the frame: the lamps stay dark over a stretch of polls."""
    def dark():
        for _ in range(8):
            if payout_lamp(cab):
                return False
            cab.cp.polls(1)
        return True
    cab.wait(what + " up (the panel dark)", dark)


def window_gone(cab, what):
    cab.wait(what + " gone (the panel lit again)", lambda: payout_lamp(cab))


def open_window(cab, point, what):
    """Touches the window's key until it is up, then lets its opening play out."""
    cab.wait(what, lambda: cab.tap(*point) or (cab.cp.polls(6) or not payout_lamp(cab)))
    window_up(cab, what)
    cab.cp.polls(SETTLE)
