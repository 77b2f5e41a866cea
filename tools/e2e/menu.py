"""The test menu walked on the simulated control panel, each press checked on the screen.

A press the program has not seen leaves the screen as it was, so every press here is made again
until the menu's picture has moved: the cursor's arrow on another row, or another page. The
picture compared leaves out what changes by itself (the clock in the heading, the live figures
right of the labels), so nothing but a press can pass for one.
"""
import os
import signal
import struct
import time

from . import backup
from .rig import BELLY_DOOR, DEADLINE, SEL4, SEL5, START, Board

# The menu's text rows: row r spans pixel rows 18r to 18r + 17, the first item row is 10.
FIRST_ROW, LAST_ROW, ROW = 10, 47, 18
# The cursor's arrow stands left of the labels, which start at x 247.
ARROW = (215, 245)
LABELS = (245, 420)
# The messages SETUP shows between its links and its buttons (a confirmation, the countdown).
MESSAGES = (430, 850)
INK = 100
# The selected-title byte of block 1, in both copies once SETUP has written it.
SELECTED_TITLE = 98
# A press not shown within this many polls after it is let go is made again, up to LOOKS times.
LOOK_POLLS, LOOKS = 30, 4
# Polls a changed picture must hold before it counts.
SETTLE_POLLS, SETTLE_LOOKS = 4, 50
# A press is held, and then let go, over this many polls of the board.
HOLD_POLLS = 3
# The menu is walked step by step, each step waiting on the board or the picture: these waits look
# again every few milliseconds (the rig's waits look every 50, which a long walk would add up).
QUICK = 0.003


