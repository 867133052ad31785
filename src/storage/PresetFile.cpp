/*
 * Turns a preset file's bytes into a PresetFileContents, and builds and writes such bytes from a
 * bank. readPresetFile opens only a regular file, reads at most kMaxPresetFileSize bytes and hands
 * them to parsePresetFile. parsePresetFile tries the obsolete text line, then the current header,
 * then the old header, and otherwise returns the default Foreign result. readRecords cuts records
 * at fixed offsets, and readExtension parses a current file's extension into the memories. Every
 * failure fills both an English message and a translatable PresetFileMessage; loadPresetFile
 * commits only a current file to the caller's bank.
 */
#include "storage/PresetFile.h"

#include "synthesis/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define QUELMAR_HAVE_POSIX 1
#endif

// Marks a text for Qt's translation tools without Qt; the windows translate it when they show it.
#define QT_TRANSLATE_NOOP(context, text) text

namespace quelmar {
namespace fs = std::filesystem;

namespace {

// A span shorter than the text never matches; characters are compared as unsigned bytes.
bool startsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
    return bytes.size() >= text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin(),
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// The obsolete format is a text file; it is known by the first 20 characters of its first line.
bool isObsoleteTextFormat(std::span<const std::uint8_t> bytes) {
    // The first line ends at the first CR or LF, and a file without either counts as one line. A
    // binary file cannot match, because its first byte is the length byte 20, not a letter.
    const auto lineEnd = std::find_if(bytes.begin(), bytes.end(),
                                      [](std::uint8_t b) { return b == '\r' || b == '\n'; });
    const auto line = bytes.first(static_cast<std::size_t>(lineEnd - bytes.begin()));
    return line.size() >= kPresetHeaderObsolete.size() &&
           startsWith(line.first(kPresetHeaderObsolete.size()), kPresetHeaderObsolete);
}

// The binary header: a length byte and that many characters.
bool hasHeader(std::span<const std::uint8_t> bytes, std::string_view header) {
    // Checking against kPresetHeaderSize (the length byte plus 20 characters) also guarantees the
    // bytes that startsWith reads.
    return bytes.size() >= kPresetHeaderSize && bytes[0] == header.size() &&
           startsWith(bytes.subspan(1), header);
}

MemoryPreset currentRecord(std::span<const std::uint8_t> bytes) {
    MemoryPreset::Image image{};
    // readRecords passes exactly one 3880-byte record, so the whole image is overwritten.
    std::copy_n(bytes.begin(), image.size(), image.begin());
    return MemoryPreset(image);
}

MemoryPreset convertedOldRecord(std::span<const std::uint8_t> bytes) {
    MemoryPreset::Image image{};
    // Bytes 3868 to 3879 stay zero until the crest factors and AsLeft are set below.
    std::copy_n(bytes.begin(), MemoryPreset::kOldRecordSize, image.begin());
    MemoryPreset preset(image);
    preset.setItem(PresetItem::PeakRmsL, kConvertedCrestFactorItem);
    preset.setItem(PresetItem::PeakRmsR, kConvertedCrestFactorItem);
    preset.setFlag(PresetFlag::AsLeft, false);
    return preset;
}

// The macro expands to the literal itself, so these pointers hold the untranslated German texts
// that PresetFileMessage carries to the windows.
const char* const kTruncatedText =
    QT_TRANSLATE_NOOP("PresetFile", "Die Preset-Datei ist unvollständig (%1 von %2 Bytes) und "
                                    "wurde nicht geladen. Die Speicher bleiben unverändert.");
const char* const kDamagedExtensionText =
    QT_TRANSLATE_NOOP("PresetFile", "Die Erweiterung der Preset-Datei ist beschädigt; die Datei "
                                    "wurde nicht geladen. Die Speicher bleiben unverändert.");
const char* const kObsoleteText =
    QT_TRANSLATE_NOOP("PresetFile", "Veraltetes Dateiformat, leider nicht lesbar.");
const char* const kOldText =
    QT_TRANSLATE_NOOP("PresetFile", "Dieses Dateiformat ist veraltet, einige Daten fehlen. Bitte "
                                    "speichern Sie die Datei noch einmal im neuen Format ab.");
// %1 the file, %2 the system's reason.
const char* const kOpenFailedText =
    QT_TRANSLATE_NOOP("PresetFile", "Die Datei \"%1\" kann nicht geöffnet werden. %2");
const char* const kReadFailedText =
    QT_TRANSLATE_NOOP("PresetFile", "Die Datei \"%1\" kann nicht gelesen werden. %2");
const char* const kCreateFailedText =
    QT_TRANSLATE_NOOP("PresetFile", "Die Datei \"%1\" kann nicht angelegt werden. %2");
const char* const kWriteFailedText =
    QT_TRANSLATE_NOOP("PresetFile", "Die Datei \"%1\" kann nicht geschrieben werden. %2");
const char* const kNotRegularText = QT_TRANSLATE_NOOP(
    "PresetFile", "Die Datei \"%1\" kann nicht geöffnet werden. Sie ist keine gewöhnliche Datei.");

std::string truncatedMessage(std::size_t size, std::size_t expected) {
    return "Die Preset-Datei ist unvollständig (" + std::to_string(size) + " von " +
           std::to_string(expected) +
           " Bytes) und wurde nicht geladen. Die Speicher bleiben unverändert.";
}

PresetFileContents readRecords(std::span<const std::uint8_t> bytes, PresetFileContents::Kind kind,
                               std::size_t recordSize,
                               MemoryPreset (*toPreset)(std::span<const std::uint8_t>)) {
    PresetFileContents contents;
    // This is 21 + 4 × 3880 = 15541 bytes for a current file, and 21 + 4 × 3868 = 15493 for an old
    // one.
    const std::size_t expected = kPresetHeaderSize + MemoryBank::kMemoryCount * recordSize;
    // For example, a current file of 10000 bytes yields Truncated with "10000 von 15541" and an
    // empty bank.
    if (bytes.size() < expected) {
        contents.kind = PresetFileContents::Kind::Truncated;
        contents.message = truncatedMessage(bytes.size(), expected);
        contents.shown = {kTruncatedText, {std::to_string(bytes.size()), std::to_string(expected)}};
        return contents;
    }
    contents.kind = kind;
    for (std::size_t i = 0; i < contents.bank.memories().size(); ++i) {
        // Memory i starts after the header and the i records before it: in an old file, memory 2
        // starts at 21 + 3868 = 3889. Bytes after the last record are not looked at here.
        contents.bank.memories()[i] =
            toPreset(bytes.subspan(kPresetHeaderSize + i * recordSize, recordSize));
    }
    return contents;
}

std::string damagedExtensionMessage() {
    return "Die Erweiterung der Preset-Datei ist beschädigt; die Datei wurde nicht geladen. Die "
           "Speicher bleiben unverändert.";
}

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{bytes[i]} << (8 * i);
    return value;
}

// Reads the extension after the records into `bank`; false when it is damaged. No extension
// (nothing, or other bytes, after the records) is not damage.
bool readExtension(std::span<const std::uint8_t> rest, MemoryBank& bank) {
    // The length byte plus the 23-character extension header makes 24 bytes, followed by the
    // 4-byte count.
    const std::size_t headerSize = 1 + kPresetExtensionHeader.size();
    // Anything after the records that does not start with this header, including nothing at all,
    // counts as no extension.
    if (rest.size() < headerSize || rest[0] != kPresetExtensionHeader.size() ||
        !startsWith(rest.subspan(1), kPresetExtensionHeader))
        return true;
    // Once the header is present, every shortfall is damage: a missing count, a count above 65536,
    // or fewer bytes than the count. Bytes past the counted text are ignored.
    if (rest.size() < headerSize + 4)
        return false;
    const std::uint32_t size = littleEndian32(rest.subspan(headerSize, 4));
    if (size > kMaxPresetExtensionSize || rest.size() < headerSize + 4 + size)
        return false;
    const auto text = rest.subspan(headerSize + 4, size);
    std::string_view lines(reinterpret_cast<const char*>(text.data()), text.size());
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        // Every line, including the last one, must end with a newline.
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(end + 1);
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // The first tab must sit at index 1, so the memory number is one character, and a second
        // tab must follow.
        if (tab2 == std::string_view::npos || tab1 != 1)
            return false;
        // The character minus '0' gives the number: "2\tgain\t0.5\n" stores "0.5" under "gain" in
        // memory 2. A '5', or an empty name, makes the extension damaged.
        MemoryPreset* memory = bank.memory(line[0] - '0');
        if (!memory || tab2 == tab1 + 1)
            return false;
        // The value runs to the line's end, so a further tab stays in it and an empty value is
        // kept. A repeated name in one memory keeps its last value.
        memory->setExtensionValue(std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                                  std::string(line.substr(tab2 + 1)));
    }
    return true;
}

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

