#!/usr/bin/env python3
"""Where place_set.py puts a set: the title's group for a description under app/titles/<title>/data/,
"Common" elsewhere, the folder and scene lines of a description, and no folder outside the data tree."""
import os
import subprocess
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "place_set.py")
SET = """set {name}
sheet 0 16 16
  crop 0 0 0 16 16 label "A"
scene {scene}
family
  face 0 image active size 16 16 sheet 0 crop 0
  cast 0 scale 1 1
bank end 10
  motion 0
"""


def place(micaset, root, relative, text):
    description = os.path.join(root, "src", relative)
    os.makedirs(os.path.dirname(description), exist_ok=True)
    open(description, "w").write(text)
    data, listing = os.path.join(root, "Data"), os.path.join(root, "lists", relative + ".files")
    run = subprocess.run([sys.executable, TOOL, micaset, description, data, listing], capture_output=True, text=True)
    if run.returncode != 0:
        return None
    return [l for l in open(listing).read().splitlines() if l.startswith("./Data/")]


def main():
    micaset = sys.argv[1]
    cases = [
        ("app/titles/nocturne/data/Main.mset", SET.format(name="Main", scene="BG"),
         ["./Data/design/JPN/NCT/mica/Main/exp_data/Main.mcr", "./Data/design/JPN/NCT/mica/Main/exp_data/Main.tpo",
          "./Data/design/JPN/NCT/mica/Main/exp_data/Root/BG.mcn"]),
        ("app/framework/screen/data/Cmn_Pointer.mset", SET.format(name="Cmn_Pointer", scene="Pointer"),
         ["./Data/design/JPN/Common/mica/Cmn_Pointer/exp_data/Cmn_Pointer.mcr",
          "./Data/design/JPN/Common/mica/Cmn_Pointer/exp_data/Cmn_Pointer.tpo",
          "./Data/design/JPN/Common/mica/Cmn_Pointer/exp_data/Root/Pointer.mcn"]),
        ("app/titles/zephyr/data/etc.mset",
         "#@ folder design/JPN/ZPR/mica/Zephyr_Slot_etc/exp_Dup\n#@ scenes .\n" + SET.format(name="Dup", scene="Up"),
         ["./Data/design/JPN/ZPR/mica/Zephyr_Slot_etc/exp_Dup/Dup.mcr",
          "./Data/design/JPN/ZPR/mica/Zephyr_Slot_etc/exp_Dup/Dup.tpo",
          "./Data/design/JPN/ZPR/mica/Zephyr_Slot_etc/exp_Dup/Up.mcn"]),
        ("app/x/data/out.mset", "#@ folder design/../../outside\n" + SET.format(name="o", scene="o"), None),
        ("app/x/data/abs.mset", "#@ folder /tmp/outside\n" + SET.format(name="o", scene="o"), None),
        ("app/x/data/up.mset", "#@ scenes ../../..\n" + SET.format(name="o", scene="o"), None),
    ]
    with tempfile.TemporaryDirectory() as root:
        for relative, text, expected in cases:
            got = place(micaset, root, relative, text)
            assert (sorted(got) if got else got) == (sorted(expected) if expected else expected), (relative, got)
            for path in got or []:
                assert os.path.isfile(os.path.join(root, path[2:])), path
        assert not os.path.exists(os.path.join(root, "outside"))
    print("set placement checked")


if __name__ == "__main__":
    main()
