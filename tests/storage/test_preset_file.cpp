// Preset files as bytes: files built here from the record layout (not by the program's writer)
// load into the expected fields, the writer reproduces the layout byte for byte, older files are
// converted, the obsolete format is refused, damaged and foreign files change nothing, and a
// failed save leaves the old file alone.
#include "storage/PresetFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace quelmar {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Kind = PresetFileContents::Kind;

// The record layout, written down from the format's description, field by field.
template <typename Field> struct At {
    Field field;
    std::size_t offset;
};
// Offsets count from the start of a record. Each text is a count byte plus up to 255 bytes, so
// Name at 0 ends just before fInitLeft at 256.
const std::vector<At<PresetText>> kTexts = {
    {PresetText::Name, 0},
    {PresetText::fInitLeft, 256},
    {PresetText::fFinalLeft, 512},
    {PresetText::fInitRight, 768},
    {PresetText::fFinalRight, 1024},
    {PresetText::Duration, 1280},
    {PresetText::AmplitudeLeft, 1536},
    {PresetText::AmplitudeRight, 1792},
    {PresetText::PhaseEdit, 2060},
    {PresetText::ModPeriodLeft, 2324},
    {PresetText::ModPeriodRight, 2580},
    {PresetText::ModDepthLeft, 2836},
    {PresetText::ModDepthRight, 3092},
    {PresetText::ModPhaseLeft, 3356},
    {PresetText::ModPhaseRight, 3612},
};
// These items and the flags below exist in both record sizes. Items are four-byte little-endian
// integers and flags are single bytes.
const std::vector<At<PresetItem>> kOldItems = {
    {PresetItem::WaveFormLeft, 2048},
    {PresetItem::WaveFormRight, 2052},
    {PresetItem::ModFunctionLeft, 3348},
    {PresetItem::ModFunctionRight, 3352},
};
// These start at 3868, the size of the older record, so only the 3880-byte record has room for
// them.
const std::vector<At<PresetItem>> kNewItems = {{PresetItem::PeakRmsL, 3868},
                                               {PresetItem::PeakRmsR, 3872}};
const std::vector<At<PresetFlag>> kOldFlags = {
    {PresetFlag::Loop, 2056},
    {PresetFlag::Mono, 2057},
    {PresetFlag::LeftTick, 2058},
    {PresetFlag::RightTick, 2059},
    {PresetFlag::LogarithmicLeft, 2316},
    {PresetFlag::BidirectionalLeft, 2317},
    {PresetFlag::LogarithmicRight, 2318},
    {PresetFlag::BidirectionalRight, 2319},
    {PresetFlag::ConstantLeft, 2320},
    {PresetFlag::ConstantRight, 2321},
    {PresetFlag::ModulationOnLeft, 2322},
    {PresetFlag::ModulationOnRight, 2323},
};
// AsLeft at 3876 is the last field, which leaves bytes 3877 to 3879 of a current record as
// padding.
const At<PresetFlag> kAsLeft{PresetFlag::AsLeft, 3876};

// Distinct content per memory and field, so a field read from the wrong place shows.
// Texts carry "ä" (0xE4) and "€" (0x80) to exercise the code page.
std::string textFor(int memory, std::size_t field) {
    // Must stay in step with textBytesFor: "ä€" here matches 0xE4 0x80 there. Memory 2, field 3
    // gives "M2F3 ä€", seven characters and seven bytes on disk.
    return std::string("M") + std::to_string(memory) + "F" + std::to_string(field) + " ä€";
}
Bytes textBytesFor(int memory, std::size_t field) {
    const std::string ascii =
        std::string("M") + std::to_string(memory) + "F" + std::to_string(field) + " ";
    Bytes bytes(ascii.begin(), ascii.end());
    bytes.push_back(0xE4);
    bytes.push_back(0x80);
    return bytes;
}
std::int32_t itemFor(int memory, std::size_t field) {
    // Field 1, WaveFormRight, stores -1 to cover a negative value. The others carry 0x10000 so the
    // third byte is set and a wrong byte order shows. Memory 2, field 3 gives 2000 + 9 + 65536 =
    // 67545.
    return field == 1 ? -1 : memory * 1000 + static_cast<std::int32_t>(field) * 3 + 0x10000;
}
bool flagFor(int memory, std::size_t field) {
    // Mixes true and false across memories: memory 1 with field 2 gives 3, true, and with field 0
    // gives 1, false.
    return (memory + field) % 3 == 0;
}

