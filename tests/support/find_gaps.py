#!/usr/bin/python3
"""Finds gaps in the recording of a steady sine: places where the tone stops or jumps.

    find_gaps.py FILE.wav [--edge-ms 50] [--threshold 0.05] [--merge-ms 20]

A steady sine obeys x[n] = 2 cos(w) x[n-1] - x[n-2]; the sample-to-sample residual against
that recurrence, with w fitted to the recording's dominant frequency, stays near the noise floor
while the tone runs on and jumps where it is cut off, starts again or changes its phase. A gap
that begins and ends near zero crossings is caught by the level instead: the RMS over each
period falls below half of its median. Marks closer than --merge-ms count as one gap. Only the
loud part of the recording is searched, less --edge-ms at both ends, where the tone starts and
stops. Prints one JSON object:
{"rate": 44100, "seconds": 9.8, "frequency": 1000.0, "gaps": 1, "at": [3.217], "floor": 1e-4}
("floor": the median residual relative to the amplitude, for judging the threshold.) Exits with
status 1 and a message when the file holds no signal.
"""
import argparse
import json
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from analyse_tone import dominant_frequency, read_wav  # noqa: E402


def loud_part(signal, rate, edge_ms):
    loud = np.nonzero(np.abs(signal) > 10 ** (-50 / 20))[0]
    edge = int(rate * edge_ms / 1000)
    if len(loud) == 0 or loud[-1] - loud[0] <= 2 * edge + rate // 10:
        return None, 0
    return signal[loud[0] + edge:loud[-1] - edge], loud[0] + edge


def gap_marks(part, rate, frequency, threshold):
    amplitude = np.sqrt(2) * np.sqrt(np.mean(part ** 2))
    w = 2 * np.pi * frequency / rate
    residual = np.abs(part[2:] - 2 * np.cos(w) * part[1:-1] + part[:-2]) / amplitude
    marks = list(np.nonzero(residual > threshold)[0] + 1)
    # The level over each period, in steps of half a period.
    period = max(2, int(round(rate / frequency)))
    step = max(1, period // 2)
    starts = np.arange(0, len(part) - period, step)
    levels = np.array([np.sqrt(np.mean(part[s:s + period] ** 2)) for s in starts])
    if len(levels):
        quiet = starts[levels < 0.5 * np.median(levels)]
        marks.extend(int(s) + period // 2 for s in quiet)
    return sorted(marks), float(np.median(residual)), amplitude


def merge(marks, distance):
    events = []
    for mark in marks:
        if events and mark - events[-1][1] <= distance:
            events[-1][1] = mark
        else:
            events.append([mark, mark])
    return events


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--edge-ms", type=float, default=50.0)
    parser.add_argument("--threshold", type=float, default=0.05)
    parser.add_argument("--merge-ms", type=float, default=20.0)
    args = parser.parse_args()

    rate, frames = read_wav(args.file)
    part, offset = loud_part(frames[:, 0], rate, args.edge_ms)
    if part is None:
        print(f"{args.file}: no signal", file=sys.stderr)
        return 1
    frequency = dominant_frequency(part, rate)
    marks, floor, _ = gap_marks(part, rate, frequency, args.threshold)
    events = merge(marks, int(rate * args.merge_ms / 1000))
    print(json.dumps({
        "rate": rate,
        "seconds": round(len(part) / rate, 3),
        "frequency": round(float(frequency), 3),
        "gaps": len(events),
        "at": [round((offset + start) / rate, 3) for start, _ in events],
        "floor": float(f"{floor:.3g}"),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
