// What the metadata of an exported wave file costs: it is built once per export, in front of the
// samples (the values of the parameter table, the cue points of the sweeps, the header's chunks),
// and costs nothing per sample. Compared with the plain 44-byte header.
#include "model/WaveExport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quelmar;

// Two logarithmic sweeps over three decades, 35 minutes at 384 kHz, 24 bits (an RF64 file).
GeneratorModel& sweepModel() {
    static GeneratorModel model = [] {
        GeneratorModel m('.');
        m.setOutputValues(384000, 1.0);
        m.setBits(24);
        for (const auto& [name, value] : {std::pair{"Duration", "2100"},
                                          {"Mono", "1"},
                                          {"chkConstantLeft", "0"},
                                          {"fInitLeft", "20"},
                                          {"fFinalLeft", "20000"},
                                          {"chkConstantRight", "0"},
                                          {"fInitRight", "20000"},
                                          {"fFinalRight", "20"}})
            m.setByName(name, value);
        m.prepareSignal();
        return m;
    }();
    return model;
}

void BM_MetadataAndHeader(benchmark::State& state) {
    GeneratorModel& model = sweepModel();
    const WaveFormat format = exportFormat(model);
    const auto frames = std::uint64_t(model.generator().values().TotalSamples);
    WaveExportOptions options;
    options.title = "2100s L=Sinussweep 20Hz to 20000Hz 0dBFS";
    for (auto _ : state) {
        const WaveMetadata metadata = exportMetadata(model, format, frames, options);
        const WaveHeader header = MakeWaveHeader(format, frames, &metadata);
        benchmark::DoNotOptimize(header.data());
        state.counters["header bytes"] = double(header.size());
    }
}
BENCHMARK(BM_MetadataAndHeader);

void BM_PlainHeader(benchmark::State& state) {
    GeneratorModel& model = sweepModel();
    const WaveFormat format = exportFormat(model);
    const auto frames = std::uint64_t(model.generator().values().TotalSamples);
    for (auto _ : state) {
        const WaveHeader header = MakeWaveHeader(format, frames);
        benchmark::DoNotOptimize(header.data());
        state.counters["header bytes"] = double(header.size());
    }
}
BENCHMARK(BM_PlainHeader);

} // namespace
