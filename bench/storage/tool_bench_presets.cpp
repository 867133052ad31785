// Writes one preset file per benchmark signal, so bench scripts can time the program's own
// export of each (quelmar --export OUT --preset FILE --memory 1). A measuring tool, not a user
// feature.
//
//   storage_bench_presets FOLDER SECONDS
//
// Every file holds the signal (BenchPresets.h) in all four memories, lasting SECONDS, and is
// named after its signal.

#include "BenchPresets.h"
#include "storage/PresetFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace quelmar;
using namespace quelmar::bench;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER SECONDS\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (const BenchSignal& signal : kBenchSignals) {
        MemoryBank bank;
        for (MemoryPreset& memory : bank.memories())
            memory = benchPreset(signal, argv[2]);
        const auto file = folder / (std::string(signal.name) + ".qlm");
        const auto result = writePresetFile(file, bank);
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            return 1;
        }
    }
    return 0;
}
