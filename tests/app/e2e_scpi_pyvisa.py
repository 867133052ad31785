#!/usr/bin/python3
"""The network remote control driven by a real bench client: PyVISA with its pure-Python backend,
against two generators of the built program playing into the private PulseAudio sink.

    e2e_scpi_pyvisa.py QUELMAR_PROGRAM SUPPORT_DIR

Runs inside tests/support/with-pulseaudio (QUELMAR_SINK names the null sink). Exits 0 when every
check holds, 1 with the failed checks otherwise.
"""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time

import pyvisa

program, support = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def free_port():
    # Two free ports in a row: the second generator takes the one after the first's.
    for _ in range(50):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        if port < 65000:
            with socket.socket() as second:
                try:
                    second.bind(("127.0.0.1", port + 1))
                    return port
                except OSError:
                    continue
    raise SystemExit("no two free ports in a row")


def start_generator(port):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([program, "--scpi", str(port), "--hidden", "/nosplash"], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return process


def wait_for_port(port, process):
    for _ in range(200):
        if process.poll() is not None:
            raise SystemExit("the generator ended: " + process.stderr.read())
        with socket.socket() as probe:
            # The port lies in the range the system hands out for outgoing connections: while
            # nothing listens, a connection to it can be given that very port and meet itself,
            # which is no generator.
            if probe.connect_ex(("127.0.0.1", port)) == 0 and probe.getsockname()[1] != port:
                return
        time.sleep(0.05)
    raise SystemExit(f"nothing listens on port {port}")


def record(seconds, path):
    sink = os.environ["QUELMAR_SINK"]
    parec = subprocess.Popen(["parec", "--latency-msec=50", "-d", sink + ".monitor",
                              "--file-format=wav", path])
    time.sleep(seconds)
    parec.terminate()  # parec completes the WAV header on SIGTERM
    parec.wait(timeout=5)


port = free_port()
first = start_generator(port)
second = None
try:
    wait_for_port(port, first)
    # The next generator finds the port taken and takes the following one.
    second = start_generator(port)
    wait_for_port(port + 1, second)

    rm = pyvisa.ResourceManager("@py")
    instrument = rm.open_resource(f"TCPIP0::127.0.0.1::{port}::SOCKET",
                                  read_termination="\n", write_termination="\n", timeout=5000)
    other = rm.open_resource(f"TCPIP0::127.0.0.1::{port + 1}::SOCKET",
                             read_termination="\n", write_termination="\n", timeout=5000)

    identity = instrument.query("*IDN?").split(",")
    check(len(identity) == 4, f"*IDN? has four fields: {identity}")
    check(identity[:2] == ["Harwick", "Quelmar"], f"*IDN? maker and model: {identity}")
    check(identity[2] == f"1-{port}", f"*IDN? serial of the first generator: {identity}")
    other_identity = other.query("*IDN?").split(",")
    check(other_identity[2] == f"2-{port + 1}", f"*IDN? serial of the second: {other_identity}")
    other.close()

    # A 997 Hz sine at 0.5 V rms on channel 1, with a full scale of 2 V rms: -12.04 dBFS peak,
    # so the recording's rms is -15.05 dBFS.
    instrument.write("*RST;*CLS")
    instrument.write("CAL1:VFS 2")
    instrument.write(":SOUR1:FUNC SIN;FREQ 997Hz;:SOUR1:VOLT:UNIT VRMS;:SOUR1:VOLT 0.5")
    instrument.write(":SWE:TIME 30")
    check(instrument.query("SYST:ERR?") == '0,"No error"', "the set-up is taken without errors")
    check(abs(float(instrument.query(":SOUR1:VOLT?")) - 0.5) < 0.001, "VOLT? reads 0.5 V rms")
    instrument.write(":SOUR1:VOLT:UNIT DBFS")
    check(instrument.query(":SOUR1:VOLT?") == "-12.04", "the peak level is -12.04 dBFS")
    check(instrument.query("*OPC?") == "1", "*OPC? answers 1")
    instrument.write("OUTP ON")
    check(instrument.query("OUTP?") == "1", "OUTP? is 1 after OUTP ON")

    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "tone.wav")
        time.sleep(0.3)
        record(3.0, wav)
        analysis = subprocess.run([sys.executable, os.path.join(support, "analyse_tone.py"), wav],
                                  capture_output=True, text=True)
        check(analysis.returncode == 0, "the recording carries a tone: " + analysis.stderr)
        if analysis.returncode == 0:
            left = json.loads(analysis.stdout)["channels"][0]
            check(abs(left["frequency"] - 997) < 1, f"the tone is 997 Hz: {left}")
            check(abs(left["rms_dbfs"] - -15.05) < 0.2, f"the tone is at -15.05 dBFS rms: {left}")

    # A bad header and an out-of-range value, in the order they happened.
    instrument.write("SOUR1:FRQ 1000")
    instrument.write("SOUR1:FREQ 1MHz")
    first_error = instrument.query("SYST:ERR?")
    second_error = instrument.query("SYST:ERR?")
    check(first_error.startswith('-113,"Undefined header'), f"bad header: {first_error}")
    check(second_error.startswith('-222,"Data out of range'), f"out of range: {second_error}")
    check(instrument.query("SYST:ERR?") == '0,"No error"', "the queue is empty again")
    check(float(instrument.query("SOUR1:FREQ?")) == 997, "the refused value changed nothing")

    instrument.write("*RST")
    check(instrument.query("OUTP?") == "0", "*RST switches the output off")
    instrument.close()
    rm.close()
finally:
    for process in (first, second):
        if process is not None and process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()

if failures:
    print(f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(1)
print("all checks held")
