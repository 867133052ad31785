#!/usr/bin/python3
"""Records what a PulseAudio pipe sink plays and reports the tones in it, sample-exact.

    pipe_sink_tones.py FIFO [--rate 44100] [--channels 2]

Reads raw s16le frames from FIFO (the file of a module-pipe-sink loaded with
use_system_clock_for_timing=yes, so the sink hands over every sample at its own clock) until it
gets SIGTERM or SIGINT, then prints one JSON object on standard output:

    {"rate": 44100, "seconds": 12.3,
     "tones": [{"start": 1234.567, "seconds": 1.5, "hertz": 1000.0}, ...]}

"start" is the CLOCK_MONOTONIC time (seconds) at which the tone's first sample left the sink, so
a caller that notes the same clock when it acts can tell how long the sound took to follow;
"seconds" is the tone's length in samples over the rate; "hertz" comes from its zero crossings
on the first channel. A tone is a stretch louder than -40 dBFS with no quiet gap of 20 ms or
more inside it. Prints "ready" on standard error once the FIFO is open.
"""
import argparse
import json
import os
import signal
import sys
import time

import numpy as np

THRESHOLD = 0.01  # -40 dBFS
GAP_SECONDS = 0.02


def tones_of(first_channel, arrivals, rate):
    """first_channel: float samples; arrivals: (end_frame, monotonic seconds) per read."""
    loud = np.flatnonzero(np.abs(first_channel) > THRESHOLD)
    if loud.size == 0:
        return []
    breaks = np.flatnonzero(np.diff(loud) > GAP_SECONDS * rate)
    starts = np.concatenate(([loud[0]], loud[breaks + 1]))
    ends = np.concatenate((loud[breaks], [loud[-1]]))
    arrival_ends = np.array([end for end, _ in arrivals])
    arrival_times = np.array([at for _, at in arrivals])
    tones = []
    for start, end in zip(starts, ends):
        # The read that brought the first sample, and how many frames of it came after that one.
        read = int(np.searchsorted(arrival_ends, start, side="right"))
        read = min(read, len(arrivals) - 1)
        started = arrival_times[read] - (arrival_ends[read] - start) / rate
        part = first_channel[start:end + 1]
        crossings = np.count_nonzero(np.signbit(part[1:]) != np.signbit(part[:-1]))
        seconds = (end + 1 - start) / rate
        tones.append({"start": float(started), "seconds": float(seconds),
                      "hertz": float(crossings / 2 / seconds)})
    return tones


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("fifo")
    parser.add_argument("--rate", type=int, default=44100)
    parser.add_argument("--channels", type=int, default=2)
    args = parser.parse_args()

    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    signal.signal(signal.SIGINT, lambda *_: stop.append(1))
    fd = os.open(args.fifo, os.O_RDONLY | os.O_NONBLOCK)
    print("ready", file=sys.stderr, flush=True)
    frame_bytes = 2 * args.channels
    chunks = []
    arrivals = []
    frames = 0
    pending = b""
    while not stop:
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            data = b""
        if not data:
            time.sleep(0.002)
            continue
        now = time.clock_gettime(time.CLOCK_MONOTONIC)
        data = pending + data
        whole = len(data) - len(data) % frame_bytes
        pending = data[whole:]
        block = np.frombuffer(data[:whole], dtype="<i2").reshape(-1, args.channels)
        chunks.append(block[:, 0].astype(np.float64) / 32768.0)
        frames += block.shape[0]
        arrivals.append((frames, now))
    os.close(fd)
    first = np.concatenate(chunks) if chunks else np.zeros(0)
    json.dump({"rate": args.rate, "seconds": frames / args.rate,
               "tones": tones_of(first, arrivals, args.rate)}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
