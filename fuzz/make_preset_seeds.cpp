// Writes the first inputs of the preset-file fuzzer into the folder named on the command line:
// the example files that ship with the program, the same set-ups in the older layout, the
// obsolete text format, a cut-off file and an empty one, so every version's reader is reached
// from the first run on: make_preset_seeds FOLDER
#include "storage/ExamplePresets.h"
#include "storage/PresetFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A bank in the older layout: its header, then each record's first 3868 bytes.
Bytes olderLayout(const quelmar::MemoryBank& bank) {
    Bytes bytes{static_cast<std::uint8_t>(quelmar::kPresetHeaderOld.size())};
    bytes.insert(bytes.end(), quelmar::kPresetHeaderOld.begin(), quelmar::kPresetHeaderOld.end());
    for (const quelmar::MemoryPreset& preset : bank.memories())
        bytes.insert(bytes.end(), preset.image().begin(),
                     preset.image().begin() + quelmar::MemoryPreset::kOldRecordSize);
    return bytes;
}

Bytes textOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Bytes examples = quelmar::presetFileImage(quelmar::examplePresets());
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"examples.qlm", examples},
        {"compatibility-test.qlm", quelmar::presetFileImage(quelmar::compatibilityTestPresets())},
        {"examples-older-layout.qlm", olderLayout(quelmar::examplePresets())},
        {"obsolete.qlm", textOf(std::string(quelmar::kPresetHeaderObsolete) + "\r\nSinus\r\n")},
        {"cut-off.qlm", Bytes(examples.begin(), examples.begin() + 5000)},
        {"empty.qlm", {}},
    };
    for (const auto& seed : seeds) {
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}
