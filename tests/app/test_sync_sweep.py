#!/usr/bin/python3
"""The sweep for measurements, exported and measured with numpy/scipy.

Run as: test_sync_sweep.py QUELMAR_PROGRAM [--figures]

- The synchronised sweep's samples against its formula evaluated here, independently:
  x(k) = sin(2 pi f1 L (exp(k / (L fs)) - 1)), L = round(f1 T / ln(f2 / f1)) / f1, the sweep
  round(L ln(f2 / f1) fs) + 1 frames; and with fades, silences and a click marker, the layout
  and the half-Hann fades. The sidecar JSON beside the file says the same numbers.
- A plain (not synchronised) sweep with fades is the plain sweep times the fade weights.
- The inverse filter (--inverse): the sweep convolved with it is a unit impulse at T, the
  first sample after the sweep's duration, at least 60 dB above everything outside the
  harmonics' windows; a squared copy of the sweep added at -40 dB shows its second harmonic at
  T - L ln 2. --inverse is refused for a sweep that is not synchronised.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np
import soundfile
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from checklist import check, failures, outcome  # noqa: E402

PROGRAM = sys.argv[1]
SHOW_FIGURES = "--figures" in sys.argv

RATE, F1, F2, SECONDS = 48000, 20.0, 20000.0, 2.0
FULL = 2 ** 23 - 1  # 24-bit full scale as the generator writes it


def export(folder, name, *settings, inverse=None, expect_ok=True):
    path = os.path.join(folder, name)
    command = [PROGRAM, "--export", path, "--rate", str(RATE), "--bits", "24",
               "--set", "Duration=%g" % SECONDS, "--set", "Mono=0",
               "--set", "chkConstantLeft=0", "--set", "LogarithmicLeft=1",
               "--set", "fInitLeft=%g" % F1, "--set", "fFinalLeft=%g" % F2]
    for setting in settings:
        command += ["--set", setting]
    if inverse:
        command += ["--inverse", os.path.join(folder, inverse)]
    env = dict(os.environ, XDG_CONFIG_HOME=folder, LC_ALL="C")
    done = subprocess.run(command, capture_output=True, env=env, text=True)
    if expect_ok and done.returncode != 0:
        raise SystemExit("export failed: %s" % done.stderr)
    return path, done


def samples(path):
    values, rate = soundfile.read(path, dtype="int32", always_2d=True)
    assert rate == RATE
    return values[:, 0].astype(np.int64) >> 8  # 24-bit samples


def sync_constants():
    f1 = F1 / RATE
    f2 = F2 / RATE
    length = round(f1 * SECONDS * RATE / math.log(f2 / f1)) / f1  # L in frames
    frames = round(length * math.log(f2 / f1)) + 1
    return f1, length, frames


def sync_sweep(k, f1, length):
    return np.sin(2 * np.pi * f1 * length * np.expm1(k / length))


def fades(k, frames, fade_in, fade_out):
    weight = np.ones(len(k))
    rising = k < fade_in
    weight[rising] *= 0.5 * (1 - np.cos(np.pi * k[rising] / fade_in))
    tail = frames - 1 - k
    falling = tail < fade_out
    weight[falling] *= 0.5 * (1 - np.cos(np.pi * tail[falling] / fade_out))
    return weight


def sweep_formula(folder):
    f1, length, frames = sync_constants()
    path, _ = export(folder, "sync.wav", "SyncSweepLeft=1")
    got = samples(path)
    check(len(got) == frames, "synchronised sweep: %d frames, expected %d" % (len(got), frames))
    k = np.arange(frames, dtype=np.float64)
    expected = np.rint(FULL * sync_sweep(k, f1, length)).astype(np.int64)
    worst = int(np.max(np.abs(got[:frames] - expected[:len(got)])))
    check(worst <= 1, "synchronised sweep differs from its formula by %d LSB" % worst)
    exact = float(np.mean(got[:frames] == expected[:len(got)]))
    check(exact > 0.999, "synchronised sweep: only %.5f of the samples exact" % exact)
    check(f1 * length == round(f1 * length), "f1 L is not a whole number")

    # Fades, silences and a click before the sweep: 10 ms in, 20 ms out, 100 ms before and
    # 50 ms after.
    path, _ = export(folder, "shaped.wav", "SyncSweepLeft=1", "SweepFadeIn=10",
                     "SweepFadeOut=20", "SweepSilenceBefore=100", "SweepSilenceAfter=50",
                     "SweepMarker=1")
    got = samples(path)
    before, after, fade_in, fade_out = 4800, 2400, 480, 960
    check(len(got) == before + frames + after,
          "shaped pass: %d frames, expected %d" % (len(got), before + frames + after))
    check(got[0] == FULL, "the click marker opens the pass at full level (%d)" % got[0])
    check(not np.any(got[1:before]), "silence between the click and the sweep")
    check(not np.any(got[before + frames:]), "silence after the sweep")
    expected = np.rint(FULL * fades(k, frames, fade_in, fade_out) *
                       sync_sweep(k, f1, length)).astype(np.int64)
    worst = int(np.max(np.abs(got[before:before + frames] - expected)))
    check(worst <= 1, "faded synchronised sweep differs from its formula by %d LSB" % worst)

    sidecar = json.load(open(os.path.join(folder, "shaped.json")))
    sweep = sidecar["sweeps"][0]
    check(sidecar["sampleRate"] == RATE and sidecar["frames"] == len(got), "sidecar: rate, frames")
    check(sweep["synchronised"] and sweep["channel"] == "left", "sidecar: the left sweep, synced")
    check(sweep["f1"] == F1 and sweep["f2"] == F2, "sidecar: f1 %r f2 %r" % (sweep["f1"], sweep["f2"]))
    check(abs(sweep["L"] - length / RATE) < 1e-12, "sidecar: L %r" % sweep["L"])
    check(abs(sweep["T"] - length * math.log(F2 / F1) / RATE) < 1e-12, "sidecar: T %r" % sweep["T"])
    check(sweep["startFrame"] == before and sweep["frames"] == frames, "sidecar: the sweep's frames")
    check((sidecar["fadeInMs"], sidecar["fadeOutMs"], sidecar["silenceBeforeMs"],
           sidecar["silenceAfterMs"]) == (10, 20, 100, 50), "sidecar: fades and silences")
    marker = sidecar["marker"]
    check(marker["kind"] == "click" and marker["frame"] == 0 and marker["offsetToSweepMs"] == 100,
          "sidecar: marker %r" % marker)
    # The same numbers in the file's comment, and cue points at the sweep's start and end.
    with open(path, "rb") as wave:
        data = wave.read()
    check(("sweep.Left.L=%.17g s" % (length / RATE)).encode() in data, "the file's comment names L")
    check(b"L sweep end" in data and b"marker click" in data, "cue labels of the sweep and marker")


def plain_sweep_fades(folder):
    plain_path, _ = export(folder, "plain.wav")
    faded_path, _ = export(folder, "faded.wav", "SweepFadeIn=50", "SweepFadeOut=50")
    plain = samples(plain_path)
    faded = samples(faded_path)
    check(len(plain) == len(faded) == round(SECONDS * RATE), "plain sweep keeps its length")
    k = np.arange(len(plain), dtype=np.float64)
    weight = fades(k, len(plain), 2400, 2400)
    # The plain sweep's values are known to half a sample: the faded one is within one.
    worst = int(np.max(np.abs(faded - np.rint(plain * weight))))
    check(worst <= 1, "faded plain sweep differs from plain times the fades by %d" % worst)
    check(faded[0] == 0 and faded[-1] == 0, "the faded sweep starts and ends at 0")
    check(abs(int(plain[-1])) > FULL // 100, "the plain sweep ends off zero (the click fades remove)")


def deconvolution(folder):
    f1, length, frames = sync_constants()
    path, _ = export(folder, "measure.wav", "SyncSweepLeft=1", inverse="inverse.wav")
    inverse, rate = soundfile.read(os.path.join(folder, "inverse.wav"), dtype="float64")
    info = soundfile.info(os.path.join(folder, "inverse.wav"))
    check(info.subtype == "FLOAT" and rate == RATE and info.channels == 1,
          "inverse: 32-bit float mono at the sweep's rate (%s)" % info.subtype)
    sweep, _ = soundfile.read(path, dtype="float64")
    check(len(inverse) == len(sweep) == frames, "inverse as long as the sweep")

    response = signal.fftconvolve(sweep, inverse)
    envelope = np.abs(signal.hilbert(response))
    t_frames = length * math.log(F2 / F1)  # T in frames
    peak = int(np.argmax(envelope))
    check(abs(peak - t_frames) <= 1, "linear impulse at %d, T is %.2f" % (peak, t_frames))
    check(abs(response[peak] - 1.0) < 1e-3, "unit impulse: %.6f" % response[peak])

    # Everything outside the windows of the linear response and harmonics 2 to 10: each window
    # reaches half way to its neighbours.
    centres = [t_frames - length * math.log(h) for h in range(1, 11)]
    outside = np.ones(len(response), bool)
    for h, centre in enumerate(centres, start=1):
        below = length * (math.log(h + 1) - math.log(h)) / 2
        above = length * (math.log(h) - math.log(h - 1)) / 2 if h > 1 else 0.02 * RATE
        outside[max(0, int(centre - below)):int(centre + above) + 1] = False
    rest = float(np.max(np.abs(response[outside])))
    clean_db = 20 * math.log10(abs(response[peak]) / rest)
    check(clean_db >= 60, "linear impulse only %.1f dB above the rest" % clean_db)

    # A second harmonic: the squared sweep at -40 dB beside it.
    distorted = sweep + 0.01 * sweep ** 2
    response2 = signal.fftconvolve(distorted, inverse)
    envelope2 = np.abs(signal.hilbert(response2))
    second = t_frames - length * math.log(2)
    lo, hi = int(second - 0.1 * length), int(second + 0.1 * length)
    found = lo + int(np.argmax(envelope2[lo:hi]))
    check(abs(found - second) <= 1, "second harmonic at %d, expected %.2f" % (found, second))
    harmonic_db = 20 * math.log10(envelope2[found] / envelope2[peak])
    if SHOW_FIGURES or failures:
        print("T = %.6f s (%.2f frames), L = %.6f s, linear impulse at frame %d, value %.6f" %
              (t_frames / RATE, t_frames, length / RATE, peak, response[peak]))
        print("rest outside the harmonic windows: %.1f dB below the impulse" % clean_db)
        print("second harmonic at frame %d (expected %.2f), %.1f dB" % (found, second, harmonic_db))

    # Refused for a sweep that is not synchronised, and nothing is written.
    _, done = export(folder, "plain2.wav", inverse="refused.wav", expect_ok=False)
    check(done.returncode == 1 and "synchronised" in done.stderr,
          "--inverse of a plain sweep refused (%d: %s)" % (done.returncode, done.stderr.strip()))
    check(not os.path.exists(os.path.join(folder, "refused.wav")) and
          not os.path.exists(os.path.join(folder, "plain2.wav")), "nothing written when refused")


def main():
    folder = tempfile.mkdtemp()
    sweep_formula(folder)
    plain_sweep_fades(folder)
    deconvolution(folder)
    sys.exit(outcome())


main()