def _quick_wait(what, test, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while not test():
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(QUICK)


def requests(board):
    """The count of the board's answered requests, asked for afresh."""
    line = board.ask("show", "requests ", lambda what, test: _quick_wait(what, test))
    return int(line.split()[1])


def polls(board, n):
    start = requests(board)
    _quick_wait("%d polls of the board" % n, lambda: requests(board) >= start + n)


WIDTH, HEIGHT = 1280, 1024


def _dds_bytes(path, width=WIDTH, height=HEIGHT):
    """The saved main screen's file (an uncompressed 32-bit DDS: a 128-byte head, then B, G, R, A
    rows from the top), or None while it is missing or partly written."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return None
    if len(data) != 128 + 4 * width * height or data[:4] != b"DDS " or \
            struct.unpack_from("<II", data, 12) != (height, width):
        return None
    return data


def _rgb(data, width=WIDTH, height=HEIGHT):
    src = memoryview(data)[128:]
    rgb = bytearray(3 * width * height)
    rgb[0::3], rgb[1::3], rgb[2::3] = src[2::4], src[1::4], src[0::4]
    return width, height, bytes(rgb)


def read_dds(path, width=WIDTH, height=HEIGHT):
    """The saved main screen as (width, height, RGB bytes), or None while it is missing or partly
    written."""
    data = _dds_bytes(path, width, height)
    return None if data is None else _rgb(data, width, height)


def save_picture(game, base):
    """Asks the program for its main screen and waits until the picture is written whole (read
    twice alike); (width, height, RGB bytes)."""
    return _rgb(_save_dds(game, base))


def _save_dds(game, base):
    """save_picture's saved file as it is (B, G, R, A from byte 128)."""
    path = base + "_0.dds"
    if os.path.exists(path):
        os.remove(path)
    game.send_signal(signal.SIGUSR1)
    seen = {}

    def whole():
        try:
            if os.path.getsize(path) != 128 + 4 * WIDTH * HEIGHT:
                return False
        except OSError:
            return False
        # The file's bytes as they are: the callers turn into RGB only what they read.
        data = _dds_bytes(path)
        if data is not None and data == seen.get("last"):
            return True
        seen["last"] = data
        return False
    _quick_wait("a saved frame", whole, 60.0)
    return seen["last"]


def _inked(dds, row, left, right):
    """Whether a colour of a pixel on the text row between x left and right is brighter than INK,
    read in the saved file itself: a look at the menu reads some hundred short runs of pixels, and
    turning the whole picture into RGB first would cost more than all of them."""
    for y in range(row * ROW, row * ROW + ROW):
        start, end = 128 + 4 * (y * WIDTH + left), 128 + 4 * (y * WIDTH + right)
        for colour in range(3):  # B, G, R; never A
            if max(dds[start + colour:end:4]) > INK:
                return True
    return False


class TestMenu:
    """The program started with "test" on a fresh control-panel simulator, its frames saved to `base`."""

    def __init__(self, cab, panelboard, base):
        self.cab, self.base = cab, base
        # A simulator that has served a run ended by a stop can stop answering: each run gets its own.
        link = os.path.join(cab.work, "cp.tty")
        cab.boards.pop("cp").close()
        cab.runs = getattr(cab, "runs", 0) + 1
        log = "cp%d.log" % cab.runs
        cab.boards["cp"] = Board([os.path.abspath(panelboard), "--link", link], os.path.join(cab.work, log), link,
                                 deadline=cab.deadline)
        cab.logs.append(log)
        cab.cp.send("press %d" % BELLY_DOOR)
        self.game = cab.start({"MS_SAVE_FRAME": base, "MS_D3D9_BACKEND": "gl"}, args=["test"])
        self._seen = None  # the last look, which the next press starts from
        cab.wait_test_menu()

    def picture(self):
        return save_picture(self.game, self.base)

    def look(self):
        """What a press changes: the arrow's row, which rows hold labels and which messages."""
        dds = _save_dds(self.game, self.base)
        rows = range(FIRST_ROW - 1, LAST_ROW)
        arrow = [r for r in rows if _inked(dds, r, *ARROW)]
        labels = tuple(_inked(dds, r, *LABELS) for r in rows)
        messages = tuple(_inked(dds, r, *MESSAGES) for r in rows)
        return tuple(arrow), labels, messages

    def _hold(self, button):
        self.cab.cp.send("press %d" % button)
        polls(self.cab.cp, HOLD_POLLS)
        self.cab.cp.send("release %d" % button)
        polls(self.cab.cp, HOLD_POLLS)

    def press(self, button, times=1):
        for _ in range(times):
            self._press_once(button)

    def _press_once(self, button):
        before = self._seen or self.look()
        for _ in range(LOOKS):
            self._hold(button)
            end = requests(self.cab.cp) + LOOK_POLLS
            while True:
                self._seen = self.look()
                if self._seen != before:
                    self._settle()
                    return
                if requests(self.cab.cp) > end:
                    break
        raise AssertionError("the test menu did not take a press of button %d" % button)

    def _settle(self):
        """A page that opens can show a frame before its cursor is set: the picture a press made
        counts once it holds over some polls, so that the next press is judged against it."""
        for _ in range(SETTLE_LOOKS):
            polls(self.cab.cp, SETTLE_POLLS)
            again = self.look()
            if again == self._seen:
                return
            self._seen = again
        raise AssertionError("the test menu's picture does not settle")

    def select_title(self, title, current):
        """SETUP > SELECT GAME SETTING: the title chosen, WRITE BACKUP RAM confirmed, and the menu's
        request to power the cabinet off and on met by the caller (the program is left running on
        the power-off message)."""
        press = self.press
        press(SEL5, 4)       # EXIT -> SOFT METER, GROSS METER, MAINTENANCE DATA, SETUP
        press(START)
        press(SEL5, 3)       # EXIT -> SYSTEM, GAME, SELECT GAME SETTING
        press(START)
        press(SEL5)          # EXIT -> SELECT GAME
        for _ in range((title - current) % 5):
            self._press_value(START)
        press(SEL4)          # -> EXIT
        press(START)         # back to SETUP, the cursor on SELECT GAME SETTING
        press(SEL4, 4)       # -> GAME SETTING, SYSTEM SETTING, EXIT, WRITE BACKUP RAM
        press(START)         # the confirmation, the cursor on NO
        press(SEL4)          # -> YES
        press(START)         # the countdown: five seconds, then the setting is stored
        self.cab.wait("the title stored in both copies", lambda: all(
            backup.region(self.cab.save, backup.SETTING, c)[SELECTED_TITLE] == title for c in (0, 1)))

    def change_value(self, button):
        """A press that changes the value on the cursor's row (a toggle's next choice)."""
        self._press_value(button)

    def _press_value(self, button):
        """A press that changes the value on the cursor's row, not the cursor: checked on the value."""
        def value():
            dds = _save_dds(self.game, self.base)
            width, _, pixels = _rgb(dds)
            row = [r for r in range(FIRST_ROW, LAST_ROW) if _inked(dds, r, *ARROW)][0]
            rows = range(row * ROW, row * ROW + ROW)
            return b"".join(pixels[(y * width + 480) * 3:(y * width + 900) * 3] for y in rows)
        before = value()
        for _ in range(LOOKS):
            self._hold(button)
            end = requests(self.cab.cp) + LOOK_POLLS
            while True:
                if value() != before:
                    self._seen = None
                    return
                if requests(self.cab.cp) > end:
                    break
        raise AssertionError("the test menu did not change the value")
