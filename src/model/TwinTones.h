#pragma once
// The twin tones for intermodulation measurements, one row per standard, in the order of the
// channel's standard list; the last row is the user's own pair.

#include <array>
#include <string_view>

namespace quelmar {

struct TwinToneStandard {
    std::string_view name; // English caption, for the read-back and --list-parameters
    double f1;             // the first (lower) tone, Hz
    double f2;             // the second tone, Hz
    double ratio;          // the first tone's amplitude to the second's, r:1
};

inline constexpr int kTwinToneStandardCount = 7;
inline constexpr int kTwinToneOwn = kTwinToneStandardCount - 1;

inline constexpr std::array<TwinToneStandard, kTwinToneStandardCount> kTwinToneTable = {{
    {"SMPTE RP120 (60 Hz + 7 kHz, 4:1)", 60, 7000, 4},
    {"DIN (250 Hz + 8 kHz, 4:1)", 250, 8000, 4},
    {"CCIF/ITU-R (19 kHz + 20 kHz, 1:1)", 19000, 20000, 1},
    {"AES17 difference frequency (18 kHz + 20 kHz, 1:1)", 18000, 20000, 1},
    {"AES17 modulation (41 Hz + 7993 Hz, 4:1)", 41, 7993, 4},
    // Two tones 80 Hz apart at the top of the audio band, as the other difference-frequency
    // pairs.
    {"IEC difference frequency (19.92 kHz + 20 kHz, 1:1)", 19920, 20000, 1},
    {"Own", 0, 0, 0},
}};

} // namespace quelmar
