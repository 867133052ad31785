#!/usr/bin/python3
"""Exported wave files, opened by the programs that will read them.

Run as: test_wave_metadata.py QUELMAR_PROGRAM

A logarithmic sweep is exported with its metadata and without (--no-metadata): the file with
metadata carries its name, the program and version, the date and every value of the generator
in LIST/INFO, a bext chunk, and cue points with labels at the sweep's start, end and every decade
it passes; its samples are the plain file's samples, byte for byte. SoX, libsndfile (through
python3-soundfile and sndfile-info) and FFmpeg each open both files and read the same frames.
A 24-bit mono file of an odd frame count gets its pad byte.
"""
import datetime
import math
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


def chunks(data, start, end):
    """(id, body offset, size) of each chunk between start and end."""
    found = []
    at = start
    while at + 8 <= end:
        cid = data[at:at + 4].decode("latin-1")
        size = struct.unpack_from("<I", data, at + 4)[0]
        found.append((cid, at + 8, size))
        if cid == "data":
            break
        at += 8 + size + size % 2
    return found


def read_wave(path):
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", path
    return data, chunks(data, 12, len(data))


def tool_frames(path, channels):
    """The samples as SoX, libsndfile and FFmpeg decode them, as 32-bit integers."""
    sox = np.frombuffer(run("sox", path, "-t", "raw", "-e", "signed", "-b", "32", "-"), "<i4")
    sf_samples, _ = soundfile.read(path, dtype="int32", always_2d=True)
    ff = np.frombuffer(
        run("ffmpeg", "-v", "error", "-i", path, "-f", "s32le", "-c:a", "pcm_s32le", "-"), "<i4")
    return {"sox": sox.reshape(-1, channels), "libsndfile": sf_samples,
            "ffmpeg": ff.reshape(-1, channels)}


