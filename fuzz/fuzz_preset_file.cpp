// Preset files as they come from anywhere: the reader of every version (current, older, the
// obsolete text format) takes any bytes without a fault, what it accepts it keeps byte for byte,
// and every field of what it read can be read and stored again.
#include "FuzzCheck.h"
#include "storage/PresetFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

using namespace quelmar;

namespace {

// Whole-record comparisons by memcmp: compared byte by byte in instrumented code, they would
// cost more than the reading under test.
bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

bool isEmptyBank(const MemoryBank& bank) {
    static const MemoryPreset empty;
    for (const MemoryPreset& preset : bank.memories()) {
        if (!sameBytes(preset.image().data(), empty.image().data(), MemoryPreset::kRecordSize))
            return false;
    }
    return true;
}

constexpr PresetText kTexts[] = {
    PresetText::Name,          PresetText::fInitLeft,      PresetText::fFinalLeft,
    PresetText::fInitRight,    PresetText::fFinalRight,    PresetText::Duration,
    PresetText::AmplitudeLeft, PresetText::AmplitudeRight, PresetText::PhaseEdit,
    PresetText::ModPeriodLeft, PresetText::ModPeriodRight, PresetText::ModDepthLeft,
    PresetText::ModDepthRight, PresetText::ModPhaseLeft,   PresetText::ModPhaseRight,
};
constexpr PresetItem kItems[] = {PresetItem::WaveFormLeft,    PresetItem::WaveFormRight,
                                 PresetItem::ModFunctionLeft, PresetItem::ModFunctionRight,
                                 PresetItem::PeakRmsL,        PresetItem::PeakRmsR};

// Every field reads; a text read and stored again reads the same, and an item that a recall
// would select lies inside its list.
void checkFields(MemoryPreset preset) {
    for (const PresetText field : kTexts) {
        const std::string text = preset.text(field);
        FUZZ_CHECK(text.size() <= 3 * MemoryPreset::kMaxTextLength);
        preset.setText(field, text);
        FUZZ_CHECK(preset.text(field) == text);
    }
    for (const PresetItem field : kItems) {
        if (const std::optional<int> item = preset.listItem(field))
            FUZZ_CHECK(*item >= 0 && *item < listLength(field) && *item == preset.item(field));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kind = PresetFileContents::Kind;
    const std::span<const std::uint8_t> bytes(data, size);
    const PresetFileContents contents = parsePresetFile(bytes);
    switch (contents.kind) {
    case Kind::Current: {
        // The records are taken as they are, so writing them back gives the file's first bytes.
        FUZZ_CHECK(size >= kPresetFileSize);
        const std::vector<std::uint8_t> image = presetFileImage(contents.bank);
        FUZZ_CHECK(image.size() == kPresetFileSize);
        FUZZ_CHECK(sameBytes(image.data(), data, kPresetFileSize));
        break;
    }
    case Kind::Old: {
        FUZZ_CHECK(size >= kOldPresetFileSize);
        FUZZ_CHECK(!contents.message.empty());
        for (std::size_t i = 0; i < contents.bank.memories().size(); ++i) {
            const MemoryPreset& preset = contents.bank.memories()[i];
            const auto record = bytes.subspan(kPresetHeaderSize + i * MemoryPreset::kOldRecordSize,
                                              MemoryPreset::kOldRecordSize);
            FUZZ_CHECK(sameBytes(record.data(), preset.image().data(), record.size()));
            FUZZ_CHECK(preset.item(PresetItem::PeakRmsL) == kConvertedCrestFactorItem);
            FUZZ_CHECK(preset.item(PresetItem::PeakRmsR) == kConvertedCrestFactorItem);
            FUZZ_CHECK(!preset.flag(PresetFlag::AsLeft));
        }
        break;
    }
    case Kind::Truncated:
        FUZZ_CHECK(size < kPresetFileSize && !contents.message.empty());
        FUZZ_CHECK(isEmptyBank(contents.bank));
        break;
    case Kind::Obsolete:
    case Kind::Foreign:
    case Kind::Unreadable:
        FUZZ_CHECK(isEmptyBank(contents.bank));
        break;
    }
    for (const MemoryPreset& preset : contents.bank.memories())
        checkFields(preset);
    return 0;
}
