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
  Multitone: 31 tones, 3 per octave from 20 Hz to 20 kHz, N = 16384 at 48 kHz, 24 bits, -1 dBFS:
      the file repeats every N samples; an FFT of N samples (rectangular window) finds exactly
      the 31 tones, each on its bin and all of one amplitude, nothing else above -120 dB; the
      peak is the level and the crest factor (peak to rms of a period) is below 10.5 dB.
  Periodic noise, white and pink, 20 Hz to 20 kHz, N = 16384 at 48 kHz, 24 bits: an FFT of N
      samples, per third-octave band (base ten, 25 Hz to 16 kHz): the band's power against that
      of a flat or exactly -3 dB per octave spectrum on the same bins, within 0.1 dB. Printed beside
      it for the pink noise: the mean level of a band's bins against the -3 dB per octave line at
      the band's centre, and the bands' powers against the line of equal power per band (both
      move with the whole number of bins in a band, most in the lowest bands).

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


N = 16384
print(f"Multitone, 3 per octave, 20 Hz to 20 kHz, N = {N}, -1 dBFS, 48 kHz, 24 bits:")
x = export({"WaveFormLeft": "11", "fInitLeft": "20", "fFinalLeft": "20000",
            "TonesPerOctaveLeft": "3", "PeriodLengthLeft": str(N), "AmplitudeLeft": "-1"})
check(np.array_equal(x[N:2 * N], x[:N]) and np.array_equal(x[2 * N:], x[:len(x) - 2 * N]),
      "multitone: the file repeats every N samples")
period = x[:N]
spectrum = np.abs(np.fft.rfft(period)) * 2 / N
tones = np.flatnonzero(spectrum > 10 ** (-100 / 20))
expected = [int(round(20 * 10 ** (i / 10) * N / RATE)) for i in range(31)]
crest = 20 * np.log10(np.abs(period).max() / np.sqrt(np.mean(period ** 2)))
levels = 20 * np.log10(spectrum[tones])
rest = spectrum.copy()
rest[tones] = 0
print(f"  {len(tones)} tones, levels {levels.min():.4f} to {levels.max():.4f} dBFS, largest other "
      f"bin {20 * np.log10(rest.max() + 1e-300):.1f} dBFS, peak "
      f"{20 * np.log10(np.abs(period).max()):.4f} dBFS, crest factor {crest:.2f} dB")
check(list(tones) == expected, "multitone: the 31 tones on their bins and nothing else")
check(levels.max() - levels.min() < 1e-3, "multitone: the tones have one level")
check(20 * np.log10(rest.max() + 1e-300) < -120, "multitone: nothing else above -120 dB")
check(abs(20 * np.log10(np.abs(period).max()) + 1) < 1e-4, "multitone: the peak is the level")
check(crest < 10.5, "multitone: crest factor below 10.5 dB")

centres = [10 ** (i / 10) for i in range(14, 43)]  # 25 Hz to 16 kHz
for wave, name in (("12", "white"), ("13", "pink")):
    print(f"Periodic {name} noise, 20 Hz to 20 kHz, N = {N}, 48 kHz, 24 bits, third-octave bands:")
    x = export({"WaveFormLeft": wave, "fInitLeft": "20", "fFinalLeft": "20000",
                "PeriodLengthLeft": str(N), "AmplitudeLeft": "-1"})
    check(np.array_equal(x[N:2 * N], x[:N]), f"periodic {name} noise: repeats every N samples")
    power = np.abs(np.fft.rfft(x[:N])) ** 2
    k = np.arange(len(power))
    law = np.ones(len(power)) if name == "white" else 1.0 / np.maximum(k, 1)
    first = int(np.ceil(20 * N / RATE))
    reference = power[first] / law[first]
    worst = 0.0
    line = []
    centred = []
    for fc in centres:
        band = (k >= fc * 10 ** -0.05 * N / RATE) & (k < fc * 10 ** 0.05 * N / RATE)
        deviation = 10 * np.log10(power[band].sum() / (reference * law[band].sum()))
        worst = max(worst, abs(deviation))
        if name == "pink":
            line.append((fc, 10 * np.log10(power[band].sum())))
            centred.append((fc, 10 * np.log10(power[band].mean() * fc)))
    print(f"  largest deviation of a band from the {'flat' if name == 'white' else '-3 dB/oct'} "
          f"spectrum: {worst:.5f} dB")
    check(worst < 0.1, f"periodic {name} noise: every third-octave band within 0.1 dB")
    if line:
        middle = centred[len(centred) // 2][1]
        print("  mean level of the bins of each band against the -3 dB/oct line at its centre, "
              "largest deviation: " +
              ", ".join(f"from {start} Hz {max(abs(level - middle) for fc, level in centred if fc > start * 0.99):.3f} dB"
                        for start in (25, 50, 125, 1000)))
        middle = line[len(line) // 2][1]
        print("  band levels against the -3 dB/oct line (the same power in every band), dB: " +
              ", ".join(f"{fc:.0f} Hz {level - middle:+.2f}" for fc, level in line))

sys.exit(1 if failures else 0)