std::string fileError(std::string_view action, const fs::path& path, int error) {
    return "Cannot " + std::string(action) + " file \"" + path.string() + "\". " +
           systemReason(error);
}

// The message of a failed file operation, for the windows.
PresetFileMessage shownFileError(std::string_view action, const fs::path& path, int error) {
    const char* text = action == "read"     ? kReadFailedText
                       : action == "create" ? kCreateFailedText
                       : action == "write"  ? kWriteFailedText
                                            : kOpenFailedText;
    return {text, {path.string(), systemReason(error)}};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

std::string notRegularFileError(const fs::path& path) {
    return "Cannot open file \"" + path.string() + "\". It is not a regular file.";
}

// Marks `contents` as unreadable with the failed operation's message.
void failFile(PresetFileContents& contents, std::string_view action, const fs::path& path,
              int error) {
    contents.kind = PresetFileContents::Kind::Unreadable;
    contents.message = fileError(action, path, error);
    contents.shown = shownFileError(action, path, error);
}

void failNotRegular(PresetFileContents& contents, const fs::path& path) {
    contents.kind = PresetFileContents::Kind::Unreadable;
    contents.message = notRegularFileError(path);
    contents.shown = {kNotRegularText, {path.string()}};
}

// Opens a preset file for reading. Only a regular file is a preset file: a pipe would make the
// read wait for a writer that may never come, and a device never ends. The type is checked on
// the opened file itself, which cannot be swapped after the check, and the opening does not wait
// for a pipe's writer. A file that cannot be opened makes `failure` unreadable.
FileHandle openRegularFile(const fs::path& path, PresetFileContents& failure) {
#ifdef QUELMAR_HAVE_POSIX
    errno = 0;
    // O_NONBLOCK keeps the open itself from waiting on a FIFO without a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        failFile(failure, "open", path, errno);
        return nullptr;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        // A directory is reported with the system's EISDIR text. Every other non-regular type gets
        // the not-regular message, and so does a failed fstat, because its zero-filled status is
        // not a directory.
        if (S_ISDIR(status.st_mode))
            failFile(failure, "open", path, EISDIR);
        else
            failNotRegular(failure, path);
        ::close(descriptor);
        return nullptr;
    }
    // On success the FILE owns the descriptor and fclose closes it; only when fdopen fails is the
    // descriptor closed by hand.
    FileHandle file(::fdopen(descriptor, "rb"));
    if (!file) {
        failFile(failure, "open", path, errno);
        ::close(descriptor);
    }
    return file;
#else
    std::error_code ignored;
    // Here the type is checked by path before opening. A path that does not exist passes, and
    // fopen then reports its errno.
    if (fs::exists(path, ignored) && !fs::is_regular_file(path, ignored)) {
        failNotRegular(failure, path);
        return nullptr;
    }
    errno = 0;
    FileHandle file(std::fopen(path.string().c_str(), "rb"));
    if (!file)
        failFile(failure, "open", path, errno);
    return file;
#endif
}

} // namespace