void putText(Bytes& file, std::size_t at, const Bytes& text) {
    // The count is one byte, so only texts under 256 bytes fit. The texts built here are a few
    // bytes long.
    file[at] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), file.begin() + static_cast<long>(at) + 1);
}
void putInt32(Bytes& file, std::size_t at, std::int32_t value) {
    const auto raw = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) {
        file[at + i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}
void putHeader(Bytes& file, std::string_view text) {
    // The header is stored like a text. "QLM Preset File V4.1" has 20 characters, so the header
    // takes 21 bytes and the first record starts at 21.
    file[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), file.begin() + 1);
}

// A file of the given format built from the layout. `leftovers` fills the insignificant bytes
// (behind each text, the padding) with noise, as files written by older programs may carry.
Bytes layoutFile(std::string_view header, std::size_t recordSize, bool leftovers) {
    // The 21 header bytes plus four records give 21 + 4 * 3880 = 15541 bytes for the current
    // format and 21 + 4 * 3868 = 15493 for the older one.
    Bytes file(21 + 4 * recordSize, 0);
    if (leftovers) {
        // A fixed seed gives the same noise on every run, so a failure repeats. The fields written
        // below overwrite part of it, leaving noise only in bytes no field covers.
        std::mt19937 noise(42);
        for (std::size_t i = 21; i < file.size(); ++i) {
            file[i] = static_cast<std::uint8_t>(noise());
        }
    }
    putHeader(file, header);
    // The record size alone picks the format; only 3880-byte records get the peak/RMS items and
    // AsLeft.
    const bool current = recordSize == 3880;
    for (int memory = 1; memory <= 4; ++memory) {
        // Memory n starts at 21 + (n - 1) * recordSize; memory 3 of a current file starts at 7781.
        const std::size_t record = 21 + static_cast<std::size_t>(memory - 1) * recordSize;
        for (std::size_t i = 0; i < kTexts.size(); ++i) {
            putText(file, record + kTexts[i].offset, textBytesFor(memory, i));
        }
        for (std::size_t i = 0; i < kOldItems.size(); ++i) {
            putInt32(file, record + kOldItems[i].offset, itemFor(memory, i));
        }
        for (std::size_t i = 0; i < kOldFlags.size(); ++i) {
            file[record + kOldFlags[i].offset] = flagFor(memory, i) ? 1 : 0;
        }
        if (current) {
            for (std::size_t i = 0; i < kNewItems.size(); ++i) {
                // The new items use itemFor's fields 10 and 11, whose values differ from every old
                // item's.
                putInt32(file, record + kNewItems[i].offset, itemFor(memory, 10 + i));
            }
            // Odd memories store 1 and even ones 0.
            file[record + kAsLeft.offset] = memory % 2;
        }
    }
    return file;
}

// The bank that layoutFile's records describe, set through the accessors.
MemoryBank layoutBank() {
    // These values are set into zeroed records, so the bank's images match layoutFile's records
    // without noise, which is what the writer test expects.
    MemoryBank bank;
    for (int memory = 1; memory <= 4; ++memory) {
        MemoryPreset& preset = *bank.memory(memory);
        for (std::size_t i = 0; i < kTexts.size(); ++i) {
            preset.setText(kTexts[i].field, textFor(memory, i));
        }
        for (std::size_t i = 0; i < kOldItems.size(); ++i) {
            preset.setItem(kOldItems[i].field, itemFor(memory, i));
        }
        for (std::size_t i = 0; i < kOldFlags.size(); ++i) {
            preset.setFlag(kOldFlags[i].field, flagFor(memory, i));
        }
        for (std::size_t i = 0; i < kNewItems.size(); ++i) {
            preset.setItem(kNewItems[i].field, itemFor(memory, 10 + i));
        }
        // memory % 2 == 1 matches the byte layoutFile stores for AsLeft.
        preset.setFlag(kAsLeft.field, memory % 2 == 1);
    }
    return bank;
}

