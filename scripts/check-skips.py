#!/usr/bin/env python3
"""Fails when ctest's JUnit report lists a skipped test that tests/skips-allowed.txt
does not name: a skip in CI is a test that never ran, not a pass.
   check-skips.py JUNIT_FILE ALLOW_LIST"""
import re
import sys
import xml.etree.ElementTree as ET


def allowed_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, _, why = line.partition(" ")
            if not why.strip():
                sys.exit(f"{path}: {name} is listed without a reason")
            names[name] = why.strip()
    return names


def skipped_tests(path):
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") in ("skipped", "notrun") or case.find("skipped") is not None:
            # A parameterised case's ctest name ends in "  # GetParam() = ..."; the list names it without.
            yield re.sub(r"\s+# GetParam\(\) = .*$", "", case.get("name"), flags=re.S)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    allowed = allowed_names(sys.argv[2])
    unexpected = [name for name in skipped_tests(sys.argv[1]) if name not in allowed]
    for name in unexpected:
        print(f"FAIL: {name} was skipped and is not in {sys.argv[2]}", file=sys.stderr)
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
