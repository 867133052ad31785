#pragma once

// Writing a wave file from the command line, for scripts and automation:
//   quelmar --export OUT.wav [--preset FILE.qlm] [--memory N] [--rate HZ] [--bits 16|24]
// No window, picture or question is shown. The stored settings are restored as a start restores
// them, together with the example presets; rate and quantisation given here count for this run
// only. With a preset file, or a memory number, memory N (default 1) is recalled; then one pass
// is prepared and written exactly as the menu command writes it after its dialog. The settings
// store is never written. Each failure prints one line on standard error, leaves no partial
// file and ends the program with a code other than 0. OUT "-" is the standard output; it, and a
// pipe or device named as OUT, is written straight through, header first. SIGINT, SIGTERM and
// SIGHUP end the writing as a cancel does, and the program with 128 plus the signal's number.

#include <QString>

struct HeadlessExportRequest {
    QString output;
    QString presetFile; // empty: none given
    QString memory;     // as typed; empty: none given
    QString rate;
    QString bits;
};

enum HeadlessExportExit {
    ExportWritten = 0,
    ExportFailed = 1,     // the preset file or the signal or the target did not allow it
    ExportBadRequest = 2, // a value given on the command line is not allowed
};

// Runs the export; a QApplication must exist. Returns the program's exit code.
int runHeadlessExport(const HeadlessExportRequest& request);

// Prepares the process for a run without a display or sound (the offscreen platform, the silent
// output device) and keeps Qt's own notes off the error output; call before the QApplication is
// created.
void prepareHeadlessEnvironment();
