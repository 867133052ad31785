#!/usr/bin/python3
"""Figures of the measurement signals, measured with numpy on files that `quelmar --export`
writes, where the figure is exact enough to be asserted:

  Twin tones: for every standard, one second at 48 kHz and 24 bits, rectangular window (every
      tone lies on a whole bin): the two strongest bins are the standard's two frequencies, their
      amplitudes stand in the standard's ratio, the rest lies below -120 dB, and the peak is the
      level's.
  Band-limited square: 1 kHz at 48 kHz and 24 bits, -1 dBFS, one second, rectangular window:
      the alias level is everything that is not the square's series below half the rate (its
      odd harmonics up to 23 kHz with amplitudes 1/k of the fundamental's, in phase), all bins
      together and the largest one alone, against the fundamental; below -120 dBc. The naive
      square's figure is printed beside it.

Usage: signal_figures.py QUELMAR   (prints the figures; exits 1 when one is off)
"""
import os
import subprocess
import sys
import tempfile

import numpy as np

quelmar = sys.argv[1]
RATE = 48000
failures = []


def data_chunk(wave):
    """The samples of a RIFF/WAVE file, wherever its data chunk lies among the others."""
    at = 12
    while at + 8 <= len(wave):
        size = int.from_bytes(wave[at + 4:at + 8], "little")
        if wave[at:at + 4] == b"data":
            return wave[at + 8:at + 8 + size]
        at += 8 + size + (size & 1)
    sys.exit("signal_figures: no data chunk in the exported file")


def export(sets, seconds=1, bits=24, rate=RATE):
    with tempfile.TemporaryDirectory() as work:
        target = os.path.join(work, "signal.wav")
        env = dict(os.environ, XDG_CONFIG_HOME=work)
        env.pop("DISPLAY", None)
        args = [quelmar, "--export", target, "--rate", str(rate), "--bits", str(bits),
                "--set", "Mono=0", "--set", f"Duration={seconds}"]
        for name, value in sets.items():
            args += ["--set", f"{name}={value}"]
        subprocess.run(args, check=True, env=env, stdout=subprocess.DEVNULL)
        data = data_chunk(open(target, "rb").read())
    if bits == 16:
        return np.frombuffer(data, dtype="<i2").astype(np.float64) / 32767.0
    raw = np.frombuffer(data, dtype=np.uint8).reshape(-1, 3).astype(np.int32)
    value = raw[:, 0] | (raw[:, 1] << 8) | (raw[:, 2] << 16)
    value = np.where(value >= 1 << 23, value - (1 << 24), value)
    return value.astype(np.float64) / 8388607.0


def check(condition, text):
    print(("  " if condition else "! ") + text)
    if not condition:
        failures.append(text)


STANDARDS = [
    ("SMPTE RP120", 60, 7000, 4),
    ("DIN", 250, 8000, 4),
    ("CCIF/ITU-R", 19000, 20000, 1),
    ("AES17 difference frequency", 18000, 20000, 1),
    ("AES17 modulation", 41, 7993, 4),
    ("IEC difference frequency", 19920, 20000, 1),
]

print("Twin tones, -1 dBFS, 48 kHz, 24 bits, 1 s, rectangular window:")
for number, (name, f1, f2, ratio) in enumerate(STANDARDS):
    x = export({"WaveFormLeft": "10", "TwinToneLeft": str(number), "AmplitudeLeft": "-1"})
    spectrum = np.abs(np.fft.rfft(x)) * 2 / len(x)
    freqs = np.fft.rfftfreq(len(x), 1 / RATE)
    top = sorted(np.argsort(spectrum)[-2:])
    a1, a2 = spectrum[top[0]], spectrum[top[1]]
    rest = spectrum.copy()
    rest[top] = 0
    worst = 20 * np.log10(rest.max() / a2)
    peak = 20 * np.log10(np.abs(x).max())
    print(f"  {name}: {freqs[top[0]]:g} Hz + {freqs[top[1]]:g} Hz, ratio {a1 / a2:.6f}:1, "
          f"sum of amplitudes {20 * np.log10(a1 + a2):.4f} dBFS, largest other bin "
          f"{worst:.1f} dB, peak {peak:.4f} dBFS")
    check(freqs[top[0]] == f1 and freqs[top[1]] == f2, f"{name}: the tones are {f1} and {f2} Hz")
    check(abs(a1 / a2 - ratio) < 1e-4 * ratio, f"{name}: the ratio is {ratio}:1")
    check(abs(20 * np.log10(a1 + a2) + 1) < 1e-4, f"{name}: the amplitudes add up to -1 dBFS")
    check(worst < -120, f"{name}: nothing else above -120 dB")
    check(peak <= -1 + 1e-4, f"{name}: the peak does not exceed the level")



def alias_level(x, f, rate):
    """Power of everything but the square's series below half the rate, and the largest single
    component, in dB against the fundamental."""
    spectrum = np.fft.rfft(x) * 2 / len(x)
    bin_hz = rate / len(x)
    fundamental = spectrum[int(round(f / bin_hz))]
    a1 = abs(fundamental)
    phase1 = np.angle(fundamental)
    ideal = np.zeros_like(spectrum)
    k = 1
    while k * f < rate / 2:
        ideal[int(round(k * f / bin_hz))] = a1 / k * np.exp(1j * (k * (phase1 + np.pi / 2)
                                                                  - np.pi / 2))
        k += 2
    residual = np.abs(spectrum - ideal)
    total = 10 * np.log10(np.sum(residual ** 2) / a1 ** 2)
    largest = 20 * np.log10(residual.max() / a1)
    return total, largest


print("Square of 1 kHz, -1 dBFS, 48 kHz, 24 bits, 1 s, rectangular window:")
for limited in ("0", "1"):
    x = export({"WaveFormLeft": "1", "fInitLeft": "1000", "AmplitudeLeft": "-1",
                "BandLimitedLeft": limited})
    total, largest = alias_level(x, 1000, RATE)
    kind = "band-limited" if limited == "1" else "naive"
    print(f"  {kind}: alias level {total:.1f} dBc in all, largest component {largest:.1f} dBc, "
          f"peak {20 * np.log10(np.abs(x).max()):.4f} dBFS")
    if limited == "1":
        check(total < -120, "band-limited square: alias level below -120 dBc")
        check(abs(20 * np.log10(np.abs(x).max()) + 1) < 1e-4,
              "band-limited square: the peak is the level")

sys.exit(1 if failures else 0)
