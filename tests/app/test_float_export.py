#!/usr/bin/python3
"""Float wave files (--bits 32f), opened by the programs that will read them.

Run as: test_float_export.py QUELMAR_PROGRAM

A stereo signal (a logarithmic sweep on the left, a steady 997 Hz sine at -6 dB on the right) is
exported as 32-bit float with metadata and without, and at 24 bits. The float files carry format
tag 3 and a fact chunk with the frame count, keep the metadata chunks, and hold the same samples
with and without them. SoX, libsndfile (python3-soundfile and sndfile-info) and FFmpeg read them
as float and read the same values. Every float sample is the 24-bit file's sample before its
rounding (within half a step, plus the float's own last place) and off the 24-bit grid, the
sine's values are the formula's, and dither asked for changes no byte.
"""
import os
import struct
import sys
import tempfile

import numpy as np
import soundfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import checklist  # noqa: E402
from checklist import check, outcome, run  # noqa: E402

PROGRAM = sys.argv[1]


def export(path, *arguments):
    checklist.export(PROGRAM, path, *arguments)


def chunks(data):
    """{id (LIST with its type): (body offset, size)} and the ids in order."""
    found, order, at = {}, [], 12
    while at + 8 <= len(data):
        cid = data[at:at + 4].decode("latin-1")
        size = struct.unpack_from("<I", data, at + 4)[0]
        if cid == "LIST":
            cid += data[at + 8:at + 12].decode("latin-1")
        found[cid] = (at + 8, size)
        order.append(cid)
        if cid == "data":
            break
        at += 8 + size + size % 2
    return found, order


