#pragma once
// One pass of the model's signal written into a PCM wave file, as the window's "save wave file"
// writes it once its dialog is answered: the frequencies worked out anew, the signal refused
// when a heard channel's frequency or the duration gives none, then exactly TotalSamples frames.

#include "model/GeneratorModel.h"
#include "synthesis/WaveFileWriter.h"

#include <filesystem>

namespace quelmar {

// The message of a refused export, in the words the window shows (the string table's).
std::string exportProblemText(GeneratorModel::ExportProblem problem, const std::string& duration);

// Writes the prepared signal (prepareSignal() first) to `target` ("-" the standard output);
// Refused carries the message above or the wave layout's. A `cancel` flag that is set ends
// the writing at the next block, leaving no file.
WaveWriteResult writeWaveFile(GeneratorModel& model, const std::filesystem::path& target,
                              const WaveCancelFlag* cancel = nullptr);

} // namespace quelmar
