#!/usr/bin/env python3
"""The code ranges of the outline fonts, for fwjwriter: Latin, punctuation, arrows and shapes, and every
character of JIS X 0208 (kana, the full-width forms and both levels of kanji), so that whatever the menus
and error texts write in Shift JIS has its glyph."""
import sys

codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x2010, 0x2028)) | set(range(0x2190, 0x2194))
codes |= set(range(0x25A0, 0x25D0)) | set(range(0x3000, 0x3040)) | set(range(0x3041, 0x3097))
codes |= set(range(0x30A0, 0x3100)) | set(range(0xFF01, 0xFFA0))
for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0)):
    for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
        try:
            codes.add(ord(bytes([lead, trail]).decode("shift_jis")))
        except UnicodeDecodeError:
            pass
ranges, ordered = [], sorted(codes)
first = last = ordered[0]
for code in ordered[1:]:
    if code != last + 1:
        ranges.append((first, last))
        first = code
    last = code
ranges.append((first, last))
sys.stdout.write(",".join("%X-%X" % r if r[0] != r[1] else "%X" % r[0] for r in ranges))