PresetFileContents parsePresetFile(std::span<const std::uint8_t> bytes) {
    using Kind = PresetFileContents::Kind;
    if (isObsoleteTextFormat(bytes)) {
        return {Kind::Obsolete, std::string(kObsoletePresetFileMessage), {}, {kObsoleteText, {}}};
    }
    if (hasHeader(bytes, kPresetHeaderCurrent)) {
        PresetFileContents contents =
            readRecords(bytes, Kind::Current, MemoryPreset::kRecordSize, currentRecord);
        // The extension is looked for only when all four records are present, right after byte
        // 15541. A damaged extension discards the whole result, so none of its values reach a
        // bank.
        if (contents.kind == Kind::Current &&
            !readExtension(bytes.subspan(kPresetFileSize), contents.bank))
            return {Kind::Truncated, damagedExtensionMessage(), {}, {kDamagedExtensionText, {}}};
        return contents;
    }
    if (hasHeader(bytes, kPresetHeaderOld)) {
        PresetFileContents contents =
            readRecords(bytes, Kind::Old, MemoryPreset::kOldRecordSize, convertedOldRecord);
        // No extension is read for old files, and a truncated old file keeps its truncation
        // message.
        if (contents.kind == Kind::Old) {
            contents.message = kOldPresetFileMessage;
            contents.shown = {kOldText, {}};
        }
        return contents;
    }
    // The default result is Foreign with an empty message, which also covers empty input.
    return {};
}

