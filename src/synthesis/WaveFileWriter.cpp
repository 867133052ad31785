/*
 * Writes 16- or 24-bit PCM or 32-bit float wave files, switching to the RF64 layout when the sizes
 * outgrow 32 bits, and optionally adds broadcast, INFO and cue metadata. ChunkWriter builds the
 * little-endian bytes. MakeWaveHeader assembles every chunk up to the data chunk's header,
 * building them a second time with a ds64 chunk when the sizes call for RF64. WriteWaveFile checks
 * the layout, writes that header, then asks the caller's source for frames one block at a time and
 * writes them. It adds a pad byte when the data length is odd and calls commit() only after all of
 * these succeed; any earlier return skips commit().
 */
#include "synthesis/WaveFileWriter.h"

#include "synthesis/ReplacingFile.h"
#include "synthesis/SampleFormat.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace quelmar {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint32_t kSizeInDs64 = 0xFFFFFFFFu; // a size field that says "see ds64"

// Bytes in RIFF's order: little-endian numbers, four-letter ids, chunks padded to even lengths.
class ChunkWriter {
public:
    // The bytes built so far. begin() returns offsets into this vector, so its earlier bytes must
    // stay where they are until the matching end().
    WaveHeader bytes;

    void id(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
    }
    // Writes the lowest byte first and drops any bits above `size` bytes: number(0x0102, 2)
    // appends 02 01.
    void number(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // A text in a field of `size` bytes, cut at a whole UTF-8 character, the rest zero.
    void field(const std::string& text, std::size_t size) {
        std::size_t length = std::min(text.size(), size);
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character.
        // For example, "aé" (61 C3 A9) in a 2-byte field gets length 2, but text[2] is a
        // continuation byte, so length drops to 1 and one zero byte fills the field.
        while (length > 0 && length < text.size() &&
               (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        bytes.insert(bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(length));
        bytes.insert(bytes.end(), size - length, 0);
    }
    // Starts a chunk; end() fills in its size and pads it.
    std::size_t begin(const char (&text)[5]) {
        id(text);
        number(0, 4);
        // The returned offset is just past the size field, so the size that end() computes leaves
        // out the 8-byte chunk header.
        return bytes.size();
    }
    void end(std::size_t start) {
        // The size is taken before the pad byte is pushed, so the pad is never counted, and only
        // its low 32 bits are stored.
        const std::uint64_t size = bytes.size() - start;
        for (int i = 0; i < 4; ++i)
            bytes[start - 4 + std::size_t(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        if (size % 2 != 0)
            bytes.push_back(0);
    }
    // A chunk holding a zero-terminated text.
    void textChunk(const char (&text)[5], const std::string& value) {
        const std::size_t start = begin(text);
        bytes.insert(bytes.end(), value.begin(), value.end());
        bytes.push_back(0);
        end(start);
    }
};

// The fmt chunk: format code, channels, rate, bytes per second, bytes per frame and bits. Float
// files add a zero extension size, which makes the body 18 bytes instead of 16.
void writeFormatChunk(ChunkWriter& out, const WaveFormat& format) {
    const auto bytesPerFrame = static_cast<std::uint32_t>(format.bytesPerFrame());
    const std::size_t start = out.begin("fmt ");
    out.number(format.floatSamples ? kFormatFloat : kFormatPcm, 2);
    out.number(static_cast<std::uint32_t>(format.channels), 2);
    out.number(format.sampleRate, 4);
    // WaveLayoutProblem has already checked that this product fits in 32 bits. With 6 bytes a
    // frame at 48000 Hz it is 288000.
    out.number(format.sampleRate * bytesPerFrame, 4);
    out.number(bytesPerFrame, 2);
    out.number(static_cast<std::uint32_t>(format.bitsPerSample), 2);
    if (format.floatSamples)
        out.number(0, 2); // no extension
    out.end(start);
}

// The fixed fields come to 602 bytes: 256 + 32 + 32 + 10 + 8 + 8 + 2 + 254. The coding history
// follows at its own length, with no terminating zero.
void writeBroadcastChunk(ChunkWriter& out, const WaveMetadata& metadata) {
    const std::size_t start = out.begin("bext");
    out.field(metadata.description, 256);
    out.field(metadata.originator, 32);
    out.field({}, 32); // originator reference
    out.field(metadata.originationDate, 10);
    out.field(metadata.originationTime, 8);
    out.number(0, 8);        // time reference: the first sample is the start
    out.number(1, 2);        // version 1: no loudness values
    out.field({}, 64 + 190); // UMID, reserved
    // A field as long as its text adds no zero bytes.
    out.field(metadata.codingHistory, metadata.codingHistory.size());
    out.end(start);
}

// Only texts that are not empty get a subchunk. If all four are empty, the list still holds the
// bare "INFO" id.
void writeInfoList(ChunkWriter& out, const WaveMetadata& metadata) {
    const std::size_t start = out.begin("LIST");
    out.id("INFO");
    struct Text {
        const char (&id)[5];
        const std::string& value;
    };
    const Text texts[] = {
        {"INAM", metadata.name},
        {"ISFT", metadata.software},
        {"ICRD", metadata.created},
        {"ICMT", metadata.comment},
    };
    for (const Text& text : texts)
        if (!text.value.empty())
            out.textChunk(text.id, text.value);
    out.end(start);
}

// Cues whose frame does not fit in 32 bits are dropped. The rest are numbered from 1 in their
// order, and the adtl labels use the same numbers, so each label points to its cue.
void writeCues(ChunkWriter& out, const std::vector<WaveCue>& all) {
    std::vector<const WaveCue*> cues;
    for (const WaveCue& cue : all)
        if (cue.frame <= 0xFFFFFFFFull)
            cues.push_back(&cue);
    if (cues.empty())
        return;
    const std::size_t cueStart = out.begin("cue ");
    out.number(cues.size(), 4);
    for (std::size_t i = 0; i < cues.size(); ++i) {
        out.number(i + 1, 4); // the id the labels refer to
        out.number(cues[i]->frame, 4);
        out.id("data");
        out.number(0, 4); // chunk start
        out.number(0, 4); // block start
        out.number(cues[i]->frame, 4);
    }
    out.end(cueStart);

    const std::size_t listStart = out.begin("LIST");
    out.id("adtl");
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const std::size_t label = out.begin("labl");
        out.number(i + 1, 4);
        // One byte more than the label zero-terminates it.
        out.field(cues[i]->label, cues[i]->label.size() + 1);
        out.end(label);
        if (cues[i]->length > 0) {
            const std::size_t region = out.begin("ltxt");
            out.number(i + 1, 4);
            // A region longer than 32 bits can count is cut to 0xFFFFFFFF frames.
            out.number(std::min<std::uint64_t>(cues[i]->length, 0xFFFFFFFFull), 4);
            out.id("rgn ");
            out.number(0, 2 * 4); // country, language, dialect, code page
            out.end(region);
        }
    }
    out.end(listStart);
}

template <class Sample>
WaveWriteResult writeFloatSamples(const fs::path& target, std::uint32_t sampleRate, int channels,
                                  std::span<const Sample> samples, const WaveMetadata* metadata) {
    const WaveFormat format{channels, sampleRate, 32, true};
    // When channels is 0 or less this check is skipped and frames is 0; WaveLayoutProblem then
    // refuses the channel count.
    if (channels > 0 && samples.size() % static_cast<std::size_t>(channels) != 0)
        return {WaveWriteResult::Status::Refused,
                "A wave file holds whole frames: " + std::to_string(samples.size()) +
                    " samples are not frames of " + std::to_string(channels) + " channels."};
    const std::uint64_t frames = channels > 0 ? samples.size() / std::size_t(channels) : 0;
    // Fills the span with consecutive samples starting at firstFrame, each one narrowed to float.
    // It moves on by the pointer putFloat returns, so the span has to hold whole samples.
    const auto source = [&](std::uint64_t firstFrame, std::span<std::uint8_t> bytes) {
        const Sample* value = samples.data() + firstFrame * std::uint64_t(channels);
        for (std::uint8_t* out = bytes.data(); out < bytes.data() + bytes.size();)
            out = putFloat(out, static_cast<float>(*value++));
    };
    return WriteWaveFile(target, format, frames, source, {}, nullptr, metadata);
}

WaveWriteResult failure(const char* action, const fs::path& target, std::error_code reason) {
    return {WaveWriteResult::Status::Failed, std::string("Cannot ") + action + " the wave file " +
                                                 target.string() + ": " + reason.message() + "."};
}

} // namespace

// Returns an empty string when the format and length can be written. The frame limit keeps the
// data's bytes below 2^60, so the 64-bit size sums further on cannot overflow.
std::string WaveLayoutProblem(const WaveFormat& format, std::uint64_t frameCount) {
    if (format.channels != 1 && format.channels != 2)
        return "A wave file holds one or two channels, not " + std::to_string(format.channels) +
               ".";
    if (format.floatSamples ? format.bitsPerSample != 32
                            : format.bitsPerSample != 16 && format.bitsPerSample != 24)
        return "A wave file is written with 16 or 24 bits per sample or 32-bit floating point, "
               "not " +
               std::to_string(format.bitsPerSample) + (format.floatSamples ? "-bit float." : ".");
    const auto bytesPerFrame = static_cast<std::uint64_t>(format.bytesPerFrame());
    if (format.sampleRate == 0 || format.sampleRate > 0xFFFFFFFFull / bytesPerFrame)
        return "A wave file cannot be written at a sampling rate of " +
               std::to_string(format.sampleRate) + " Hz.";
    if (frameCount > (UINT64_MAX >> 4) / bytesPerFrame)
        return "A wave file cannot hold " + std::to_string(frameCount) + " frames.";
    return {};
}

std::size_t WaveTrailerSize(const WaveFormat& format, std::uint64_t frameCount) {
    // One pad byte when the data's length is odd: at 3 bytes a frame, 5 frames make 15 bytes and
    // need one pad.
    return (frameCount * static_cast<std::uint64_t>(format.bytesPerFrame())) % 2;
}

WaveHeader MakeWaveHeader(const WaveFormat& format, std::uint64_t frameCount,
                          const WaveMetadata* metadata) {
    // Throws where WriteWaveFile would return Refused, because WriteWaveFile runs the same check
    // first.
    if (const std::string problem = WaveLayoutProblem(format, frameCount); !problem.empty())
        throw std::invalid_argument(problem);
    const std::uint64_t dataBytes = frameCount * static_cast<std::uint64_t>(format.bytesPerFrame());

    // Everything between "WAVE" and the data chunk's header; the ds64 chunk's place (a JUNK
    // chunk with metadata) is reserved first, where RF64 readers look for it.
    const auto chunksWith = [&](bool ds64) {
        ChunkWriter chunks;
        // With metadata a JUNK chunk of the same size takes the ds64 chunk's place. Rebuilding
        // with ds64 then leaves every size unchanged; without metadata, the rebuild adds
        // kDs64ChunkBytes.
        if (ds64 || metadata) {
            const std::size_t start = chunks.begin(ds64 ? "ds64" : "JUNK");
            chunks.bytes.resize(chunks.bytes.size() + kDs64ChunkBytes - 8);
            chunks.end(start);
        }
        writeFormatChunk(chunks, format);
        if (format.floatSamples) {
            const std::size_t start = chunks.begin("fact");
            // frames (samples per channel); past 32 bits the ds64 chunk's count holds them
            chunks.number(std::min<std::uint64_t>(frameCount, kSizeInDs64), 4);
            chunks.end(start);
        }
        if (metadata) {
            writeBroadcastChunk(chunks, *metadata);
            writeInfoList(chunks, *metadata);
            writeCues(chunks, metadata->cues);
        }
        return chunks;
    };
    ChunkWriter chunks = chunksWith(false);
    const auto riffBytes = [&] {
        return 4 + chunks.bytes.size() + 8 + dataBytes + WaveTrailerSize(format, frameCount);
    };
    // The choice is made on the chunks without ds64. riffBytes reads `chunks` by reference, so
    // after the rebuild it counts the ds64 chunk as well.
    const bool rf64 = riffBytes() > kMaxRiffChunkBytes || dataBytes > kMaxRiffChunkBytes;
    if (rf64)
        chunks = chunksWith(true);

    ChunkWriter out;
    out.id(rf64 ? "RF64" : "RIFF");
    // The RIFF size counts "WAVE", the chunks, the data header, the data and the pad, but not the
    // 8 bytes of the RIFF id and size.
    out.number(rf64 ? kSizeInDs64 : riffBytes(), 4);
    out.id("WAVE");
    const std::size_t chunksAt = out.bytes.size();
    out.bytes.insert(out.bytes.end(), chunks.bytes.begin(), chunks.bytes.end());
    out.id("data");
    out.number(rf64 ? kSizeInDs64 : dataBytes, 4);
    if (rf64) {
        // ds64: RIFF size, data size, sample count (frames), no table.
        ChunkWriter sizes;
        sizes.number(riffBytes(), 8);
        sizes.number(dataBytes, 8);
        sizes.number(frameCount, 8);
        // chunksAt + 8 skips the ds64 chunk's id and size, so the three 64-bit numbers land at the
        // start of its body and the bytes after them stay zero.
        std::copy(sizes.bytes.begin(), sizes.bytes.end(),
                  out.bytes.begin() + std::ptrdiff_t(chunksAt + 8));
    }
    return out.bytes;
}

WaveWriteResult WriteWaveFile(const fs::path& target, const WaveFormat& format,
                              std::uint64_t frameCount, const WaveFrameSource& source,
                              const WaveProgress& progress, const WaveCancelFlag* cancel,
                              const WaveMetadata* metadata) {
    // The flag is read again before the file is opened and before each block, and any nonzero
    // value cancels.
    const auto cancelled = [cancel] { return cancel != nullptr && *cancel != 0; };
    if (std::string problem = WaveLayoutProblem(format, frameCount); !problem.empty())
        return {WaveWriteResult::Status::Refused, std::move(problem)};
    // The header is built before the file is opened. Because the layout has just been checked,
    // MakeWaveHeader does not throw here, and a refused layout never gets as far as open().
    const WaveHeader header = MakeWaveHeader(format, frameCount, metadata);

    if (cancelled())
        return {WaveWriteResult::Status::Cancelled, {}};
    ReplacingFile file;
    if (const std::error_code error = file.open(target))
        return failure("create", target, error);
    if (const std::error_code error = file.write(header))
        return failure("write", target, error);
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    // One buffer of at most kWaveProgressInterval frames serves every block. When frameCount is 0
    // the buffer is empty and the loop never runs.
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(std::min(frameCount, kWaveProgressInterval)) * bytesPerFrame);
    for (std::uint64_t done = 0; done < frameCount;) {
        // Progress is reported before each block with the frames done so far, so it is never
        // called with done equal to frameCount. A false return counts as cancelling.
        if (cancelled() || (progress && !progress(done, frameCount)))
            return {WaveWriteResult::Status::Cancelled, {}};
        const auto frames =
            static_cast<std::size_t>(std::min(kWaveProgressInterval, frameCount - done));
        const std::span<std::uint8_t> bytes(block.data(), frames * bytesPerFrame);
        // The source must fill the whole span, because all of its bytes are written.
        source(done, bytes);
        if (const std::error_code error = file.write(bytes))
            return failure("write", target, error);
        done += frames;
    }
    // This pad byte is the same one WaveTrailerSize added to the RIFF size in the header.
    if (WaveTrailerSize(format, frameCount) != 0) {
        const std::uint8_t pad = 0;
        if (const std::error_code error = file.write({&pad, 1}))
            return failure("write", target, error);
    }
    if (const std::error_code error = file.commit())
        return failure("write", target, error);
    return {};
}

// Both overloads share writeFloatSamples, and double samples are narrowed to float there.
WaveWriteResult WriteFloatWaveFile(const fs::path& target, std::uint32_t sampleRate, int channels,
                                   std::span<const double> samples, const WaveMetadata* metadata) {
    return writeFloatSamples(target, sampleRate, channels, samples, metadata);
}

WaveWriteResult WriteFloatWaveFile(const fs::path& target, std::uint32_t sampleRate, int channels,
                                   std::span<const float> samples, const WaveMetadata* metadata) {
    return writeFloatSamples(target, sampleRate, channels, samples, metadata);
}

} // namespace quelmar
