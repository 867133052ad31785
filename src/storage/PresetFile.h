#pragma once

#include "storage/MemoryPreset.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Preset files (".qlm"): a 21-byte header, a length byte and the header text, followed by the four
// memory records, memory 1 to 4. Values added after the record's layout was fixed follow the
// records as an extension, only when a memory holds one: a length byte and the text
// "QLM Preset Extension V1", a 32-bit little-endian byte count, then that many bytes of UTF-8
// lines "memory<TAB>name<TAB>value" (memory 1 to 4). A reader that takes only the records
// (every reader before the extension) ignores what follows them and reads the known parts. The
// current format carries 3880-byte records; the older one 3868-byte records, which are converted;
// the oldest, a text format, is only recognised.
namespace quelmar {

inline constexpr std::string_view kPresetHeaderCurrent = "QLM Preset File V4.1";
inline constexpr std::string_view kPresetHeaderOld = "QLM Preset File V3.6";
inline constexpr std::string_view kPresetHeaderObsolete = "QLM Preset File V3.2";
inline constexpr std::size_t kPresetHeaderSize = 21;
inline constexpr std::size_t kPresetFileSize =
    kPresetHeaderSize + MemoryBank::kMemoryCount * MemoryPreset::kRecordSize; // 15541
inline constexpr std::size_t kOldPresetFileSize =
    kPresetHeaderSize + MemoryBank::kMemoryCount * MemoryPreset::kOldRecordSize; // 15493

inline constexpr std::string_view kPresetExtensionHeader = "QLM Preset Extension V1";
// Far more than the values of four memories need; a larger count marks a damaged file.
inline constexpr std::size_t kMaxPresetExtensionSize = 1 << 16;
inline constexpr std::size_t kMaxPresetFileSize =
    kPresetFileSize + 1 + kPresetExtensionHeader.size() + 4 + kMaxPresetExtensionSize;

inline constexpr std::string_view kObsoletePresetFileMessage = "Obsolete file format, sorry.";
inline constexpr std::string_view kOldPresetFileMessage =
    "Dieses Dateiformat ist veraltet, einige Daten fehlen. Bitte speichern Sie die Datei noch "
    "einmal im neuen Format ab.";

// A message of the preset files for the windows: its German text with %1, %2 ... for the
// arguments (marked for Qt's translation tools under the context "PresetFile", so the windows
// show it in their language) and the arguments in order. `text` is nullptr for no message.
struct PresetFileMessage {
    const char* text = nullptr;
    std::vector<std::string> arguments;
};

// The crest-factor item ("4:1") that converted memories get on both channels.
inline constexpr std::int32_t kConvertedCrestFactorItem = 3;

struct PresetFileContents {
    enum class Kind {
        // The four records as the file holds them, every byte: commit `bank` to the window's
        // bank as it is and caption the memory buttons with the names.
        Current,
        // An older file. `message` is to be shown first; `bank` holds its four records widened
        // to the current layout with crest factor item 3 on both channels and Same as Left off,
        // which is what conversion through the controls gives them.
        Old,
        // The obsolete text format: show `message`, change nothing.
        Obsolete,
        // A known header but fewer bytes than its four records need: show `message`, change
        // nothing. Taking what there is would leave the bank half old, half new.
        Truncated,
        // Not a preset file (any other header, an empty file): ignore it without a word.
        Foreign,
        // The file could not be opened or read: show `message`, change nothing.
        Unreadable,
    };

    Kind kind = Kind::Foreign;
    std::string message; // as the command line prints it
    MemoryBank bank;
    PresetFileMessage shown; // `message` for the windows
};

// What a file's bytes hold: the records, and the extension when one follows them. Other bytes
// after the records are ignored; an extension that is cut short or not of lines of three parts
// makes the file Truncated (with a message), as the records would.
PresetFileContents parsePresetFile(std::span<const std::uint8_t> bytes);

// Reads a preset file into a separate result, so the caller's bank changes only when the whole
// file was good.
PresetFileContents readPresetFile(const std::filesystem::path& path);

// readPresetFile, and for a current-format file `bank` takes its records; after any other
// outcome `bank` is as it was. Older files are converted by the caller through the controls.
PresetFileContents loadPresetFile(const std::filesystem::path& path, MemoryBank& bank);

// The bytes of a current-format file holding `bank`, records copied byte for byte: 15541 bytes,
// and the extension after them when any memory holds an added value.
std::vector<std::uint8_t> presetFileImage(const MemoryBank& bank);

struct PresetFileSaveResult {
    std::string error; // empty on success, else the text to show
    PresetFileMessage shown; // `error` for the windows
    bool ok() const { return error.empty(); }
};

// Writes `bank` as a current-format file. The bytes go to a temporary file beside the target,
// which then replaces the target in one step: a failed save leaves the old file as it was and no
// partial file behind.
PresetFileSaveResult writePresetFile(const std::filesystem::path& path, const MemoryBank& bank);

} // namespace quelmar
