#pragma once

#include "storage/MemoryPreset.h"

#include <string_view>

// The preset files that ship with the program, made for it: "Beispiele.qlm", four everyday
// set-ups loaded at start-up, and "Compatibility Test.qlm", the signals of the performance test
// (memory 1 a 5 s 1 kHz mono sine, 2 a 5 s stereo wave, 3 a 5 s 1 kHz stereo sine with amplitude
// modulation, 4 a 10 s stereo tone for the timing). The build writes both with the program's own
// writer into the program folder.
namespace quelmar {

inline constexpr std::string_view kExamplePresetFileName = "Beispiele.qlm";
inline constexpr std::string_view kCompatibilityTestFileName = "Compatibility Test.qlm";

MemoryBank examplePresets();
MemoryBank compatibilityTestPresets();

} // namespace quelmar
