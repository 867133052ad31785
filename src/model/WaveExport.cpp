#include "model/WaveExport.h"

#include "model/WaveFunctions.h"
#include "storage/TextTable.h"
#include "synthesis/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quelmar {

namespace {

std::string hertz(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g Hz", value);
    return text;
}

// The cue points of one channel's sweep: its start (a region over the pass), its end, and each
// decade a logarithmic sweep passes, at the frame whose frequency reaches it.
void addSweepCues(const GeneratorModel& model, Channel ch, std::uint64_t frames,
                  std::vector<WaveCue>& cues) {
    const ChannelValues& values = model.channel(ch);
    const WaveFunctionRow* row = waveFunctionRow(values.waveForm);
    if (values.constant || !row || row->fields != WaveFields::Frequency || frames < 2)
        return;
    const std::string side = ch == Channel::Left ? "L" : "R";
    const double fs = model.generator().values().fs;
    const ChannelState& state = model.generator().channel(ch);
    const double f1 = state.StartNorm * fs;
    const double f2 = state.EndNorm * fs;
    if (!(f1 > 0.0 && f2 > 0.0))
        return;
    cues.push_back({0, frames, side + " sweep " + hertz(f1) + " to " + hertz(f2)});
    cues.push_back({frames - 1, 0, side + " sweep end " + hertz(f2)});
    if (!values.logarithmic || f1 == f2)
        return;
    const double last = double(frames - 1);
    const double span = std::log(f2 / f1);
    for (int exponent = -1; exponent <= 6; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        if (decade <= std::min(f1, f2) || decade >= std::max(f1, f2))
            continue;
        const double frame = std::round(last * std::log(decade / f1) / span);
        cues.push_back({std::uint64_t(frame), 0, side + " " + hertz(decade)});
    }
}

std::string dateText(const std::tm& when, const char* format) {
    char text[32];
    std::strftime(text, sizeof text, format, &when);
    return text;
}

} // namespace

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

WaveFormat exportFormat(const GeneratorModel& model) {
    const int channels = model.isStereo() ? 2 : 1;
    const GeneratorValues& values = model.generator().values();
    return {channels, static_cast<std::uint32_t>(values.fs), values.BytesPerFrame / channels * 8,
            values.FloatSamples};
}

WaveMetadata exportMetadata(const GeneratorModel& model, const WaveFormat& format,
                            std::uint64_t frames, const WaveExportOptions& options) {
    const std::time_t now = options.time != 0 ? options.time : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string software = std::string("Quelmar ") + QUELMAR_VERSION;

    WaveMetadata metadata;
    metadata.name = options.title;
    metadata.software = software;
    metadata.created = dateText(local, "%Y-%m-%d");
    for (const Param& param : allParams())
        metadata.comment += parameterName(param) + "=" + model.valueText(param) + "\n";
    metadata.description = options.title;
    metadata.originator = "Quelmar";
    metadata.originationDate = metadata.created;
    metadata.originationTime = dateText(local, "%H:%M:%S");
    metadata.codingHistory =
        "A=" + std::string(format.floatSamples ? "PCM_FLOAT" : "PCM") +
        ",F=" + std::to_string(format.sampleRate) + ",W=" + std::to_string(format.bitsPerSample) +
        ",M=" + (format.channels == 2 ? "stereo" : "mono") + ",T=" + software + "\r\n";
    addSweepCues(model, Channel::Left, frames, metadata.cues);
    if (model.rightChannelIndependent())
        addSweepCues(model, Channel::Right, frames, metadata.cues);
    std::stable_sort(metadata.cues.begin(), metadata.cues.end(),
                     [](const WaveCue& a, const WaveCue& b) { return a.frame < b.frame; });
    return metadata;
}

WaveWriteResult writeWaveFile(GeneratorModel& model, const std::filesystem::path& target,
                              const WaveCancelFlag* cancel, const WaveExportOptions& options) {
    model.recalculateFrequencies(Channel::Left);
    model.recalculateFrequencies(Channel::Right);
    const WaveFormat format = exportFormat(model);
    const GeneratorValues& values = model.generator().values();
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
    const WaveMetadata metadata =
        options.metadata ? exportMetadata(model, format, frames, options) : WaveMetadata{};
    return WriteWaveFile(target, format, frames, source, {}, cancel,
                         options.metadata ? &metadata : nullptr);
}

} // namespace quelmar
