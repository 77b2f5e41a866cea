#!/usr/bin/env python3
"""A title whose data cannot be read does not play: the real program, headless, on a copy of the data
set with one file taken out (each title's first set's model; for Zephyr also one of the fonts).

Each time the console names the file, the screen says "DATA FILE MISSING." over the file's name (read
with tesseract off the saved frame), and the title never opens its medal selector: a medal put in at the
simulated I/O board is refused.
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))
import e2e  # noqa: E402
from e2e import backup  # noqa: E402
from e2e.frames import save_frame  # noqa: E402

BACKUP_ERROR = 29   # block 0: the start-up's backup error until the key clears it
SELECTED_TITLE = 98  # block 1's selected-title byte
# The title selected (its block family index) and the file taken out.
MISSING = ((0, "design/JPN/ZPR/mica/Zephyr_Slot_main/exp_data/Zephyr_Slot_main.tpo"),
           (0, "font/FiT1KNewRodin-B-U.fit"),
           (1, "design/JPN/NCT/mica/Main/exp_data/Main.tpo"),
           (2, "design/JPN/MSC/mica/Mosaic_Help/exp_data/Mosaic_Help.tpo"),
           (3, "design/JPN/RGN/mica/main/exp_data/main.tpo"),
           (4, "design/JPN/DCP/mica/po_botom/exp_data/po_botom.tpo"))


def message_lines(base):
    """The text of the error panel's two lines, read with tesseract (black on white, enlarged)."""
    png = base + "_message.png"
    subprocess.run(["convert", base + "_0.dds", "-alpha", "off", "-crop", "1000x60+250+690", "+repage", "-negate",
                    "-resize", "300%", png], check=True)
    out = subprocess.run(["tesseract", png, "-", "--psm", "6"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return out.stdout


def run(args, title, missing):
    with e2e.Cabinet(args.game, args.data, "missing_data_", {"io": args.ioboard}, backend="gl") as cab:
        data = os.path.join(cab.work, "Data")
        top = missing.split("/")[0]
        # The generated data set as links, one file left out.
        os.remove(os.path.join(data, top))
        subprocess.run(["cp", "-rs", os.path.join(os.path.abspath(args.data), top), os.path.join(data, top)],
                       check=True)
        os.remove(os.path.join(data, missing))
        base = os.path.join(cab.work, "frame")
        cab.start({"MS_SAVE_FRAME": base})
        cab.wait("the first backup", lambda: backup.exists(cab.save))
        if title != 0:
            # A fresh backup comes up in Zephyr: the title is selected in block 1, as SELECT GAME stores it.
            cab.stop()
            cab.set_setting(SELECTED_TITLE, title)
            cab.start({"MS_SAVE_FRAME": base})
        cab.turn_key_until(lambda: backup.region(cab.save, backup.COMMON)[BACKUP_ERROR] == 0, "the backup error cleared")
        named = 'the title cannot start: the data file "./Data/%s" cannot be read' % missing
        cab.wait("the console naming the file", lambda: named in cab.output())
        save_frame(cab.game, base)
        text = message_lines(base)
        # The file's line is in the renderer's small bitmap font, which tesseract reads only roughly:
        # the console has its exact name.
        lines = text.splitlines()
        assert lines[0].startswith("DATA FILE MISSING.") and os.path.splitext(missing)[1] in text, text
        # Polls go on and the selector stays shut: the medal is refused.
        cab.io.polls(10)
        report = cab.io.show()
        assert "medal selector inhibited" in report, report
        answer = cab.io.show("medal ", "medal 5")
        assert answer.startswith("medal refused"), answer
        assert cab.alive() == "running", cab.alive()
        cab.stop()
    print("missing data: %s named, shown, and no medal taken" % missing, flush=True)


def main():
    ap = argparse.ArgumentParser()
    for name in ("game", "ioboard", "data"):
        ap.add_argument("--" + name, required=True)
    args = ap.parse_args()
    for title, missing in MISSING:
        run(args, title, missing)
    return 0


if __name__ == "__main__":
    sys.exit(main())
