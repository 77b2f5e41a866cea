#!/usr/bin/env python3
"""Writes one 2D animation set description into the data tree: micaset makes the files, this places them.

place_set.py MICASET DESCRIPTION DATA_DIR LIST_FILE

By default the set goes to design/JPN/<group>/mica/<set>/exp_data/ under DATA_DIR, its scenes to Root/ below
that; the group is the title's short name for a description under app/titles/<title>/, else "Common". Two
comment lines of the description change that:
    #@ folder <path under Data/>      where the .tpo and .mcr go
    #@ scenes <path under that>       where the .mcn go ("." for the same folder)
LIST_FILE receives "# <description>", then the written files, one a line, as "./Data/..." paths.

place_set.py --again MICASET DATA_DIR LIST_FILE... writes again every set one of whose files is gone (the build
runs it each time: the lists alone would not notice a removed data folder).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

GROUPS = {"zephyr": "ZPR", "nocturne": "NCT", "mosaicdepico": "MSC", "regent": "RGN", "decapoker": "DCP"}


def main():
    micaset, description, data_dir, list_file = sys.argv[1:5]
    text = open(description, encoding="utf-8").read()
    set_name = None
    folder = None
    scenes = "Root"
    for line in text.splitlines():
        words = line.split()
        if len(words) >= 3 and words[0] == "#@" and words[1] in ("folder", "scenes"):
            value = os.path.normpath(words[2])
            if os.path.isabs(value) or value == ".." or value.startswith("../"):
                sys.exit("%s: %s must stay inside the data folder" % (description, words[1]))
            if words[1] == "folder":
                folder = value
            else:
                scenes = value
        elif len(words) >= 2 and words[0] == "set" and set_name is None:
            set_name = words[1]
    if set_name is None:
        set_name = os.path.basename(description).split(".")[0]
    if folder is None:
        title = re.search(r"/app/titles/([^/]+)/data/[^/]+$", os.path.abspath(description).replace("\\", "/"))
        group = GROUPS.get(title.group(1), title.group(1).upper()) if title else "Common"
        folder = "design/JPN/%s/mica/%s/exp_data" % (group, set_name)
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([micaset, description, work], check=True)
        written = []
        for name in sorted(os.listdir(work)):
            where = folder if not name.endswith(".mcn") else os.path.normpath(os.path.join(folder, scenes))
            os.makedirs(os.path.join(data_dir, where), exist_ok=True)
            shutil.copyfile(os.path.join(work, name), os.path.join(data_dir, where, name))
            written.append("./Data/%s/%s" % (where, name))
    os.makedirs(os.path.dirname(list_file), exist_ok=True)
    with open(list_file, "w") as out:
        out.write("# %s\n" % os.path.abspath(description))
        out.write("".join(w + "\n" for w in written))


def again():
    micaset, data_dir, lists = sys.argv[2], sys.argv[3], sys.argv[4:]
    for list_file in lists:
        if not os.path.exists(list_file):
            continue
        lines = open(list_file).read().splitlines()
        files = [l for l in lines if l.startswith("./Data/")]
        gone = [f for f in files if not os.path.exists(os.path.join(data_dir, f[len("./Data/"):]))]
        if lines and lines[0].startswith("# ") and gone:
            sys.argv = [sys.argv[0], micaset, lines[0][2:], data_dir, list_file]
            main()


if __name__ == "__main__":
    again() if sys.argv[1:2] == ["--again"] else main()