def main():
    version = run(PROGRAM, "--version").decode().split()[-1]
    names = [line.split()[0] for line in run(PROGRAM, "--list-parameters").decode().splitlines()]
    folder = tempfile.mkdtemp()
    rate, seconds, f1, f2 = 48000, 1, 20, 20000
    sweep = ["--rate", str(rate), "--bits", "24", "--set", "Duration=%d" % seconds,
             "--set", "Mono=1", "--set", "chkConstantLeft=0", "--set", "LogarithmicLeft=1",
             "--set", "fInitLeft=%d" % f1, "--set", "fFinalLeft=%d" % f2,
             "--set", "fInitRight=1000"]
    meta_path = os.path.join(folder, "sweep.wav")
    plain_path = os.path.join(folder, "plain.wav")
    export(meta_path, *sweep)
    export(plain_path, *sweep, "--no-metadata")

    plain, plain_chunks = read_wave(plain_path)
    meta, meta_chunks = read_wave(meta_path)
    check([c[0] for c in plain_chunks] == ["fmt ", "data"] and plain_chunks[-1][1] == 44,
          "--no-metadata writes the plain 44-byte header")
    ids = [c[0] for c in meta_chunks]
    check(ids == ["JUNK", "fmt ", "bext", "LIST", "cue ", "LIST", "data"], "chunks: %s" % ids)
    check(len(meta) % 2 == 0 and struct.unpack_from("<I", meta, 4)[0] == len(meta) - 8,
          "RIFF size and even length")
    frames = rate * seconds
    body = {c[0] if c[0] != "LIST" else c[0] + meta[c[1]:c[1] + 4].decode(): c
            for c in meta_chunks}
    data_at, data_size = body["data"][1], body["data"][2]
    check(data_size == frames * 6, "data size")
    check(meta[data_at:data_at + data_size] == plain[44:], "the samples are the plain file's")

    # LIST/INFO
    _, info_at, info_size = body["LISTINFO"]
    info = {cid: meta[at:at + size].rstrip(b"\0").decode("utf-8")
            for cid, at, size in chunks(meta, info_at + 4, info_at + info_size)}
    check(info.get("ISFT") == "Quelmar " + version, "ISFT %r" % info.get("ISFT"))
    check(info.get("ICRD") == datetime.date.today().isoformat(), "ICRD %r" % info.get("ICRD"))
    check("sweep 20Hz to 20000Hz" in info.get("INAM", ""), "INAM %r" % info.get("INAM"))
    comment = dict(line.split("=", 1) for line in info.get("ICMT", "").splitlines())
    check(list(comment) == names, "ICMT names every parameter in table order")
    check(comment.get("fInitLeft") == "20" and comment.get("fFinalLeft") == "20000",
          "ICMT values")

    # bext
    _, bext_at, bext_size = body["bext"]
    check(meta[bext_at + 256:bext_at + 288].rstrip(b"\0") == b"Quelmar", "bext originator")
    check(meta[bext_at + 320:bext_at + 330].decode() == datetime.date.today().isoformat(),
          "bext date")
    history = meta[bext_at + 602:bext_at + bext_size].decode()
    check(history == "A=PCM,F=48000,W=24,M=stereo,T=Quelmar %s\r\n" % version,
          "coding history %r" % history)

    # cue points and their labels: the left sweep's start (a region over the pass), end and
    # the decades 100 Hz, 1 kHz, 10 kHz at the frames whose frequency reaches them
    _, cue_at, _ = body["cue "]
    count = struct.unpack_from("<I", meta, cue_at)[0]
    positions = {}
    for i in range(count):
        cue_id, position = struct.unpack_from("<II", meta, cue_at + 4 + 24 * i)
        positions[cue_id] = position
    _, adtl_at, adtl_size = body["LISTadtl"]
    labels, regions = {}, {}
    for cid, at, size in chunks(meta, adtl_at + 4, adtl_at + adtl_size):
        cue_id = struct.unpack_from("<I", meta, at)[0]
        if cid == "labl":
            labels[meta[at + 4:at + size].rstrip(b"\0").decode()] = positions[cue_id]
        elif cid == "ltxt":
            regions[cue_id] = struct.unpack_from("<I", meta, at + 4)[0]
    expected = {"L sweep 20 Hz to 20000 Hz": 0, "L sweep end 20000 Hz": frames - 1}
    for decade in (100, 1000, 10000):
        expected["L %d Hz" % decade] = round(
            (frames - 1) * math.log(decade / f1) / math.log(f2 / f1))
    check(labels == expected, "cue labels %r" % labels)
    check(list(regions.values()) == [frames], "the sweep's region %r" % regions)

    # SoX, libsndfile and FFmpeg read the same frames from both files
    reference = np.frombuffer(plain[44:], np.uint8).reshape(-1, 3)
    reference = (reference[:, 0].astype(np.int32) << 8 | reference[:, 1].astype(np.int32) << 16
                 | reference[:, 2].astype(np.int32) << 24).reshape(-1, 2)
    for path in (meta_path, plain_path):
        for tool, samples in tool_frames(path, 2).items():
            check(samples.shape == (frames, 2) and np.array_equal(samples, reference),
                  "%s reads %s" % (tool, os.path.basename(path)))
    check(run("soxi", "-s", meta_path).decode().strip() == str(frames), "soxi frames")
    check(soundfile.info(meta_path).samplerate == rate, "libsndfile rate")
    sndfile_info = run("sndfile-info", meta_path).decode(errors="replace")
    for chunk in ("bext", "LIST", "cue ", "data"):
        check(chunk in sndfile_info, "sndfile-info sees %r" % chunk)
    check("Error" not in sndfile_info and "error" not in sndfile_info, "sndfile-info error")
    tags = run("ffprobe", "-v", "error", "-show_entries", "format_tags", "-of",
               "default=noprint_wrappers=1", meta_path).decode()
    check("TAG:encoder=Quelmar " + version in tags, "FFmpeg reads ISFT: %r" % tags)
    check("TAG:title=" + info.get("INAM", "?") in tags, "FFmpeg reads INAM")

    # 24-bit mono of an odd frame count: the data chunk is followed by its pad byte
    for extra in ([], ["--no-metadata"]):
        odd_path = os.path.join(folder, "odd.wav")
        export(odd_path, "--rate", "44100", "--bits", "24", "--set", "Duration=0.05", *extra)
        odd, odd_chunks = read_wave(odd_path)
        check(odd_chunks[-1][2] == 2205 * 3, "odd data size")
        check(len(odd) == odd_chunks[-1][1] + 2205 * 3 + 1 and odd[-1] == 0, "pad byte %r" % extra)
        check(struct.unpack_from("<I", odd, 4)[0] == len(odd) - 8, "RIFF size counts the pad")
        for tool, samples in tool_frames(odd_path, 1).items():
            check(samples.shape == (2205, 1), "%s reads the padded file %r" % (tool, extra))

    return outcome()


if __name__ == "__main__":
    sys.exit(main())
