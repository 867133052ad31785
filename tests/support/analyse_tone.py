#!/usr/bin/python3
"""Reports the dominant frequency and the RMS level of each channel of a recorded WAV file.

    analyse_tone.py FILE.wav [--threshold-db -50] [--edge-ms 100]

Only the part of the recording that carries signal is measured: from the first to the last
sample louder than the threshold (relative to full scale), less an edge at both ends, so the
silence before and after a played tone does not dilute the level. Prints one JSON object:
{"rate": 44100, "seconds": 3.0, "channels": [{"frequency": 1000.0, "rms_dbfs": -9.03}, ...]}
The level is 20*log10(RMS) with full scale = 1.0, so a full-scale sine reads -3.01 dBFS.
Exits with status 1 and a message when the file holds no signal.
"""
import argparse
import json
import sys
import wave

import numpy as np


def read_wav(path):
    with wave.open(path, "rb") as wav:
        channels, width, rate, frames = (wav.getnchannels(), wav.getsampwidth(),
                                         wav.getframerate(), wav.getnframes())
        raw = wav.readframes(frames)
    if width == 2:
        data = np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768.0
    elif width == 3:
        bytes3 = np.frombuffer(raw, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
        values = bytes3[:, 0] | (bytes3[:, 1] << 8) | (bytes3[:, 2] << 16)
        values = np.where(values >= 1 << 23, values - (1 << 24), values)
        data = values.astype(np.float64) / float(1 << 23)
    elif width == 4:
        data = np.frombuffer(raw, dtype="<i4").astype(np.float64) / float(1 << 31)
    else:
        raise SystemExit(f"unsupported sample width {width} bytes")
    return rate, data.reshape(-1, channels)


def dominant_frequency(signal, rate):
    # Hann window, then a parabola through the log magnitudes around the peak bin for a
    # frequency finer than one bin.
    windowed = signal * np.hanning(len(signal))
    spectrum = np.abs(np.fft.rfft(windowed))
    peak = int(np.argmax(spectrum[1:])) + 1
    if 1 <= peak < len(spectrum) - 1:
        a, b, c = np.log(spectrum[peak - 1:peak + 2] + 1e-300)
        offset = 0.5 * (a - c) / (a - 2 * b + c)
    else:
        offset = 0.0
    return (peak + offset) * rate / len(signal)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--threshold-db", type=float, default=-50.0)
    parser.add_argument("--edge-ms", type=float, default=100.0)
    args = parser.parse_args()

    rate, frames = read_wav(args.file)
    loud = np.nonzero(np.max(np.abs(frames), axis=1) > 10 ** (args.threshold_db / 20))[0]
    edge = int(rate * args.edge_ms / 1000)
    if len(loud) == 0 or loud[-1] - loud[0] <= 2 * edge + rate // 10:
        print(f"{args.file}: no signal above {args.threshold_db} dBFS", file=sys.stderr)
        return 1
    part = frames[loud[0] + edge:loud[-1] - edge]
    result = {"rate": rate, "seconds": round(len(part) / rate, 3), "channels": []}
    for channel in part.T:
        rms = float(np.sqrt(np.mean(channel ** 2)))
        result["channels"].append({
            "frequency": round(float(dominant_frequency(channel, rate)), 3),
            "rms_dbfs": round(20 * np.log10(rms), 3) if rms > 0 else None,
        })
    print(json.dumps(result))
    return 0


if __name__ == "__main__":
    sys.exit(main())
