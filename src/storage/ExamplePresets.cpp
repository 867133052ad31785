#include "storage/ExamplePresets.h"

#include <array>
#include <string>

namespace quelmar {

namespace {

enum Wave : int { Sine = 0, PinkNoise = 5 };
// The crest-factor item "4:1", a level most noise measurements use.
constexpr int kCrest4To1 = 3;

// One channel of a set-up, as its controls show it.
struct ChannelSetup {
    int wave = Sine;
    const char* fInit = "1000";
    // The end frequency is checked also for a constant tone: kept low, so the constant set-ups
    // play and export at every sampling rate from 8 kHz on.
    const char* fFinal = "1000";
    const char* amplitude = "-20";
    bool constant = true;
    bool logarithmic = true;
    bool on = true;
    bool modulationOn = false;
    const char* modPeriod = "1";
    const char* modDepth = "100";
};

struct Setup {
    const char* name;
    const char* duration;
    bool mono;
    bool loop;
    const char* phase;
    ChannelSetup left;
    ChannelSetup right;
};

MemoryPreset presetOf(const Setup& setup) {
    MemoryPreset preset;
    preset.setText(PresetText::Name, setup.name);
    preset.setText(PresetText::Duration, setup.duration);
    preset.setFlag(PresetFlag::Mono, setup.mono);
    preset.setFlag(PresetFlag::Loop, setup.loop);
    preset.setText(PresetText::PhaseEdit, setup.phase);
    preset.setFlag(PresetFlag::AsLeft, false);
    const std::array<const ChannelSetup*, 2> channels{&setup.left, &setup.right};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const ChannelSetup& channel = *channels[i];
        const PresetChannelFields& field = kPresetChannelFields[i];
        preset.setItem(field.waveForm, channel.wave);
        preset.setText(field.fInit, channel.fInit);
        preset.setText(field.fFinal, channel.fFinal);
        preset.setText(field.amplitude, channel.amplitude);
        preset.setFlag(field.constant, channel.constant);
        preset.setFlag(field.logarithmic, channel.logarithmic);
        preset.setFlag(field.bidirectional, false);
        preset.setFlag(field.tick, channel.on);
        preset.setFlag(field.modulationOn, channel.modulationOn);
        preset.setText(field.modPeriod, channel.modPeriod);
        preset.setText(field.modDepth, channel.modDepth);
        preset.setItem(field.modFunction, 0);
        preset.setText(field.modPhase, "0");
        preset.setItem(field.peakRms, kCrest4To1);
    }
    return preset;
}

MemoryBank bankOf(const std::array<Setup, MemoryBank::kMemoryCount>& setups) {
    MemoryBank bank;
    for (std::size_t i = 0; i < setups.size(); ++i)
        bank.memories()[i] = presetOf(setups[i]);
    return bank;
}

} // namespace

std::string_view examplePresetFileName(InterfaceLanguage language) {
    return language == InterfaceLanguage::German ? kExamplePresetFileName : "Examples.qlm";
}

std::string_view compatibilityTestFileName(InterfaceLanguage language) {
    return language == InterfaceLanguage::German ? kCompatibilityTestFileName
                                                 : "Performance Test.qlm";
}

MemoryBank examplePresets(InterfaceLanguage language) {
    const bool german = language == InterfaceLanguage::German;
    const ChannelSetup sweep{
        .fInit = "20", .fFinal = "20000", .amplitude = "-6", .constant = false};
    const ChannelSetup pink{.wave = PinkNoise, .amplitude = "-20"};
    const ChannelSetup tone{.amplitude = "-6"};
    return bankOf({{
        {german ? "Bezugston 1 kHz" : "Reference tone 1 kHz",
         "10",
         true,
         true,
         "0",
         {.amplitude = "-20"},
         {.amplitude = "-20"}},
        {german ? "Gleitsinus 20 Hz – 20 kHz log." : "Sine sweep 20 Hz – 20 kHz log.", "10", true,
         false, "0", sweep, sweep},
        {german ? "Rosa Rauschen -20 dBFS" : "Pink noise -20 dBFS", "10", true, true, "0", pink,
         pink},
        {german ? "Stereo 1 kHz, 90° versetzt" : "Stereo 1 kHz, 90° apart", "10", false, true, "90",
         tone, tone},
    }});
}

MemoryBank compatibilityTestPresets(InterfaceLanguage language) {
    const bool german = language == InterfaceLanguage::German;
    const ChannelSetup tone{};
    const ChannelSetup modulated{.modulationOn = true, .modPeriod = "0.5", .modDepth = "80"};
    return bankOf({{
        {"Mono 1 kHz", "5", true, false, "0", tone, tone},
        {german ? "Stereo 1 kHz / 1,5 kHz" : "Stereo 1 kHz / 1.5 kHz",
         "5",
         false,
         false,
         "0",
         tone,
         {.fInit = "1500"}},
        {german ? "Stereo 1 kHz moduliert" : "Stereo 1 kHz modulated", "5", false, false, "0",
         modulated, modulated},
        {german ? "Stereo 10 s Zeitmessung" : "Stereo 10 s timing",
         "10",
         false,
         false,
         "0",
         tone,
         {.wave = PinkNoise}},
    }});
}

} // namespace quelmar
