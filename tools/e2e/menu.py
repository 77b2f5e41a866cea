"""The test menu walked on the simulated control panel, each press checked on the screen.

A press the program has not seen leaves the screen as it was, so every press here is made again
until the menu's picture has moved: the cursor's arrow on another row, or another page. The
picture compared leaves out what changes by itself (the clock in the heading, the live figures
right of the labels), so nothing but a press can pass for one.
"""
import os

from . import backup
from .frames import save_frame
from .rig import BELLY_DOOR, SEL4, SEL5, START, Board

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
# Presses that a busy program may take a while to show: polls waited per look, looks per press.
LOOK_POLLS, LOOKS = 8, 4


def _inked(picture, row, left, right):
    width, _, pixels = picture
    for y in range(row * ROW, row * ROW + ROW):
        line = pixels[(y * width + left) * 3:(y * width + right) * 3]
        if max(line) > INK:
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
        cab.wait("the test menu", lambda: "[BACK    ]" in cab.cp.show())

    def picture(self):
        return save_frame(self.game, self.base)

    def look(self):
        """What a press changes: the arrow's row, which rows hold labels and which messages."""
        picture = self.picture()
        rows = range(FIRST_ROW - 1, LAST_ROW)
        arrow = [r for r in rows if _inked(picture, r, *ARROW)]
        labels = tuple(_inked(picture, r, *LABELS) for r in rows)
        messages = tuple(_inked(picture, r, *MESSAGES) for r in rows)
        return tuple(arrow), labels, messages

    def press(self, button, times=1):
        for _ in range(times):
            self._press_once(button)

    def _press_once(self, button):
        before = self._seen or self.look()
        for _ in range(LOOKS):
            self.cab.press(button, 6)
            for _ in range(LOOKS):
                self._seen = self.look()
                if self._seen != before:
                    return
                self.cab.cp.polls(LOOK_POLLS)
        raise AssertionError("the test menu did not take a press of button %d" % button)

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
        press(SEL5, 7)       # -> WRITE BACKUP RAM
        press(START)         # the confirmation, the cursor on NO
        press(SEL4)          # -> YES
        press(START)         # the countdown: five seconds, then the setting is stored
        self.cab.wait("the title stored in both copies", lambda: all(
            backup.region(self.cab.save, backup.SETTING, c)[SELECTED_TITLE] == title for c in (0, 1)))

    def _press_value(self, button):
        """A press that changes the value on the cursor's row, not the cursor: checked on the value."""
        def value():
            picture = self.picture()
            width, _, pixels = picture
            row = [r for r in range(FIRST_ROW, LAST_ROW) if _inked(picture, r, *ARROW)][0]
            return b"".join(pixels[(y * width + 480) * 3:(y * width + 900) * 3] for y in range(row * ROW, row * ROW + ROW))
        before = value()
        for _ in range(LOOKS):
            self.cab.press(button, 6)
            for _ in range(LOOKS):
                if value() != before:
                    self._seen = None
                    return
                self.cab.cp.polls(LOOK_POLLS)
        raise AssertionError("the test menu did not change the value")