void expectOldFields(const MemoryPreset& preset, int memory) {
    // Checks only the fields both formats share, so it serves current and converted files alike.
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        EXPECT_EQ(preset.text(kTexts[i].field), textFor(memory, i))
            << "memory " << memory << " text at " << kTexts[i].offset;
    }
    for (std::size_t i = 0; i < kOldItems.size(); ++i) {
        EXPECT_EQ(preset.item(kOldItems[i].field), itemFor(memory, i))
            << "memory " << memory << " item at " << kOldItems[i].offset;
    }
    for (std::size_t i = 0; i < kOldFlags.size(); ++i) {
        EXPECT_EQ(preset.flag(kOldFlags[i].field), flagFor(memory, i))
            << "memory " << memory << " flag at " << kOldFlags[i].offset;
    }
}

class PresetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name give each test its own folder. Anything already under that
        // name is removed before the folder is created.
        dir_ = fs::temp_directory_path() /
               ("quelmar-presets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir_ / name;
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the path is returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static Bytes contentsOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> filesInDir() const {
        // Sorted names let a test compare the folder with an exact list, so any temporary file the
        // writer leaves behind shows up.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(PresetFileTest, CurrentFileFromTheLayoutLoadsEveryFieldOfEveryMemory) {
    // Any extension: the header decides.
    const fs::path path = write("sweeps.bin", layoutFile("QLM Preset File V4.1", 3880, true));
    MemoryBank bank;
    const PresetFileContents loaded = loadPresetFile(path, bank);

    // For a current file loadPresetFile fills the bank it is given and leaves the message empty.
    ASSERT_EQ(loaded.kind, Kind::Current);
    EXPECT_EQ(loaded.message, "");
    for (int memory = 1; memory <= 4; ++memory) {
        const MemoryPreset& preset = *bank.memory(memory);
        expectOldFields(preset, memory);
        EXPECT_EQ(preset.item(PresetItem::PeakRmsL), itemFor(memory, 10));
        EXPECT_EQ(preset.item(PresetItem::PeakRmsR), itemFor(memory, 11));
        EXPECT_EQ(preset.flag(PresetFlag::AsLeft), memory % 2 == 1);
    }
}

TEST_F(PresetFileTest, LoadedFileIsWrittenBackByteForByteLeftoversAndPaddingIncluded) {
    const Bytes original = layoutFile("QLM Preset File V4.1", 3880, true);
    // parsePresetFile works on bytes alone, without a path.
    const PresetFileContents loaded = parsePresetFile(original);
    ASSERT_EQ(loaded.kind, Kind::Current);
    // Even the noise comes back, so the bank keeps each record's whole image, not only its field
    // values.
    EXPECT_EQ(presetFileImage(loaded.bank), original);

    const fs::path copy = dir_ / "copy.qlm";
    ASSERT_TRUE(writePresetFile(copy, loaded.bank).ok());
    EXPECT_EQ(contentsOf(copy), original);
}

TEST_F(PresetFileTest, WriterProducesTheLayoutExactly) {
    const fs::path path = dir_ / "Meine Presets.qlm";
    // Bytes no field covers come out as zero, matching layoutFile without leftovers.
    const PresetFileSaveResult saved = writePresetFile(path, layoutBank());
    ASSERT_TRUE(saved.ok()) << saved.error;

    const Bytes expected = layoutFile("QLM Preset File V4.1", 3880, false);
    // 21 + 4 * 3880 bytes.
    ASSERT_EQ(expected.size(), 15541u);
    EXPECT_EQ(contentsOf(path), expected);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"Meine Presets.qlm"});
}

