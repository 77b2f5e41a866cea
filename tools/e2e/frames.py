"""The program's pictures as the end-to-end tests read them: the main screen's frame it saves on
SIGUSR1 (MS_SAVE_FRAME), converted with ImageMagick, and the window's frame saved by the preloaded
frame_shot, each as (width, height, RGB bytes)."""
import os
import signal
import subprocess
import sys
import tempfile

from .rig import wait_for

# What one saved picture may take to be written.
PICTURE_WAIT = 60.0


def read_frame(path):
    """The saved frame, or None while it is missing or partly written."""
    out = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True)
    if out.returncode != 0 or not out.stdout.startswith(b"P6"):
        return None
    fields = out.stdout.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    if len(pixels) != width * height * 3:
        return None
    return width, height, pixels


def save_frame(game, base):
    """Asks the program for its main screen's picture and waits until it is written whole."""
    path = base + "_0.dds"
    if os.path.exists(path):
        os.remove(path)
    game.send_signal(signal.SIGUSR1)
    frame = {}

    def written():
        frame["picture"] = read_frame(path)
        return frame["picture"] is not None

    wait_for("a saved frame", written, PICTURE_WAIT)
    return frame["picture"]


def keep_picture(base, why):
    """Keeps the last saved picture beside the system's temporary files and says where, for a failure."""
    kept = os.path.join(tempfile.gettempdir(), "medalslots_e2e_%d.png" % os.getpid())
    subprocess.run(["convert", base + "_0.dds", "-alpha", "off", kept], capture_output=True)
    sys.stderr.write("%s: the last saved picture is %s\n" % (why, kept))


def window_frame(shots, name):
    """The frame the program presents on its main window, saved by the preloaded frame_shot at the blit to
    the window, read as a binary PPM here."""
    request = os.path.join(shots, "request")
    with open(request, "w") as f:
        f.write(name + "\n")
    wait_for("the window's picture " + name, lambda: not os.path.exists(request), PICTURE_WAIT)
    saved = sorted(n for n in os.listdir(shots) if n.startswith(name + "-") and n.endswith(".ppm"))
    assert saved, os.listdir(shots)
    with open(os.path.join(shots, saved[0]), "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    assert magic == b"P6" and depth == b"255", data[:20]
    width, height = int(width), int(height)
    assert len(pixels) == width * height * 3
    return width, height, pixels


def crop(picture, box):
    """The RGB bytes of a box (left, top, right, bottom; right and bottom exclusive)."""
    width, _, pixels = picture
    left, top, right, bottom = box
    return b"".join(pixels[(y * width + left) * 3:(y * width + right) * 3] for y in range(top, bottom))


def lit(region):
    return any(region)
