"""The double-up pick's names on a saved frame: the game frame's soft buttons 2 to 4 and the labels it puts on
the title's pickable reels, where the soft panel's set (Soft_ConPane.mset) places them, read with tesseract.

The slot titles' shared pick shows soft buttons 2 to 4 as LEFT / SELECT 2, MIDDLE / SELECT 3 and RIGHT / SELECT 4
(two lines each) and, for a title whose own screen does not name its reels, a label "LEFT SELECT 2" (and so on)
on each pickable reel: bank t of the set's scene Pick_Labels places title t's three.
"""
import os
import re

from .ocr import read_block, read_line

PANEL_SET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "app", "framework", "screen", "data",
                         "Soft_ConPane.mset")
PICKS = (("LEFT", 2), ("MIDDLE", 3), ("RIGHT", 4))
SOFT_BUTTON_CAST = 9  # Upper_part's locators of soft buttons 0 to 4 start here; a button is 160 x 64 about its locator
# The debug font's letters and figures that tesseract takes for one another: a reading is compared with both
# sides folded and without spaces; every letter must still be there, in its place.
LOOKALIKE = str.maketrans("4015", "AOIS", " ")


def reads(read, want):
    return read.translate(LOOKALIKE) == want.translate(LOOKALIKE)


def _scene(text, name):
    start = text.index("scene %s\n" % name)
    end = text.find("\nscene ", start + 1)
    return text[start:end if end > 0 else len(text)]


def _set_text():
    with open(PANEL_SET) as f:
        return f.read()


def soft_button_boxes():
    """Soft buttons 0 to 4's boxes (left, top, right, bottom) on the screen."""
    upper = _scene(_set_text(), "Upper_part")
    at = {int(m.group(1)): (int(m.group(2)), int(m.group(3)))
          for m in re.finditer(r"^  cast (\d+) at (-?\d+) (-?\d+)", upper, re.M)}
    boxes = []
    for c in range(SOFT_BUTTON_CAST, SOFT_BUTTON_CAST + 5):
        x, y = at[0][0] + at[c][0], at[0][1] + at[c][1]
        boxes.append((x - 80, y - 32, x + 80, y + 32))
    return boxes


def button_boxes():
    """Soft buttons 2 to 4's boxes (left, top, right, bottom) on the screen."""
    return soft_button_boxes()[2:]


def label_boxes(title):
    """Title title's three reel labels' boxes, LEFT first; empty for a title that shows none. A label's face is
    drawn about its cast's pivot (the face's middle) at the bank's place."""
    block = _scene(_set_text(), "Pick_Labels")
    size = [int(v) for v in re.search(r"^  face 1 image active size (\d+) (\d+)", block, re.M).groups()]
    bank = block.split("\nbank ")[1 + title]
    boxes = []
    for k in range(1, 4):
        motion = re.search(r"^  motion %d\n((?:    .*\n?)*)" % k, bank + "\n", re.M).group(1)
        if re.search(r"track hide\n      key 0 1 ", motion):
            continue
        x = int(re.search(r"track trans_x\n      key 0 (-?\d+)", motion).group(1))
        y = int(re.search(r"track trans_y\n      key 0 (-?\d+)", motion).group(1))
        boxes.append((x - size[0] // 2, y - size[1] // 2, x + size[0] // 2, y + size[1] // 2))
    return boxes


def _read(base, box, name):
    # inside the placeholder's outline, which tesseract would take for a letter
    inner = (box[0] + 3, box[1] + 3, box[2] - 3, box[3] - 3)
    return read_line(base + "_0.dds", inner, "%s_%s.png" % (base, name))


def check_buttons(base):
    """Each of soft buttons 2 to 4 reads its pick's name over its key."""
    for (name, key), box in zip(PICKS, button_boxes()):
        # inside the button's outline
        lines = read_block(base + "_0.dds", (box[0] + 8, box[1] + 4, box[2] - 8, box[3] - 4),
                           "%s_button%d.png" % (base, key))
        assert len(lines) == 2 and reads(lines[0], name) and reads(lines[1], "SELECT %d" % key), \
            "soft button %d reads %r, not %s / SELECT %d" % (key, lines, name, key)


def check_labels(base, title, cells):
    """Title title's three reel labels read their picks' names and keys, each in the column of its pickable
    cell (cells: left, top, right, bottom, LEFT first) and clear of it."""
    boxes = label_boxes(title)
    assert len(boxes) == 3, "title %d's pick shows %d reel labels" % (title, len(boxes))
    for (name, key), box, cell in zip(PICKS, boxes, cells):
        centre = (box[0] + box[2]) // 2
        assert cell[0] <= centre <= cell[2], "%s's label %s stands outside its cell's column %s" % (name, box, cell)
        assert box[3] <= cell[1] or box[1] >= cell[3], "%s's label %s covers its cell %s" % (name, box, cell)
        read = _read(base, box, "label%d" % key)
        assert reads(read, "%s SELECT %d" % (name, key)), "%s's label reads %r" % (name, read)