TEST_F(PresetFileTest, OlderFileIsConvertedWithItsMessage) {
    const Bytes old = layoutFile("QLM Preset File V3.6", 3868, true);
    // 21 + 4 * 3868 bytes.
    ASSERT_EQ(old.size(), 15493u);
    MemoryBank bank = layoutBank();
    // A copy to compare with afterwards, since an older file must leave the bank it was given as
    // it was.
    const MemoryBank before = bank;

    const PresetFileContents loaded = loadPresetFile(write("alt.qlm", old), bank);

    ASSERT_EQ(loaded.kind, Kind::Old);
    EXPECT_EQ(loaded.message, "Dieses Dateiformat ist veraltet, einige Daten fehlen. Bitte "
                              "speichern Sie die Datei noch einmal im neuen Format ab.");
    // Conversion goes through the window's controls; loading alone changes no memory.
    EXPECT_EQ(bank, before);
    for (int memory = 1; memory <= 4; ++memory) {
        // The converted records come in loaded.bank. The fields the older record lacks take
        // peak/RMS 3 and AsLeft off, not the values the bank held.
        const MemoryPreset& preset = *loaded.bank.memory(memory);
        expectOldFields(preset, memory);
        EXPECT_EQ(preset.item(PresetItem::PeakRmsL), 3) << memory;
        EXPECT_EQ(preset.item(PresetItem::PeakRmsR), 3) << memory;
        EXPECT_FALSE(preset.flag(PresetFlag::AsLeft)) << memory;
    }
}

TEST_F(PresetFileTest, ObsoleteTextFormatIsRefusedWithItsMessage) {
    struct Case {
        std::string content;
        Kind kind;
    };
    // Only the exact, case-sensitive text "QLM Preset File V3.2" at byte 0 counts, whatever
    // follows it, even text on the same line. A leading space, another version or a line break
    // inside the text make the file foreign.
    const std::vector<Case> cases = {
        {"QLM Preset File V3.2\r\n1000\r\n2000\r\n", Kind::Obsolete},
        {"QLM Preset File V3.2\nanything", Kind::Obsolete},
        {"QLM Preset File V3.2", Kind::Obsolete},
        {"QLM Preset File V3.2 and more on the line", Kind::Obsolete},
        {"QLM Preset File V3.1\r\n", Kind::Foreign},
        {" QLM Preset File V3.2\r\n", Kind::Foreign},
        {"QLM Preset File V3\r\n.2", Kind::Foreign},
        {"qlm preset file v3.2\r\n", Kind::Foreign},
    };
    for (const Case& c : cases) {
        // Each case starts from layoutBank and must end with it unchanged, whether obsolete or
        // foreign.
        MemoryBank bank = layoutBank();
        const PresetFileContents loaded =
            loadPresetFile(write("old.qlm", Bytes(c.content.begin(), c.content.end())), bank);
        EXPECT_EQ(loaded.kind, c.kind) << c.content;
        EXPECT_EQ(loaded.message, c.kind == Kind::Obsolete ? "Obsolete file format, sorry." : "")
            << c.content;
        EXPECT_EQ(bank, layoutBank()) << c.content;
    }
}

TEST_F(PresetFileTest, ForeignFilesAreIgnoredWithoutAWord) {
    // The wave file has exactly the size of a current file, so size alone must not pass it as a
    // preset.
    Bytes wave(15541, 0);
    const std::string riff("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    std::copy(riff.begin(), riff.end(), wave.begin());
    Bytes longerLength = layoutFile("QLM Preset File V4.1", 3880, false);
    // Count byte 21 or 19 with the right characters behind it still fails the header check.
    longerLength[0] = 21;
    Bytes shorterLength = layoutFile("QLM Preset File V4.1", 3880, false);
    shorterLength[0] = 19;
    const Bytes otherVersion = layoutFile("QLM Preset File V4.2", 3880, false);
    Bytes headerOnlyPart = layoutFile("QLM Preset File V4.1", 3880, false);
    // 20 bytes fall short of the 21-byte header and count as foreign. 21 bytes, a complete header,
    // count as truncated in the next test.
    headerOnlyPart.resize(20);

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"wave file", wave},
        {"header length 21", longerLength},
        {"header length 19", shorterLength},
        {"other version", otherVersion},
        {"less than a header", headerOnlyPart},
    };
    for (const auto& [what, bytes] : cases) {
        MemoryBank bank = layoutBank();
        const PresetFileContents loaded = loadPresetFile(write("x.qlm", bytes), bank);
        EXPECT_EQ(loaded.kind, Kind::Foreign) << what;
        EXPECT_EQ(loaded.message, "") << what;
        EXPECT_EQ(bank, layoutBank()) << what;
    }
}

