#!/usr/bin/env python3
"""Finds the lit meters in a screenshot of the meter bridge and measures them.

    meter_heights.py IMAGE.rgb WIDTH HEIGHT EXPECTED

IMAGE.rgb is raw 8-bit RGB (ImageMagick: convert shot.png -crop ... -depth 8 rgb:IMAGE.rgb).
A lit segment is any pixel of the meters' three zone colours. Each meter is a column
of lit pixels; meters are numbered by rows, then left to right. EXPECTED is the
comma-separated number of lit segments of each meter, in that order. The segment's
pitch in pixels is taken from the measurements themselves (their median height per
segment), so only the proportions are checked: each meter's lit height, in
segments, must be within 0.6 of what is expected.

Prints "meter <n> x <centre x> y <centre y> height <px> segments <measured>" for
each meter and exits 1 when the count or any height is off.
"""

import statistics
import sys

ZONE_COLOURS = [(0x1C, 0xCF, 0xCF), (0x8B, 0x5C, 0xF6), (0xEF, 0x44, 0x44)]
TOLERANCE = 24
MAX_GAP = 3


def is_lit(pixel):
    return any(max(abs(a - b) for a, b in zip(pixel, colour)) <= TOLERANCE for colour in ZONE_COLOURS)


def runs(values):
    """Groups of consecutive integers, allowing gaps of up to MAX_GAP missing ones."""
    groups = []
    for v in values:
        if groups and v - groups[-1][-1] <= MAX_GAP + 1:
            groups[-1].append(v)
        else:
            groups.append([v])
    return groups


def main():
    path, width, height, expected = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    expected = [int(e) for e in expected.split(",")]
    data = open(path, "rb").read()
    lit = [[is_lit(data[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)] for y in range(height)]

    lit_columns = [x for x in range(width) if any(lit[y][x] for y in range(height))]
    meters = []
    for group in runs(lit_columns):
        if len(group) < 3:
            continue
        cx = group[len(group) // 2]
        for run in runs([y for y in range(height) if lit[y][cx]]):
            meters.append((run[-1], cx, run[-1] - run[0] + 1))

    # Rows: meters whose bottoms lie within a few pixels of each other.
    meters.sort()
    rows = []
    for meter in meters:
        if rows and meter[0] - rows[-1][0][0] <= 4:
            rows[-1].append(meter)
        else:
            rows.append([meter])
    ordered = [m for row in rows for m in sorted(row, key=lambda m: m[1])]

    if len(ordered) != len(expected):
        print(f"found {len(ordered)} lit meters, expected {len(expected)}")
        return 1

    pitch = statistics.median(h / s for (_, _, h), s in zip(ordered, expected))
    failures = 0
    for n, ((bottom, cx, h), s) in enumerate(zip(ordered, expected), start=1):
        measured = h / pitch
        ok = abs(measured - s) <= 0.6
        failures += not ok
        print(f"meter {n} x {cx} y {bottom - h // 2} height {h} segments {measured:.2f}{'' if ok else f' EXPECTED {s}'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
