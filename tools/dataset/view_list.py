#!/usr/bin/env python3
"""The 2D animation viewer's list file: the files of the first set (sets sorted by model path).

view_list.py OUT LIST_FILE...   (each LIST_FILE as place_set.py writes it)
"""
import sys

out, lists = sys.argv[1], sys.argv[2:]
sets = []
for path in lists:
    files = [l for l in open(path).read().splitlines() if l.startswith("./Data/")]
    if files:
        sets.append(files)
sets.sort(key=lambda files: [f for f in files if f.endswith(".tpo")] or files)
text = "".join(f + "\n" for f in sets[0]) if sets else ""
with open(out, "w", newline="\n") as f:
    f.write(text)
