"""Text read off a saved frame by tesseract: one line or one block in a box cut out, made black on white
and enlarged (the screen-layout tests' captions, labels and banners), or the words anywhere on the frame
with the box each stands in."""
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


def read_words(frame, png, enlarge=200):
    """The words tesseract reads anywhere on the saved frame, each as (text, (left, top, right, bottom)) on the
    screen: the whole frame made black on white and enlarged, read as sparse text. For a text whose place on the
    screen is what a test checks; each box is widened to whole screen pixels."""
    border = 20
    subprocess.run(["convert", frame, "-alpha", "off", "-colorspace", "Gray", "-threshold", "50%", "-negate",
                    "-resize", "%d%%" % enlarge, "-bordercolor", "white", "-border", str(border), png], check=True)
    out = subprocess.run(["tesseract", png, "-", "--psm", "11", "tsv"], capture_output=True, text=True, check=True,
                         env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    words = []
    for row in out.stdout.splitlines()[1:]:
        fields = row.split("\t")
        if len(fields) < 12 or not fields[11].strip():
            continue
        left, top, width, height = (int(v) for v in fields[6:10])
        # Enlarged pixels back to the screen's: floor the near edges, ceil the far ones.
        near = [(v - border) * 100 // enlarge for v in (left, top)]
        far = [-((border - v) * 100 // enlarge) for v in (left + width, top + height)]
        words.append((fields[11].strip(), (near[0], near[1], far[0], far[1])))
    return words
