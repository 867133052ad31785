#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quelmar {

// The fields of a memory record, by kind. Each enumerator's value is the field's byte offset in
// the record, so these three lists are the record layout itself.
enum class PresetText : std::uint16_t {
    Name = 0,
    fInitLeft = 256,
    fFinalLeft = 512,
    fInitRight = 768,
    fFinalRight = 1024,
    Duration = 1280,
    AmplitudeLeft = 1536,
    AmplitudeRight = 1792,
    PhaseEdit = 2060,
    ModPeriodLeft = 2324,
    ModPeriodRight = 2580,
    ModDepthLeft = 2836,
    ModDepthRight = 3092,
    ModPhaseLeft = 3356,
    ModPhaseRight = 3612,
};

enum class PresetFlag : std::uint16_t {
    Loop = 2056,
    Mono = 2057,
    LeftTick = 2058,
    RightTick = 2059,
    LogarithmicLeft = 2316,
    BidirectionalLeft = 2317,
    LogarithmicRight = 2318,
    BidirectionalRight = 2319,
    ConstantLeft = 2320,
    ConstantRight = 2321,
    ModulationOnLeft = 2322,
    ModulationOnRight = 2323,
    AsLeft = 3876,
};

// Selected item indexes of the generator window's lists (32-bit signed, -1 for no selection).
enum class PresetItem : std::uint16_t {
    WaveFormLeft = 2048,
    WaveFormRight = 2052,
    ModFunctionLeft = 3348,
    ModFunctionRight = 3352,
    PeakRmsL = 3868,
    PeakRmsR = 3872,
};

// Lengths of the lists these indexes select in: wave functions, modulation functions, crest
// factors ("1.42:1" ... "10:1").
inline constexpr int kWaveFunctionItems = 14;
inline constexpr int kModFunctionItems = 4;
inline constexpr int kCrestFactorItems = 7;

int listLength(PresetItem item);

// The fields of one channel, so that code written once per channel can address its twin fields
// by channel index (0 left, 1 right).
struct PresetChannelFields {
    PresetText fInit, fFinal, amplitude, modPeriod, modDepth, modPhase;
    PresetItem waveForm, modFunction, peakRms;
    PresetFlag tick, logarithmic, bidirectional, constant, modulationOn;
};

inline constexpr std::array<PresetChannelFields, 2> kPresetChannelFields = {{
    {PresetText::fInitLeft, PresetText::fFinalLeft, PresetText::AmplitudeLeft,
     PresetText::ModPeriodLeft, PresetText::ModDepthLeft, PresetText::ModPhaseLeft,
     PresetItem::WaveFormLeft, PresetItem::ModFunctionLeft, PresetItem::PeakRmsL,
     PresetFlag::LeftTick, PresetFlag::LogarithmicLeft, PresetFlag::BidirectionalLeft,
     PresetFlag::ConstantLeft, PresetFlag::ModulationOnLeft},
    {PresetText::fInitRight, PresetText::fFinalRight, PresetText::AmplitudeRight,
     PresetText::ModPeriodRight, PresetText::ModDepthRight, PresetText::ModPhaseRight,
     PresetItem::WaveFormRight, PresetItem::ModFunctionRight, PresetItem::PeakRmsR,
     PresetFlag::RightTick, PresetFlag::LogarithmicRight, PresetFlag::BidirectionalRight,
     PresetFlag::ConstantRight, PresetFlag::ModulationOnRight},
}};

// One stored set-up of the generator window: control states (edit texts as typed, list indexes,
// check states), held as the exact byte image that a preset file carries. Bytes that no field
// reads (text beyond its length, the three bytes after AsLeft) are kept as they are, so a record
// read from a file is written back unchanged.
class MemoryPreset {
public:
    static constexpr std::size_t kRecordSize = 3880;
    // The older record ends after ModPhaseRight: no crest factors, no Same as Left.
    static constexpr std::size_t kOldRecordSize = 3868;
    static constexpr std::size_t kMaxTextLength = 255;
    using Image = std::array<std::uint8_t, kRecordSize>;

    MemoryPreset() = default; // every byte zero
    explicit MemoryPreset(const Image& image) : image_(image) {}

    const Image& image() const { return image_; }

    // Texts are UTF-8 here and Windows-1252 in the record: characters the code page lacks become
    // '?', and the text is cut to 255 characters. Bytes after the new text keep their old value.
    std::string text(PresetText field) const;
    void setText(PresetText field, std::string_view utf8);

    // Any byte other than 0 reads as true; true is written as 1.
    bool flag(PresetFlag field) const;
    void setFlag(PresetFlag field, bool value);

    // The index as stored, whatever it is.
    std::int32_t item(PresetItem field) const;
    void setItem(PresetItem field, std::int32_t index);

    // The index for a recall: empty unless it selects an item of its list (0 to length - 1).
    // A damaged or foreign record can carry anything here, and -1 (no selection) leaves a
    // channel without a wave function; in both cases the recall keeps the list's current item.
    std::optional<int> listItem(PresetItem field) const;

    // Values added after the record's layout was fixed, by their stored names (UTF-8 texts).
    // A value that is absent has its reset value. They travel in the preset file's extension,
    // which a file without any of them does not have.
    using Extension = std::map<std::string, std::string>;
    const Extension& extension() const { return extension_; }
    std::optional<std::string> extensionValue(const std::string& name) const;
    // An empty optional removes the value.
    void setExtensionValue(const std::string& name, const std::optional<std::string>& value);

    bool operator==(const MemoryPreset&) const = default;

private:
    Image image_{};
    Extension extension_;
};

// The four memories of a generator window, numbered 1 to 4, zero-filled at start. Numbers
// outside 1 to 4 (from scripts, messages, the command line) address nothing.
class MemoryBank {
public:
    static constexpr int kMemoryCount = 4;

    static constexpr bool isMemoryNumber(int number) {
        return number >= 1 && number <= kMemoryCount;
    }

    // Null unless isMemoryNumber(number).
    MemoryPreset* memory(int number);
    const MemoryPreset* memory(int number) const;

    std::array<MemoryPreset, kMemoryCount>& memories() { return memories_; }
    const std::array<MemoryPreset, kMemoryCount>& memories() const { return memories_; }

    bool operator==(const MemoryBank&) const = default;

private:
    std::array<MemoryPreset, kMemoryCount> memories_{};
};

} // namespace quelmar
