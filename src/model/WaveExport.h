#pragma once
// One pass of the model's signal written into a wave file, as the window's "save wave file"
// writes it once its dialog is answered: the frequencies worked out anew, the signal refused
// when a heard channel's frequency or the duration gives none, then exactly TotalSamples frames,
// and in front of them, unless asked not to, what the file holds: every value of the generator,
// the program, the date, and cue points where the sweeps start, end and pass a decade.

#include "model/GeneratorModel.h"
#include "synthesis/WaveFileWriter.h"

#include <ctime>
#include <filesystem>

namespace quelmar {

// The message of a refused export, in the words the window shows (the string table's).
std::string exportProblemText(GeneratorModel::ExportProblem problem, const std::string& duration);

struct WaveExportOptions {
    bool metadata = true; // false: the plain 44-byte header, nothing but the samples
    std::string title;    // the file's name inside it: the preset's name or the proposed name
    std::time_t time = 0; // when the file is made; 0: now
};

// The format the prepared signal is written in.
WaveFormat exportFormat(const GeneratorModel& model);

// What a file of the prepared signal says about itself (the frequencies worked out already).
WaveMetadata exportMetadata(const GeneratorModel& model, const WaveFormat& format,
                            std::uint64_t frames, const WaveExportOptions& options);

// Writes the prepared signal (prepareSignal() first) to `target` ("-" the standard output);
// Refused carries the message above or the wave layout's. A `cancel` flag that is set ends
// the writing at the next block, leaving no file.
WaveWriteResult writeWaveFile(GeneratorModel& model, const std::filesystem::path& target,
                              const WaveCancelFlag* cancel = nullptr,
                              const WaveExportOptions& options = {});

// A shaped sweep's pass (synchronised, faded, with silences or a marker) is described beside
// the wave file in a JSON file of the same name: the sweeps' f1, f2, T, L, first frame and
// frames, the fades, silences and the marker's place. `waveName` is the wave file's name.
std::string sweepSidecarJson(const GeneratorModel& model, std::uint64_t frames,
                             const std::string& waveName);
// Writes it beside `wave` when the pass is shaped and `wave` is a regular file; nothing else.
WaveWriteResult writeSweepSidecar(const GeneratorModel& model, const std::filesystem::path& wave,
                                  std::uint64_t frames);

// The inverse filter of the prepared signal's synchronised sweep (GeneratorModel::
// synchronisedSweepChannel; SweepShape.h's InverseSweepFilter) as a mono 32-bit float wave file
// at the signal's rate: the sweep as exported convolved with it is 1 at the sweep's duration T.
// Refused, with the words below, when no channel plays a synchronised sweep.
std::string inverseFilterProblem(const GeneratorModel& model);
WaveWriteResult writeInverseFilter(const GeneratorModel& model, const std::filesystem::path& target,
                                   const WaveExportOptions& options = {});

} // namespace quelmar
