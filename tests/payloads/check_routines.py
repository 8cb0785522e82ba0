#!/usr/bin/env python3
"""check_routines.py VELTC ROUTINES_DEF: `veltc routines` lists every slot of the routine table in
order, with the state routines.def gives it, and ends with the count of built routines."""
import re
import subprocess
import sys

veltc, table = sys.argv[1], sys.argv[2]
expected = re.findall(r"^VELT_ROUTINE(?:_AGAIN)?\((\w+), (BUILT|PENDING)\)", open(table).read(), re.M)
out = subprocess.run([veltc, "routines"], capture_output=True, text=True, check=True).stdout.splitlines()
listed = [tuple(line.split("\t")) for line in out[:-1]]
built = sum(1 for _, state in expected if state == "BUILT")
problems = []
if len(expected) != 958:
    problems.append("routines.def has %d slots, not 958" % len(expected))
if listed != [(n, s.lower()) for n, s in expected]:
    problems.append("the listing differs from routines.def")
if out[-1] != "%d of 958 runtime routines built" % built:
    problems.append("last line %r" % out[-1])
for p in problems:
    print(p)
print("%d slots, %d built" % (len(listed), built))
sys.exit(1 if problems else 0)