TEST_F(PresetFileTest, TruncatedFileIsRefusedAndLeavesTheBankAsItWas) {
    const Bytes current = layoutFile("QLM Preset File V4.1", 3880, false);
    const Bytes old = layoutFile("QLM Preset File V3.6", 3868, false);
    // Cut points for the current format: the header alone, exactly one record (21 + 3880 = 3901),
    // one record and part of the next, three records (21 + 3 * 3880 = 11661), and one byte short
    // of 15541. For the older format: the header alone and one byte short of 15493.
    const std::vector<std::pair<const Bytes*, std::size_t>> cases = {
        {&current, 21},    {&current, 3901}, {&current, 3901 + 1000}, {&current, 11661},
        {&current, 15540}, {&old, 21},       {&old, 15492},
    };
    for (const auto& [file, length] : cases) {
        MemoryBank bank;
        // A name in memory 3 makes the bank differ from a fresh one, so any partly loaded record
        // would show.
        bank.memory(3)->setText(PresetText::Name, "Bleibt");
        const MemoryBank before = bank;

        const PresetFileContents loaded = loadPresetFile(
            write("cut.qlm", Bytes(file->begin(), file->begin() + static_cast<long>(length))),
            bank);

        EXPECT_EQ(loaded.kind, Kind::Truncated) << length;
        EXPECT_NE(loaded.message.find("unvollständig"), std::string::npos) << loaded.message;
        // The message carries the number of bytes found, so each cut point has its own text.
        EXPECT_NE(loaded.message.find(std::to_string(length)), std::string::npos) << loaded.message;
        // Refusal leaves all four memories as they were; no complete record before the cut is
        // taken over.
        EXPECT_EQ(bank, before) << length;
    }
}

TEST_F(PresetFileTest, LongerFileLoadsItsFourRecordsAndIgnoresTheRest) {
    Bytes file = layoutFile("QLM Preset File V4.1", 3880, false);
    // 5000 bytes of 0xAB follow the four records; the size is a minimum, not an exact match.
    file.resize(file.size() + 5000, 0xAB);
    MemoryBank bank;
    ASSERT_EQ(loadPresetFile(write("long.qlm", file), bank).kind, Kind::Current);
    // Equality with layoutBank shows the trailing bytes reach no record.
    EXPECT_EQ(bank, layoutBank());
}

TEST_F(PresetFileTest, FileThatCannotBeReadIsReportedAndChangesNothing) {
    // A folder with a preset file's name.
    fs::create_directory(dir_ / "folder.qlm");
    // A pipe nobody writes would keep the reader waiting for ever; a device never ends.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.qlm").c_str(), 0600), 0);
    for (const fs::path& path :
         {dir_ / "missing.qlm", dir_ / "folder.qlm", dir_ / "pipe.qlm", fs::path("/dev/zero")}) {
        // Each path starts from layoutBank and must leave it unchanged.
        MemoryBank bank = layoutBank();
        const PresetFileContents loaded = loadPresetFile(path, bank);
        EXPECT_EQ(loaded.kind, Kind::Unreadable) << path;
        // The message names the path that failed.
        EXPECT_NE(loaded.message.find(path.string()), std::string::npos) << loaded.message;
        EXPECT_EQ(bank, layoutBank()) << path;
    }
}

TEST_F(PresetFileTest, NamesSurviveSaveAndLoadInTheCodePage) {
    struct Case {
        std::string name;
        std::string loaded;
    };
    // 255 characters fit exactly. 300 are cut after the first 255, leaving 55 "z". Ω is not in the
    // code page and comes back as "?".
    const std::vector<Case> cases = {
        {"Übersprechen ä ö ü ß €", "Übersprechen ä ö ü ß €"},
        {std::string(255, 'x'), std::string(255, 'x')},
        {std::string(200, 'y') + std::string(100, 'z'),
         std::string(200, 'y') + std::string(55, 'z')},
        {"Ω-Messung", "?-Messung"},
    };
    for (const Case& c : cases) {
        MemoryBank bank;
        bank.memory(2)->setText(PresetText::Name, c.name);
        // Every case uses the same path, so each save replaces the file of the case before.
        const fs::path path = dir_ / "names.qlm";
        ASSERT_TRUE(writePresetFile(path, bank).ok());
        MemoryBank reloaded;
        ASSERT_EQ(loadPresetFile(path, reloaded).kind, Kind::Current);
        EXPECT_EQ(reloaded.memory(2)->text(PresetText::Name), c.loaded);
    }
}

