"""Writes to the file named by its argument the runs of code points of East Asian width "A" (ambiguous) in Python's own
Unicode data, as C++ initializers {first, last}, for the test terminal's width rule:
a table of the tests' own, not the program's."""

import sys
import unicodedata

runs = []
for code in range(sys.maxunicode + 1):
    if unicodedata.east_asian_width(chr(code)) != "A":
        continue
    if runs and runs[-1][1] == code - 1:
        runs[-1][1] = code
    else:
        runs.append([code, code])
with open(sys.argv[1], "w", encoding="ascii") as out:
    out.write("// Made by ambiguous_ranges.py from Unicode %s.\n" % unicodedata.unidata_version)
    for first, last in runs:
        out.write("{0x%04X, 0x%04X},\n" % (first, last))