PresetFileContents readPresetFile(const fs::path& path) {
    PresetFileContents failure;
    const FileHandle file = openRegularFile(path, failure);
    if (!file)
        return failure;
    // No format is longer than this; whatever follows is not read, however large the file.
    std::vector<std::uint8_t> bytes(kMaxPresetFileSize);
    errno = 0;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short count alone only means the file ended; ferror separates that from a failed read.
    if (std::ferror(file.get())) {
        failFile(failure, "read", path, errno);
        return failure;
    }
    bytes.resize(got);
    return parsePresetFile(bytes);
}

PresetFileContents loadPresetFile(const fs::path& path, MemoryBank& bank) {
    PresetFileContents contents = readPresetFile(path);
    // Old contents are returned without being applied, for the caller to convert.
    if (contents.kind == PresetFileContents::Kind::Current) {
        bank = contents.bank;
    }
    return contents;
}

std::vector<std::uint8_t> presetFileImage(const MemoryBank& bank) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kPresetFileSize);
    bytes.push_back(static_cast<std::uint8_t>(kPresetHeaderCurrent.size()));
    bytes.insert(bytes.end(), kPresetHeaderCurrent.begin(), kPresetHeaderCurrent.end());
    std::string extension;
    for (std::size_t i = 0; i < bank.memories().size(); ++i) {
        const MemoryPreset& preset = bank.memories()[i];
        bytes.insert(bytes.end(), preset.image().begin(), preset.image().end());
        // Lines follow memory order and, within a memory, the map's name order.
        for (const auto& [name, value] : preset.extension()) {
            // A line break or tab inside would break the line apart; no value holds one, as
            // the values are numbers.
            std::string clean = value;
            std::replace_if(
                clean.begin(), clean.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
            extension += std::to_string(i + 1) + "\t" + name + "\t" + clean + "\n";
        }
    }
    // With no added values, the result is exactly the 15541 bytes of header and records.
    if (extension.empty())
        return bytes;
    bytes.push_back(static_cast<std::uint8_t>(kPresetExtensionHeader.size()));
    bytes.insert(bytes.end(), kPresetExtensionHeader.begin(), kPresetExtensionHeader.end());
    const auto size = static_cast<std::uint32_t>(extension.size());
    // The count is written in the little-endian order that littleEndian32 reads: 16 bytes of lines
    // give 10 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    bytes.insert(bytes.end(), extension.begin(), extension.end());
    return bytes;
}

PresetFileSaveResult writePresetFile(const fs::path& path, const MemoryBank& bank) {
    ReplacingFile file;
    // A failed open is reported as create, and a failed write or commit as write; each returns at
    // once with both message forms.
    if (const std::error_code error = file.open(path))
        return {fileError("create", path, error.value()),
                shownFileError("create", path, error.value())};
    const std::vector<std::uint8_t> bytes = presetFileImage(bank);
    if (const std::error_code error = file.write(bytes))
        return {fileError("write", path, error.value()),
                shownFileError("write", path, error.value())};
    if (const std::error_code error = file.commit())
        return {fileError("write", path, error.value()),
                shownFileError("write", path, error.value())};
    return {};
}

} // namespace quelmar