TEST_F(PresetFileTest, SaveReplacesAnExistingFileWholeAndKeepsItsPermissions) {
    // 40000 bytes, more than the 15541 the save writes, so a save that only overwrote in place
    // would leave old bytes at the end.
    const fs::path path = write("old.qlm", Bytes(40000, 0x55));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writePresetFile(path, layoutBank()).ok());
    EXPECT_EQ(contentsOf(path), presetFileImage(layoutBank()));
    // Mode 0640 survives the replacement.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"old.qlm"});
}

TEST_F(PresetFileTest, SaveDoesNotReplaceAFileTheUserMayNotWrite) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write every file";
    }
    const fs::path path = write("locked.qlm", Bytes(10, 1));
    // The folder stays writable, so the refusal rests on the file's own read-only mode.
    fs::permissions(path, fs::perms::owner_read);
    const PresetFileSaveResult result = writePresetFile(path, layoutBank());
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("locked.qlm"), std::string::npos) << result.error;
    // The ten old bytes are still there.
    EXPECT_EQ(contentsOf(path), Bytes(10, 1));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"locked.qlm"});
}

TEST_F(PresetFileTest, SaveThroughALinkReplacesTheFileItPointsTo) {
    const fs::path target = write("real.qlm", Bytes(10, 1));
    const fs::path link = dir_ / "link.qlm";
    fs::create_symlink(target, link);
    ASSERT_TRUE(writePresetFile(link, layoutBank()).ok());
    // The link stays a link, and the file it points to gets the new bytes.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contentsOf(target), presetFileImage(layoutBank()));
}

TEST_F(PresetFileTest, FailedSaveReportsAndLeavesNothingBehind) {
    // A folder where the file should go: the replacement fails after the bytes were written.
    fs::create_directory(dir_ / "taken.qlm");
    // The file inside keeps the folder non-empty. directory_iterator does not descend, so
    // filesInDir sees only taken.qlm.
    write("taken.qlm/inside", Bytes(3, 7));
    const PresetFileSaveResult intoFolder = writePresetFile(dir_ / "taken.qlm", layoutBank());
    EXPECT_FALSE(intoFolder.ok());
    EXPECT_NE(intoFolder.error.find("taken.qlm"), std::string::npos) << intoFolder.error;
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.qlm"));
    EXPECT_EQ(contentsOf(dir_ / "taken.qlm/inside"), Bytes(3, 7));

    // A folder that does not exist: nothing can be created.
    const PresetFileSaveResult nowhere = writePresetFile(dir_ / "no/such/folder.qlm", layoutBank());
    EXPECT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error.find("folder.qlm"), std::string::npos) << nowhere.error;

    // Neither failed save left a temporary file in the test folder.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"taken.qlm"});
}

TEST_F(PresetFileTest, SaveThatCannotWriteEveryByteKeepsTheOldFile) {
    MemoryBank oldBank;
    oldBank.memory(1)->setText(PresetText::Name, "Alt");
    const fs::path path = dir_ / "keep.qlm";
    // The old file is written before any limit is set, so it exists complete.
    ASSERT_TRUE(writePresetFile(path, oldBank).ok());

    // Files may grow to 4 KiB only, as on a full disk: the write stops part way.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 4096 bytes is far below the 15541 the new image needs.
    small.rlim_cur = 4096;
    // Ignoring SIGXFSZ keeps the process alive, so the write past the limit fails with an error
    // instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const PresetFileSaveResult result = writePresetFile(path, layoutBank());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("keep.qlm"), std::string::npos) << result.error;
    // The file still holds the bank saved before the limit.
    EXPECT_EQ(contentsOf(path), presetFileImage(oldBank));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"keep.qlm"});
}

} // namespace
} // namespace quelmar
