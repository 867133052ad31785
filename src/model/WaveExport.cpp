#include "model/WaveExport.h"

#include "storage/TextTable.h"

#include <algorithm>

namespace quelmar {

std::string exportProblemText(GeneratorModel::ExportProblem problem, const std::string& duration) {
    using Problem = GeneratorModel::ExportProblem;
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::InvalidDuration:
        return fillPlaceholders(programText(ResId::ExportInvalidDuration), duration);
    case Problem::InvalidFrequencyLeft:
    case Problem::InvalidFrequencyRight:
        return fillPlaceholders(programText(ResId::ExportInvalidFrequency),
                                programText(problem == Problem::InvalidFrequencyLeft
                                                ? ResId::ExportLeftChannel
                                                : ResId::ExportRightChannel));
    }
    return {};
}

WaveWriteResult writeWaveFile(GeneratorModel& model, const std::filesystem::path& target,
                              const WaveCancelFlag* cancel) {
    model.recalculateFrequencies(Channel::Left);
    model.recalculateFrequencies(Channel::Right);
    const int channels = model.isStereo() ? 2 : 1;
    const GeneratorValues& values = model.generator().values();
    const WaveFormat format{channels, static_cast<std::uint32_t>(values.fs),
                            values.BytesPerFrame / channels * 8};
    const auto frames = static_cast<std::uint64_t>(std::max<std::int64_t>(values.TotalSamples, 0));
    std::string problem = exportProblemText(model.exportProblem(), model.wide().duration);
    if (problem.empty())
        problem = WaveLayoutProblem(format, frames);
    if (!problem.empty())
        return {WaveWriteResult::Status::Refused, problem};
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    SignalGenerator& generator = model.generator();
    const auto source = [&generator, bytesPerFrame](std::uint64_t, std::span<std::uint8_t> out) {
        generator.renderExportFrames(out.data(),
                                     static_cast<std::int64_t>(out.size() / bytesPerFrame));
    };
    return WriteWaveFile(target, format, frames, source, {}, cancel);
}

} // namespace quelmar
