// Writes the preset files that ship with the program into the folder named on the command line,
// with the program's own preset writer: make_example_presets FOLDER
#include "storage/ExamplePresets.h"
#include "storage/PresetFile.h"

#include <cstdio>
#include <filesystem>

// Writes the example presets and compatibility-test presets, in German and in English, into the
// folder given as the only argument. Each file name and bank comes from the storage library. It
// returns 2 on a wrong argument count. It stops at the first write that fails and returns 1 after
// printing that write's error, so files written before the failure stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    using quelmar::InterfaceLanguage;
    const struct {
        std::string_view name;
        quelmar::MemoryBank bank;
    } files[] = {
        {quelmar::examplePresetFileName(InterfaceLanguage::German),
         quelmar::examplePresets(InterfaceLanguage::German)},
        {quelmar::compatibilityTestFileName(InterfaceLanguage::German),
         quelmar::compatibilityTestPresets(InterfaceLanguage::German)},
        {quelmar::examplePresetFileName(InterfaceLanguage::English),
         quelmar::examplePresets(InterfaceLanguage::English)},
        {quelmar::compatibilityTestFileName(InterfaceLanguage::English),
         quelmar::compatibilityTestPresets(InterfaceLanguage::English)},
    };
    for (const auto& file : files) {
        const auto result = quelmar::writePresetFile(folder / file.name, file.bank);
        if (!result.ok()) {
            std::fprintf(stderr, "%s\n", result.error.c_str());
            return 1;
        }
    }
    return 0;
}
