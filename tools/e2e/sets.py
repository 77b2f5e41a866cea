"""Where a 2D animation set description (app/**/data/*.mset) places its pictures on the screen at rest: a scene's
text, a cast's place and pivot, and the box a cast's picture takes."""
import re


def scene(path, name):
    """The text of one scene of the description at path, from its "scene" line to the next scene's."""
    with open(path) as f:
        text = f.read()
    start = text.index("\nscene %s\n" % name)
    end = text.find("\nscene ", start + 1)
    return text[start:end if end > 0 else len(text)]


def cast(block, index):
    """A cast's place and pivot in a scene's text: (x, y, pivot x, pivot y), the pivot 0 0 where none is given."""
    m = re.search(r"^  cast %d (?:face \d+ )?at (-?\d+) (-?\d+)(?: scale \S+ \S+)?(?: pivot (-?\d+) (-?\d+))?" % index,
                  block, re.M)
    return tuple(int(v) if v is not None else 0 for v in m.groups())


def face_size(block, face=0):
    return tuple(int(v) for v in re.search(r"^  face %d image active size (\d+) (\d+)" % face, block, re.M).groups())


def picture_box(path, name):
    """The screen box (left, top, right, bottom) of cast 0 of the scene, drawing face 0, as the set places it."""
    block = scene(path, name)
    width, height = face_size(block)
    x, y, px, py = cast(block, 0)
    return x - px, y - py, x - px + width, y - py + height


def meet(a, b):
    """Whether two boxes overlap."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