def main():
    folder = tempfile.mkdtemp()
    rate, seconds = 48000, 1
    frames = rate * seconds
    signal = ["--rate", str(rate), "--set", "Duration=%d" % seconds, "--set", "Mono=1",
              "--set", "chkConstantLeft=0", "--set", "LogarithmicLeft=1",
              "--set", "fInitLeft=20", "--set", "fFinalLeft=20000",
              "--set", "fInitRight=997", "--set", "AmplitudeRight=-6"]
    paths = {name: os.path.join(folder, name + ".wav")
             for name in ("float", "plain", "dithered", "int24")}
    export(paths["float"], *signal, "--bits", "32f")
    export(paths["plain"], *signal, "--bits", "32f", "--no-metadata")
    export(paths["dithered"], *signal, "--bits", "32f", "--no-metadata", "--set", "Dither=1")
    export(paths["int24"], *signal, "--bits", "24", "--no-metadata")

    data = {name: open(path, "rb").read() for name, path in paths.items()}
    meta, meta_order = chunks(data["float"])
    plain, plain_order = chunks(data["plain"])
    check(meta_order == ["JUNK", "fmt ", "fact", "bext", "LISTINFO", "cue ", "LISTadtl", "data"],
          "chunks with metadata: %s" % meta_order)
    check(plain_order == ["fmt ", "fact", "data"] and plain["data"][0] == 58,
          "plain float layout: %s" % plain_order)
    for name, (found, raw) in {"float": (meta, data["float"]),
                               "plain": (plain, data["plain"])}.items():
        fmt_at, fmt_size = found["fmt "]
        tag, channels, file_rate, byte_rate, align, bits, extension = struct.unpack_from(
            "<HHIIHHH", raw, fmt_at)
        check((fmt_size, tag, channels, file_rate, byte_rate, align, bits, extension)
              == (18, 3, 2, rate, rate * 8, 8, 32, 0), "%s fmt chunk" % name)
        check(struct.unpack_from("<I", raw, found["fact"][0])[0] == frames,
              "%s fact chunk counts the frames" % name)
        check(found["data"][1] == frames * 8, "%s data size" % name)
        check(struct.unpack_from("<I", raw, 4)[0] == len(raw) - 8, "%s RIFF size" % name)
    bext_at, bext_size = meta["bext"]
    history = data["float"][bext_at + 602:bext_at + bext_size].decode()
    check(history.startswith("A=PCM_FLOAT,F=48000,W=32,M=stereo,"), "coding history %r" % history)

    samples = {name: data[name][found["data"][0]:found["data"][0] + frames * 8]
               for name, found in (("float", meta), ("plain", plain),
                                   ("dithered", chunks(data["dithered"])[0]))}
    check(samples["float"] == samples["plain"], "the samples are the plain file's")
    check(samples["dithered"] == samples["plain"], "dither changes no float sample")
    values = np.frombuffer(samples["plain"], "<f4").reshape(-1, 2)

    # The readers: SoX, libsndfile and FFmpeg see float and read the same values.
    for path in (paths["float"], paths["plain"]):
        name = os.path.basename(path)
        check(run("soxi", "-e", path).decode().strip() == "Floating Point PCM",
              "soxi: float encoding (%s)" % name)
        check(run("soxi", "-s", path).decode().strip() == str(frames), "soxi frames (%s)" % name)
        info = soundfile.info(path)
        check(info.subtype == "FLOAT" and info.frames == frames and info.samplerate == rate,
              "libsndfile: %s %d frames (%s)" % (info.subtype, info.frames, name))
        sf_values, _ = soundfile.read(path, dtype="float32", always_2d=True)
        check(np.array_equal(sf_values, values), "libsndfile reads the values (%s)" % name)
        sndfile_info = run("sndfile-info", path).decode(errors="replace")
        check("IEEE_FLOAT" in sndfile_info and "fact" in sndfile_info,
              "sndfile-info sees IEEE float and fact (%s)" % name)
        check("Error" not in sndfile_info and "error" not in sndfile_info,
              "sndfile-info error (%s)" % name)
        codec = run("ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                    "stream=codec_name", "-of", "default=noprint_wrappers=1:nokey=1",
                    path).decode().strip()
        check(codec == "pcm_f32le", "FFmpeg codec %r (%s)" % (codec, name))
        ff_values = np.frombuffer(run("ffmpeg", "-v", "error", "-i", path, "-f", "f32le",
                                      "-c:a", "pcm_f32le", "-"), "<f4").reshape(-1, 2)
        check(np.array_equal(ff_values, values), "FFmpeg reads the values (%s)" % name)
        sox_values = np.frombuffer(run("sox", path, "-t", "raw", "-e", "floating-point", "-b",
                                       "32", "-"), "<f4").reshape(-1, 2)
        # SoX carries samples as 32-bit integers inside and converts back with its own
        # rounding: equal within a float's last places.
        check(sox_values.shape == values.shape
              and np.max(np.abs(sox_values - values)) <= 2.0 ** -24,
              "SoX reads the values (%s)" % name)

    # The 24-bit file rounds what the float file holds: each 24-bit sample is the float value
    # times full scale, rounded, give or take the float's own last place (half a step at most).
    raw24 = np.frombuffer(data["int24"][44:44 + frames * 6], np.uint8).reshape(-1, 3)
    int24 = ((raw24[:, 0].astype(np.int32) << 8 | raw24[:, 1].astype(np.int32) << 16
              | raw24[:, 2].astype(np.int32) << 24) >> 8).reshape(-1, 2)
    scaled = values.astype(np.float64) * 8388607.0
    check(np.max(np.abs(scaled - int24)) <= 0.5 + 2.0 ** -24 * 8388607.0,
          "float values within the 24-bit file's rounding: %g"
          % np.max(np.abs(scaled - int24)))
    check(np.mean(np.abs(scaled - np.round(scaled)) > 1e-3) > 0.9,
          "float samples are not on the 24-bit grid")
    check(np.max(np.abs(values)) <= 1.0 and np.max(np.abs(values[:, 0])) > 0.99,
          "full scale is 1.0")

    # The right channel: the gain of -6 dB times the sine of the phase that
    # steps 2 pi 997 / 48000 per frame, starting at 0.
    n = np.arange(frames)
    gain = 10.0 ** (-6 / 20)
    formula = gain * np.sin(2 * np.pi * 997.0 / rate * (n + 1))
    check(np.max(np.abs(values[:, 1] - formula)) < 1e-6,
          "the sine's values: %g" % np.max(np.abs(values[:, 1] - formula)))

    return outcome()


if __name__ == "__main__":
    sys.exit(main())
