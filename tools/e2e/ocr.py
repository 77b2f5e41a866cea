"""One line of text read off a saved frame by tesseract: the box cut out, made black on white and
enlarged, read as a single line (the screen-layout tests' captions, labels and banners)."""
import os
import subprocess


def read_line(frame, box, png):
    """What tesseract reads in box (left, top, right, bottom) of the saved frame file; the cut-out is kept
    as png."""
    left, top, right, bottom = box
    subprocess.run(["convert", frame, "-alpha", "off", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", "-colorspace", "Gray", "-threshold", "50%", "-negate", "-resize", "300%",
                    "-bordercolor", "white", "-border", "20", png], check=True)
    out = subprocess.run(["tesseract", png, "-", "--psm", "7"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return " ".join(out.stdout.split())


def read_block(frame, box, png, enlarge=200):
    """The lines tesseract reads in box of the saved frame as one block of text, top first; for print larger than
    the captions' (a soft button's two lines), which it reads best enlarged less."""
    left, top, right, bottom = box
    subprocess.run(["convert", frame, "-alpha", "off", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", "-colorspace", "Gray", "-threshold", "50%", "-negate", "-resize", "%d%%" % enlarge,
                    "-bordercolor", "white", "-border", "20", png], check=True)
    out = subprocess.run(["tesseract", png, "-", "--psm", "6"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    return [" ".join(line.split()) for line in out.stdout.splitlines() if line.strip()]
