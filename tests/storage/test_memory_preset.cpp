// The memory record: texts through Windows-1252, flags, list indexes and the rule for indexes
// outside their lists, the channel field table, and memory numbering.
#include "storage/MemoryPreset.h"
#include "storage/Windows1252.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quelmar {
namespace {

// Builds a string from byte values. Values from 0x80 to 0xFF go in by cast, so the expectations
// compare raw code-page bytes whatever the signedness of char.
std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

// Reads a length-prefixed text out of the record. The byte at offset holds the count and the text
// follows it, so offset 1280 with a count of 7 yields bytes 1281 to 1287.
std::string textBytes(const MemoryPreset& preset, std::size_t offset) {
    const auto& image = preset.image();
    return std::string(image.begin() + static_cast<long>(offset) + 1,
                       image.begin() + static_cast<long>(offset) + 1 + image[offset]);
}

TEST(Windows1252, GermanTextsTakeOneBytePerCharacterAndComeBack) {
    const std::string german = "Größe: ä ö ü Ä Ö Ü ß, 5 €";
    const std::string bytes = windows1252::fromUtf8(german);
    // Each of the 25 characters comes out as exactly one byte, including the umlauts, ß and €,
    // which becomes 0x80.
    EXPECT_EQ(bytes,
              bytesOf({'G',  'r', 0xF6, 0xDF, 'e',  ':', ' ',  0xE4, ' ', 0xF6, ' ', 0xFC, ' ',
                       0xC4, ' ', 0xD6, ' ',  0xDC, ' ', 0xDF, ',',  ' ', '5',  ' ', 0x80}));
    EXPECT_EQ(windows1252::toUtf8(bytes), german);
}

TEST(Windows1252, EveryByteStringSurvivesTheWayThroughUtf8) {
    std::string all;
    // All 256 byte values take part, so toUtf8 must give every byte a character that fromUtf8 maps
    // back to that same byte.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(windows1252::fromUtf8(windows1252::toUtf8(all)), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeOneQuestionMarkEach) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"Greek", "Ω=1", "?=1"},
        {"outside the BMP", "a\xF0\x9F\x8E\xB5z", "a?z"},
        {"Latin Extended-A", "\xC4\x81", "?"},
        {"C1 control without its own byte", "\xC2\x80", "?"},
        {"typographic quotes and dash", "\xE2\x80\x9Ex\xE2\x80\x9C \xE2\x80\x93",
         bytesOf({0x84, 'x', 0x93, ' ', 0x96})},
        {"stray continuation byte", "a\x80z", "a?z"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"sequence cut off at the end", "ab\xE2\x82", "ab??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows1252::fromUtf8(c.utf8), c.bytes) << c.what;
    }
}

TEST(MemoryPresetText, IsStoredAsLengthAndCodePageBytesAndReadBack) {
    MemoryPreset preset;
    preset.setText(PresetText::Duration, "Grüße €");
    // Duration lives at record offset 1280. Its seven characters, with ü, ß and € one byte each,
    // give the count 7.
    EXPECT_EQ(preset.image()[1280], 7);
    EXPECT_EQ(textBytes(preset, 1280), bytesOf({'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x80}));
    EXPECT_EQ(preset.text(PresetText::Duration), "Grüße €");
    // An untouched field reads empty because a fresh record is zeroed and its count byte is 0.
    EXPECT_EQ(preset.text(PresetText::Name), "");
}

TEST(MemoryPresetText, IsCutTo255CharactersNotBytes) {
    MemoryPreset preset;
    const std::string umlauts = [] {
        std::string s;
        for (int i = 0; i < 300; ++i) {
            s += "ä";
        }
        return s;
    }();
    preset.setText(PresetText::Name, umlauts);
    // The count stops at 255 characters. That is 255 code-page bytes, although the input had 600
    // UTF-8 bytes.
    EXPECT_EQ(preset.image()[0], 255);
    // Each "ä" is two UTF-8 bytes, so the 255 characters read back are the first 510 bytes of the
    // input.
    EXPECT_EQ(preset.text(PresetText::Name), umlauts.substr(0, 2 * 255));
    // The cut text must not reach into the next field.
    EXPECT_EQ(preset.image()[256], 0);
}

TEST(MemoryPresetText, ShorterTextLeavesTheOldBytesBehindItUntouched) {
    MemoryPreset preset;
    preset.setText(PresetText::PhaseEdit, "123456");
    preset.setText(PresetText::PhaseEdit, "90");
    EXPECT_EQ(preset.text(PresetText::PhaseEdit), "90");
    const auto& image = preset.image();
    // PhaseEdit's count sits at 2060, so its text starts at 2061. Writing "90" over "123456" sets
    // the count to 2 and overwrites two bytes, leaving "3456" behind them. Reading stops at the
    // count, so those leftovers never reach text().
    EXPECT_EQ(std::string(image.begin() + 2061, image.begin() + 2067), "903456");
}

TEST(MemoryPresetFlag, AnyNonZeroByteReadsTrueAndTrueIsWrittenAsOne) {
    for (const int stored : {0, 1, 2, 0xFF}) {
        MemoryPreset::Image image{};
        image[2057] = static_cast<std::uint8_t>(stored);
        // Any non-zero byte at Mono's offset 2057 reads true, so 2 and 0xFF count the same as 1.
        EXPECT_EQ(MemoryPreset(image).flag(PresetFlag::Mono), stored != 0) << stored;
    }
    MemoryPreset preset;
    preset.setFlag(PresetFlag::AsLeft, true);
    // Writing stores exactly 1 for true and 0 for false, here at AsLeft's offset 3876.
    EXPECT_EQ(preset.image()[3876], 1);
    preset.setFlag(PresetFlag::AsLeft, false);
    EXPECT_EQ(preset.image()[3876], 0);
}

TEST(MemoryPresetItem, IsLittleEndianSignedAndSelectsOnlyItemsOfItsList) {
    struct Case {
        PresetItem field;
        std::size_t offset;
        std::int32_t stored;
        std::optional<int> recalled;
    };
    // The cases place the last wave form at 13. They accept 3 and refuse 4 for the modulation
    // function, accept 6 and refuse 7 for peak/RMS, and refuse negatives. 0x01000004 has a low
    // byte of 4 yet is refused, so all four bytes take part in the check.
    const std::vector<Case> cases = {
        {PresetItem::WaveFormLeft, 2048, 0, 0},
        {PresetItem::WaveFormLeft, 2048, 9, 9},
        {PresetItem::WaveFormRight, 2052, 10, 10}, // the twin tone
        {PresetItem::WaveFormRight, 2052, 13, 13}, // periodic pink noise, the last
        {PresetItem::WaveFormRight, 2052, 14, std::nullopt},
        {PresetItem::WaveFormRight, 2052, -1, std::nullopt},
        {PresetItem::ModFunctionLeft, 3348, 3, 3},
        {PresetItem::ModFunctionRight, 3352, 4, std::nullopt},
        {PresetItem::PeakRmsL, 3868, 6, 6},
        {PresetItem::PeakRmsR, 3872, 7, std::nullopt},
        {PresetItem::PeakRmsR, 3872, INT32_MIN, std::nullopt},
        {PresetItem::WaveFormLeft, 2048, INT32_MAX, std::nullopt},
        {PresetItem::WaveFormLeft, 2048, 0x01000004, std::nullopt},
    };
    for (const Case& c : cases) {
        MemoryPreset::Image image{};
        // Converting to unsigned keeps the shifts well defined for negative values; -1 goes in as
        // FF FF FF FF.
        const auto raw = static_cast<std::uint32_t>(c.stored);
        for (std::size_t i = 0; i < 4; ++i) {
            image[c.offset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
        }
        const MemoryPreset fromFile(image);
        // item() returns the stored value even where listItem refuses it, so an index outside its
        // list is kept as stored, not clamped.
        EXPECT_EQ(fromFile.item(c.field), c.stored) << c.offset << " " << c.stored;
        EXPECT_EQ(fromFile.listItem(c.field), c.recalled) << c.offset << " " << c.stored;

        MemoryPreset stored;
        stored.setItem(c.field, c.stored);
        // A fresh record after setItem must equal a zeroed image holding just these four bytes. So
        // the value is written little-endian and no other byte changes.
        EXPECT_EQ(stored.image(), image) << c.offset << " " << c.stored;
    }
}

// Every text, item and flag of one channel gets its own value, and the whole record is compared
// with an image set only at the expected offsets. A field mapped to the other channel's offset, or
// to no offset, therefore changes the result.
TEST(MemoryPresetChannelFields, EachChannelAddressesItsOwnFieldsOnly) {
    // Byte offsets of the channel's fields in the record, left and right.
    struct Offsets {
        std::vector<std::size_t> texts, items, flags;
    };
    const Offsets left{
        {256, 512, 1536, 2324, 2836, 3356}, {2048, 3348, 3868}, {2058, 2316, 2317, 2320, 2322}};
    const Offsets right{
        {768, 1024, 1792, 2580, 3092, 3612}, {2052, 3352, 3872}, {2059, 2318, 2319, 2321, 2323}};
    // Index 0 is the left channel and index 1 the right, the same order as kPresetChannelFields.
    const Offsets* expected[2] = {&left, &right};

    for (std::size_t channel = 0; channel < 2; ++channel) {
        const PresetChannelFields& f = kPresetChannelFields[channel];
        MemoryPreset preset;
        const PresetText texts[] = {f.fInit,     f.fFinal,   f.amplitude,
                                    f.modPeriod, f.modDepth, f.modPhase};
        const PresetItem items[] = {f.waveForm, f.modFunction, f.peakRms};
        const PresetFlag flags[] = {f.tick, f.logarithmic, f.bidirectional, f.constant,
                                    f.modulationOn};
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            // Text i is the single letter 'a' + i, so its count byte is 1 and the letter follows
            // it.
            preset.setText(texts[i], std::string(1, static_cast<char>('a' + i)));
        }
        for (std::size_t i = 0; i < std::size(items); ++i) {
            // The values 1, 2 and 3 fit in the low byte, so the expected image sets only that byte
            // of each item.
            preset.setItem(items[i], static_cast<std::int32_t>(i + 1));
        }
        for (const PresetFlag flag : flags) {
            preset.setFlag(flag, true);
        }

        MemoryPreset::Image image{};
        for (std::size_t i = 0; i < expected[channel]->texts.size(); ++i) {
            image[expected[channel]->texts[i]] = 1;
            image[expected[channel]->texts[i] + 1] = static_cast<std::uint8_t>('a' + i);
        }
        for (std::size_t i = 0; i < expected[channel]->items.size(); ++i) {
            image[expected[channel]->items[i]] = static_cast<std::uint8_t>(i + 1);
        }
        for (const std::size_t offset : expected[channel]->flags) {
            image[offset] = 1;
        }
        EXPECT_EQ(preset.image(), image) << "channel " << channel;
    }
}

TEST(MemoryBank, AddressesMemoriesOneToFourAndNothingElse) {
    MemoryBank bank;
    // memory() yields a pointer only for numbers 1 to 4, and isMemoryNumber agrees for each of
    // these refused numbers.
    for (const int number : {0, -1, 5, 100, INT32_MIN}) {
        EXPECT_EQ(bank.memory(number), nullptr) << number;
        EXPECT_FALSE(MemoryBank::isMemoryNumber(number)) << number;
    }
    for (int number = 1; number <= 4; ++number) {
        ASSERT_NE(bank.memory(number), nullptr);
        bank.memory(number)->setText(PresetText::Name, "Speicher " + std::to_string(number));
    }
    // memories() counts from 0, so memory(n) is element n - 1.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bank.memories()[i].text(PresetText::Name), "Speicher " + std::to_string(i + 1));
    }
    // A fresh bank holds all-zero records, so a zeroed image is the empty preset throughout these
    // tests.
    EXPECT_EQ(MemoryBank().memories()[2].image(), MemoryPreset::Image{});
}

} // namespace
} // namespace quelmar
