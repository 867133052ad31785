#pragma once

#include "storage/InterfaceLanguage.h"
#include "storage/MemoryPreset.h"

#include <string_view>

// The preset files that ship with the program, made for it: "Beispiele.qlm", four everyday
// set-ups loaded at start-up, and "Compatibility Test.qlm", the signals of the performance test
// (memory 1 a 5 s 1 kHz mono sine, 2 a 5 s stereo wave, 3 a 5 s 1 kHz stereo sine with amplitude
// modulation, 4 a 10 s stereo tone for the timing). The build writes both with the program's own
// writer into the program folder. The English interface has its own two files, the same set-ups
// with English names ("Examples.qlm", "Performance Test.qlm"), so the memory buttons speak the
// language of the window.
namespace quelmar {

inline constexpr std::string_view kExamplePresetFileName = "Beispiele.qlm";
inline constexpr std::string_view kCompatibilityTestFileName = "Compatibility Test.qlm";

std::string_view examplePresetFileName(InterfaceLanguage language);
std::string_view compatibilityTestFileName(InterfaceLanguage language);

MemoryBank examplePresets(InterfaceLanguage language = InterfaceLanguage::German);
MemoryBank compatibilityTestPresets(InterfaceLanguage language = InterfaceLanguage::German);

} // namespace quelmar
