/*
 * Tests the wave writer end to end. MakeWaveHeader builds RIFF or RF64 headers, with optional
 * metadata chunks. WriteWaveFile and WriteFloatWaveFile fill the data block by block from a frame
 * source, report progress, and leave a finished file at the target. A written file is compared
 * with expectedFile, which joins MakeWaveHeader to a position-dependent byte pattern, while
 * chunksOf walks a header's chunks to check their order and sizes. Further tests cover refusals,
 * cancelling, failed writes, links, devices, a named pipe and reading back with soxi; whenever no
 * file is written, the folder must be as it was.
 */
#include "synthesis/WaveFileWriter.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quelmar;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = WaveWriteResult::Status;

// Stereo 16-bit is 4 bytes per frame, which the hand-written PatternSource{4} sources below rely
// on.
const WaveFormat kCdFormat{2, 44100, 16};

// A recognisable byte for every position of the data, so a lost, doubled or shifted block shows.
std::uint8_t patternByte(std::uint64_t frame, std::size_t byteInFrame) {
    // frame * 7 makes neighbouring frames differ and byteInFrame * 31 neighbouring bytes; frame >>
    // 8 breaks the 256-frame period that frame * 7 alone would have as a byte, so a block shifted
    // by 256 frames still shows.
    return static_cast<std::uint8_t>(frame * 7 + byteInFrame * 31 + (frame >> 8));
}

// Frame source that fills each requested span with the pattern. It checks that the span holds
// whole frames and, when blockStarts is set, records each call's first frame.
struct PatternSource {
    std::size_t bytesPerFrame;
    std::vector<std::uint64_t>* blockStarts = nullptr;
    void operator()(std::uint64_t firstFrame, std::span<std::uint8_t> bytes) const {
        // ASSERT_EQ returns only from this call, so a torn span is reported as a failure but the
        // writer carries on.
        ASSERT_EQ(bytes.size() % bytesPerFrame, 0u);
        if (blockStarts)
            blockStarts->push_back(firstFrame);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = patternByte(firstFrame + i / bytesPerFrame, i % bytesPerFrame);
    }
};

// Wraps PatternSource without recording block starts, for tests that check only the bytes.
WaveFrameSource patternSource(const WaveFormat& format) {
    return PatternSource{static_cast<std::size_t>(format.bytesPerFrame())};
}

// The exact file a pattern-filled write must produce: the header, the frames in order, then a zero
// pad byte when the data length is odd. For example, 10001 mono 24-bit frames make 30003 bytes, so
// one pad byte follows.
Bytes expectedFile(const WaveFormat& format, std::uint64_t frames) {
    const WaveHeader header = MakeWaveHeader(format, frames);
    Bytes bytes(header.begin(), header.end());
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    for (std::uint64_t f = 0; f < frames; ++f)
        for (std::size_t b = 0; b < bytesPerFrame; ++b)
            bytes.push_back(patternByte(f, b));
    if (frames * bytesPerFrame % 2 != 0)
        bytes.push_back(0); // the data chunk's pad byte
    return bytes;
}

// Little-endian unsigned number of size bytes; bytes.at throws when reading past the end, so a
// wrong offset becomes a test error instead of a stray read.
std::uint64_t numberAt(const Bytes& bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint64_t(bytes.at(at + std::size_t(i))) << (8 * i);
    return value;
}

// Raw bytes as text, with embedded zeros kept, so a zero terminator can be compared.
std::string textAt(const Bytes& bytes, std::size_t at, std::size_t size) {
    return std::string(bytes.begin() + std::ptrdiff_t(at),
                       bytes.begin() + std::ptrdiff_t(at + size));
}

// The chunks of a header (or of a LIST's body), id and offset of the body, in file order.
struct Chunk {
    std::string id;
    std::size_t body;
    // The size as stored in the chunk header, without the pad byte; in RF64 the data chunk stores
    // the 0xFFFFFFFF marker here.
    std::uint64_t size;
};
// Walks chunk headers while a whole 8-byte header fits before `to`, stepping over each body and
// its pad byte. It stops at data, whose body lies beyond a header-only buffer.
std::vector<Chunk> chunksOf(const Bytes& bytes, std::size_t from, std::size_t to) {
    std::vector<Chunk> chunks;
    for (std::size_t at = from; at + 8 <= to;) {
        Chunk chunk{textAt(bytes, at, 4), at + 8, numberAt(bytes, at + 4, 4)};
        chunks.push_back(chunk);
        if (chunk.id == "data")
            break;
        // An odd size is followed by a pad byte: a 5-byte chunk at offset 12 ends at 12 + 8 + 5 +
        // 1 = 26.
        at = chunk.body + chunk.size + chunk.size % 2;
    }
    return chunks;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs a shell command and returns its standard output; failing to start or a non-zero exit
// throws, which fails the calling test with the command in the message.
std::string run(const std::string& command) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("'" + command + "' failed (is sox installed?)");
    return output;
}

class WaveFileTest : public ::testing::Test {
protected:
    std::vector<std::string> folderEntries() const { return folder_.entries(); }

    // After a refused, cancelled or failed write the folder holds what it held before: the
    // old file unchanged if there was one, and no leftover temporary file.
    void expectFolderAsBefore(const fs::path& path, bool existed) const {
        if (existed) {
            const std::string old = kOldContent;
            EXPECT_EQ(readFile(path), Bytes(old.begin(), old.end()));
            EXPECT_EQ(folderEntries(), std::vector<std::string>{path.filename().string()});
        } else {
            EXPECT_TRUE(folderEntries().empty());
        }
    }

    // Written into files that must survive; expectFolderAsBefore compares against it.
    static constexpr const char* kOldContent = "keep me";
    quelmar::test::TemporaryFolder folder_;
};

// Two headers spelled out byte by byte. Sizes are little-endian, so 88236 = 0x158AC is stored as
// AC 58 01 00.
TEST(WaveHeader, IsWrittenByteByByte) {
    struct Case {
        const char* what;
        WaveFormat format;
        std::uint64_t frames;
        Bytes expected;
    };
    // clang-format off
    const Case cases[] = {
        {"1 s mono 16 bits at 44100 Hz",
         {1, 44100, 16},
         44100,
         {
             'R', 'I', 'F', 'F', 0xAC, 0x58, 0x01, 0x00, // 88200 + 36
             'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',     //
             16, 0, 0, 0,                                // fmt chunk size
             1, 0,                                       // PCM
             1, 0,                                       // one channel
             0x44, 0xAC, 0x00, 0x00,                     // 44100 Hz
             0x88, 0x58, 0x01, 0x00,                     // 88200 bytes per second
             2, 0,                                       // block alignment
             16, 0,                                      // bits per sample
             'd', 'a', 't', 'a', 0x88, 0x58, 0x01, 0x00, // 88200 bytes of samples
         }},
        {"2 s stereo 24 bits at 48000 Hz",
         {2, 48000, 24},
         96000,
         {
             'R', 'I', 'F', 'F', 0x24, 0xCA, 0x08, 0x00, // 576000 + 36
             'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',     //
             16, 0, 0, 0,                                //
             1, 0,                                       //
             2, 0,                                       // two channels
             0x80, 0xBB, 0x00, 0x00,                     // 48000 Hz
             0x00, 0x65, 0x04, 0x00,                     // 288000 bytes per second
             6, 0,                                       // block alignment
             24, 0,                                      // bits per sample
             'd', 'a', 't', 'a', 0x00, 0xCA, 0x08, 0x00, // 576000 bytes of samples
         }},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Both are 44-byte plain headers: integer samples that fit in RIFF get no ds64 or fact
        // chunk.
        const WaveHeader header = MakeWaveHeader(c.format, c.frames);
        EXPECT_EQ(Bytes(header.begin(), header.end()), c.expected) << c.what;
    }
}

// An empty WaveLayoutProblem means a header can be built; for a refused format MakeWaveHeader must
// throw invalid_argument.
TEST(WaveHeader, StoresAnyLengthAsRiffOrRf64AndRefusesOnlyFormats) {
    struct Case {
        const char* what;
        WaveFormat format;
        std::uint64_t frames;
        enum { Riff, Rf64, Refused } layout;
    };
    // The largest plain file: RIFF size = 36 + data bytes (+ the pad byte) <= 2^32 - 1.
    const std::uint64_t stereo24Limit = (kMaxRiffChunkBytes - 36) / 6;
    // In the byte-rate case, 1073741824 Hz at 4 bytes per frame is 2^32 bytes a second, one more
    // than 32 bits hold.
    const Case cases[] = {
        {"largest stereo 24-bit RIFF file", {2, 384000, 24}, stereo24Limit, Case::Riff},
        {"one frame beyond it", {2, 384000, 24}, stereo24Limit + 1, Case::Rf64},
        {"35 minutes at 384 kHz, 24 bits, stereo",
         {2, 384000, 24},
         35ull * 60 * 384000,
         Case::Rf64},
        {"a day at 384 kHz", {2, 384000, 24}, 86400ull * 384000, Case::Rf64},
        {"more frames than 32 bits count", {1, 44100, 16}, 0x100000000ull, Case::Rf64},
        {"more float frames than 32 bits count", {1, 44100, 32, true}, 0x100000000ull, Case::Rf64},
        {"an empty file", {2, 44100, 16}, 0, Case::Riff},
        {"three channels", {3, 44100, 16}, 100, Case::Refused},
        {"8 bits", {1, 44100, 8}, 100, Case::Refused},
        {"16-bit float", {1, 44100, 16, true}, 100, Case::Refused},
        {"no sampling rate", {2, 0, 16}, 100, Case::Refused},
        {"byte rate beyond 32 bits", {2, 0xFFFFFFFFu / 4 + 1, 16}, 100, Case::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string problem = WaveLayoutProblem(c.format, c.frames);
        EXPECT_EQ(problem.empty(), c.layout != Case::Refused) << problem;
        if (c.layout == Case::Refused) {
            EXPECT_THROW(MakeWaveHeader(c.format, c.frames), std::invalid_argument);
            continue;
        }
        // Computed in 64 bits: a day at 384 kHz is 33177600000 frames, 199065600000 bytes at 6 per
        // frame.
        const std::uint64_t dataBytes = c.frames * std::uint64_t(c.format.bytesPerFrame());
        const std::uint64_t pad = dataBytes % 2;
        const Bytes header = MakeWaveHeader(c.format, c.frames);
        const std::uint64_t fileBytes = header.size() + dataBytes + pad;
        // Chunks start after the 12 bytes of RIFF or RF64 id, size word and WAVE.
        const std::vector<Chunk> chunks = chunksOf(header, 12, header.size());
        ASSERT_FALSE(chunks.empty());
        EXPECT_EQ(chunks.back().id, "data");
        // data is the last chunk, and its body starts where the header ends.
        EXPECT_EQ(chunks.back().body, header.size());
        if (c.layout == Case::Riff) {
            EXPECT_EQ(textAt(header, 0, 4), "RIFF");
            // The file size minus the 8 bytes of the id and size word.
            EXPECT_EQ(numberAt(header, 4, 4), fileBytes - 8);
            EXPECT_EQ(chunks.back().size, dataBytes);
        } else {
            // ds64 first, then the plain chunks; every 32-bit size that cannot hold its value
            // says 0xFFFFFFFF and the 64-bit ones hold the truth.
            EXPECT_EQ(textAt(header, 0, 4), "RF64");
            EXPECT_EQ(numberAt(header, 4, 4), 0xFFFFFFFFu);
            ASSERT_EQ(chunks[0].id, "ds64");
            EXPECT_EQ(chunks[0].size, 28u);
            EXPECT_EQ(numberAt(header, chunks[0].body, 8), fileBytes - 8);
            EXPECT_EQ(numberAt(header, chunks[0].body + 8, 8), dataBytes);
            EXPECT_EQ(numberAt(header, chunks[0].body + 16, 8), c.frames);
            // The ds64 table length: no further 64-bit chunk sizes follow.
            EXPECT_EQ(numberAt(header, chunks[0].body + 24, 4), 0u);
            EXPECT_EQ(chunks[1].id, "fmt ");
            EXPECT_EQ(chunks.back().size, 0xFFFFFFFFu);
        }
        // Float samples: the fact chunk counts the frames, "see ds64" past 32 bits.
        const auto fact = std::find_if(chunks.begin(), chunks.end(),
                                       [](const Chunk& chunk) { return chunk.id == "fact"; });
        // A fact chunk is present exactly when the format has float samples.
        ASSERT_EQ(fact != chunks.end(), c.format.floatSamples);
        if (fact != chunks.end()) {
            // For 0x100000000 float frames this is 0xFFFFFFFF.
            EXPECT_EQ(numberAt(header, fact->body, 4),
                      std::min<std::uint64_t>(c.frames, 0xFFFFFFFFu));
        }
    }
}

// With metadata the ds64 chunk's place is held by a JUNK chunk, first after "WAVE" where RF64
// readers look for ds64: a file that grows past 4 GiB changes only the words that say so.
TEST(WaveHeader, MetadataReservesTheDs64PlaceAndCarriesNamesValuesAndCues) {
    WaveMetadata metadata;
    metadata.name = "Gleitsinus 20 Hz – 20 kHz"; // odd length in UTF-8 bytes with its zero
    metadata.software = "Quelmar 9.8.7";
    metadata.created = "2026-12-14";
    metadata.comment = "fInitLeft=20\nfFinalLeft=20000\n";
    metadata.description = std::string(300, 'd'); // longer than the field
    metadata.originator = "Quelmar";
    metadata.originationDate = "2026-12-14";
    metadata.originationTime = "02:03:04";
    metadata.codingHistory = "A=PCM,F=48000,W=24,M=stereo,T=Quelmar 9.8.7\r\n";
    // The fourth cue lies beyond 32 bits of frames and is expected to be left out, leaving three
    // points.
    metadata.cues = {{0, 48000, "L sweep 20 Hz to 20000 Hz"},
                     {12345, 0, "L 100 Hz"},
                     {47999, 0, "L sweep end"},
                     {0x100000000ull, 0, "beyond what a cue can say"}};
    const WaveFormat format{2, 48000, 24};
    const std::uint64_t smallFrames = 48000;
    // 806400000 frames at 6 bytes is 4838400000 bytes, beyond 2^32.
    const std::uint64_t hugeFrames = 35ull * 60 * 384000; // past 4 GiB at any rate
    const Bytes riff = MakeWaveHeader(format, smallFrames, &metadata);
    const Bytes rf64 = MakeWaveHeader(format, hugeFrames, &metadata);
    // Equal sizes mean that growing past 4 GiB rewrites words in place without moving any chunk.
    ASSERT_EQ(riff.size(), rf64.size());
    ASSERT_EQ(riff.size() % 2, 0u);

    const std::vector<Chunk> chunks = chunksOf(riff, 12, riff.size());
    std::vector<std::string> ids;
    for (const Chunk& chunk : chunks)
        ids.push_back(chunk.id);
    EXPECT_EQ(ids,
              (std::vector<std::string>{"JUNK", "fmt ", "bext", "LIST", "cue ", "LIST", "data"}));
    // The RIFF size is the header less its first 8 bytes plus 48000 × 6 = 288000 data bytes, which
    // is even, so there is no pad.
    EXPECT_EQ(numberAt(riff, 4, 4), riff.size() - 8 + smallFrames * 6);
    // The JUNK body is as large as the ds64 body that will replace it.
    EXPECT_EQ(chunks[0].size, kDs64ChunkBytes - 8);

    // Only the RIFF id and size, the ds64 chunk and the data size differ.
    for (std::size_t i = 0; i < riff.size(); ++i) {
        // Bytes allowed to differ: the RIFF id and size, the JUNK or ds64 header with its 28-byte
        // body, and the data size in the header's last 4 bytes.
        const bool sizeWord =
            i < 8 || (i >= chunks[0].body - 8 && i < chunks[0].body + 28) || i >= riff.size() - 4;
        if (!sizeWord) {
            EXPECT_EQ(riff[i], rf64[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(textAt(rf64, 0, 4), "RF64");
    EXPECT_EQ(textAt(rf64, 12, 4), "ds64");
    // In RF64 the ds64 body starts at offset 20, and its second 8-byte word is the data size.
    EXPECT_EQ(numberAt(rf64, 20 + 8, 8), hugeFrames * 6);

    // bext: fixed fields (the description cut to its 256 bytes), version 1, coding history.
    const std::size_t bext = chunks[2].body;
    // bext fields: a 256-byte description, the originator at 256, the date at 320, the time at
    // 330, the version at 346 and the coding history from 602.
    EXPECT_EQ(textAt(riff, bext, 256), std::string(256, 'd'));
    // The originator is zero-padded within its field, so the 8 bytes read include the first zero.
    EXPECT_EQ(textAt(riff, bext + 256, 8), std::string("Quelmar\0", 8));
    EXPECT_EQ(textAt(riff, bext + 320, 10), "2026-12-14");
    EXPECT_EQ(textAt(riff, bext + 330, 8), "02:03:04");
    EXPECT_EQ(numberAt(riff, bext + 346, 2), 1u);
    // The coding history runs from offset 602 to the end of the chunk.
    EXPECT_EQ(textAt(riff, bext + 602, chunks[2].size - 602), metadata.codingHistory);

    // LIST/INFO: each text zero-terminated, each chunk padded to even length.
    const Chunk& info = chunks[3];
    EXPECT_EQ(textAt(riff, info.body, 4), "INFO");
    std::map<std::string, std::string> texts;
    // The INFO list's subchunks follow its 4-byte list type.
    for (const Chunk& text : chunksOf(riff, info.body + 4, info.body + info.size))
        texts[text.id] = textAt(riff, text.body, text.size);
    // Each text is stored with its terminating zero, which the subchunk size counts; the pad byte
    // is not counted.
    EXPECT_EQ(texts["INAM"], metadata.name + '\0');
    EXPECT_EQ(texts["ISFT"], metadata.software + '\0');
    EXPECT_EQ(texts["ICRD"], metadata.created + '\0');
    EXPECT_EQ(texts["ICMT"], metadata.comment + '\0');

    // cue: the three points a cue can hold, numbered from 1, at their frames in the data chunk.
    const std::size_t cue = chunks[4].body;
    // Three points are stored; the one at 2^32 frames is dropped.
    ASSERT_EQ(numberAt(riff, cue, 4), 3u);
    const std::uint64_t frames[] = {0, 12345, 47999};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each cue point is 24 bytes: id, position, the data chunk id, chunk start, block start
        // and sample offset.
        const std::size_t point = cue + 4 + 24 * i;
        EXPECT_EQ(numberAt(riff, point, 4), i + 1);
        EXPECT_EQ(numberAt(riff, point + 4, 4), frames[i]);
        EXPECT_EQ(textAt(riff, point + 8, 4), "data");
        EXPECT_EQ(numberAt(riff, point + 20, 4), frames[i]);
    }
    // LIST/adtl: a label for each point, a region for the first.
    const Chunk& adtl = chunks[5];
    EXPECT_EQ(textAt(riff, adtl.body, 4), "adtl");
    std::vector<std::string> notes;
    // A labl note holds the cue id and text; the ltxt note holds the cue id, the sample length and
    // the purpose id.
    for (const Chunk& note : chunksOf(riff, adtl.body + 4, adtl.body + adtl.size)) {
        if (note.id == "labl")
            notes.push_back("labl " + std::to_string(numberAt(riff, note.body, 4)) + " " +
                            textAt(riff, note.body + 4, note.size - 4));
        else
            notes.push_back(note.id + " " + std::to_string(numberAt(riff, note.body, 4)) + " " +
                            std::to_string(numberAt(riff, note.body + 4, 4)) + " " +
                            textAt(riff, note.body + 8, 4));
    }
    // Only the first cue has a length, 48000, so only it gets an ltxt region with purpose "rgn ".
    EXPECT_EQ(notes, (std::vector<std::string>{
                         std::string("labl 1 L sweep 20 Hz to 20000 Hz") + '\0',
                         "ltxt 1 48000 rgn ",
                         std::string("labl 2 L 100 Hz") + '\0',
                         std::string("labl 3 L sweep end") + '\0',
                     }));
}

// The float fmt chunk is 18 bytes with a zero extension size. 96000 Hz × 8 bytes gives 768000
// bytes a second, and 1001 frames × 8 gives 8008 data bytes, which is even, so there is no pad.
TEST(WaveHeader, FloatSamplesCarryTheirTagAndAFactChunk) {
    const Bytes header = MakeWaveHeader({2, 96000, 32, true}, 1001);
    const std::vector<Chunk> chunks = chunksOf(header, 12, header.size());
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].id, "fmt ");
    EXPECT_EQ(chunks[0].size, 18u);
    EXPECT_EQ(numberAt(header, chunks[0].body, 2), 3u);          // IEEE float
    EXPECT_EQ(numberAt(header, chunks[0].body + 8, 4), 768000u); // bytes per second
    EXPECT_EQ(numberAt(header, chunks[0].body + 12, 2), 8u);     // block alignment
    EXPECT_EQ(numberAt(header, chunks[0].body + 14, 2), 32u);
    EXPECT_EQ(numberAt(header, chunks[0].body + 16, 2), 0u); // no extension
    EXPECT_EQ(chunks[1].id, "fact");
    EXPECT_EQ(numberAt(header, chunks[1].body, 4), 1001u);
    EXPECT_EQ(chunks[2].id, "data");
    EXPECT_EQ(chunks[2].size, 8008u);
}

// A computed signal written as floats: each value the nearest float, none clipped, with the
// float layout's header; a buffer of torn frames is refused and leaves no file.
TEST_F(WaveFileTest, WritesABufferOfValuesAsFloatSamples) {
    // 3.0 and -2.5 lie outside -1 to 1 and must be stored unclipped; 0.1 and -1e-30 check rounding
    // to the nearest float.
    const std::vector<double> values = {0.5, -0.25, 3.0, -1e-30, 0.1, -2.5};
    const std::vector<float> floats(values.begin(), values.end());
    // Both runs write the same path, so the second also replaces the first file.
    for (const bool fromFloats : {false, true}) {
        SCOPED_TRACE(fromFloats ? "floats" : "doubles");
        const fs::path path = folder_ / "filter.wav";
        const WaveWriteResult result =
            fromFloats ? WriteFloatWaveFile(path, 48000, 2, std::span<const float>(floats))
                       : WriteFloatWaveFile(path, 48000, 2, std::span<const double>(values));
        ASSERT_EQ(result.status, Status::Written) << result.message;
        const Bytes file = readFile(path);
        const Bytes header = MakeWaveHeader({2, 48000, 32, true}, 3);
        // Six samples of 4 bytes follow the header.
        ASSERT_EQ(file.size(), header.size() + 24);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto bits = static_cast<std::uint32_t>(numberAt(file, header.size() + 4 * i, 4));
            EXPECT_EQ(bits, std::bit_cast<std::uint32_t>(static_cast<float>(values[i]))) << i;
        }
        const std::string quoted = "'" + path.string() + "'";
        EXPECT_EQ(run("soxi -e " + quoted), "Floating Point PCM\n");
        EXPECT_EQ(run("soxi -s " + quoted), "3\n");
    }
    const WaveWriteResult torn =
        WriteFloatWaveFile(folder_ / "torn.wav", 48000, 2, std::span<const double>(values).first(5));
    EXPECT_EQ(torn.status, Status::Refused);
    EXPECT_EQ(torn.message, "A wave file holds whole frames: 5 samples are not frames of 2 "
                            "channels.");
    EXPECT_EQ(WriteFloatWaveFile(folder_ / "three.wav", 48000, 3, std::span<const double>(values))
                  .status,
              Status::Refused);
    // Neither refusal created a file.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"filter.wav"});
}

TEST_F(WaveFileTest, WritesHeaderAndEveryFrameInOrder) {
    struct Case {
        WaveFormat format;
        std::uint64_t frames;
    };
    const Case cases[] = {
        {{2, 44100, 16}, 25000}, // a last block shorter than the others
        {{1, 48000, 24}, 20000}, // whole blocks only
        {{2, 384000, 24}, 7},    // shorter than one block
        {{1, 44100, 24}, 10001}, // an odd data chunk: a pad byte follows
        {{1, 8000, 16}, 0},      // a header and nothing else
    };
    for (const auto& c : cases) {
        const fs::path path = folder_ / "tone.wav";
        std::vector<std::uint64_t> blockStarts;
        std::vector<std::uint64_t> progressCalls;
        const WaveWriteResult result = WriteWaveFile(
            path, c.format, c.frames,
            PatternSource{static_cast<std::size_t>(c.format.bytesPerFrame()), &blockStarts},
            [&](std::uint64_t done, std::uint64_t total) {
                EXPECT_EQ(total, c.frames);
                progressCalls.push_back(done);
                return true;
            });
        ASSERT_EQ(result.status, Status::Written) << result.message;
        EXPECT_EQ(readFile(path), expectedFile(c.format, c.frames)) << c.frames << " frames";
        std::vector<std::uint64_t> expectedStarts;
        // A source call and a progress call are expected at every kWaveProgressInterval frames
        // from 0, and neither comes for 0 frames.
        for (std::uint64_t f = 0; f < c.frames; f += kWaveProgressInterval)
            expectedStarts.push_back(f);
        EXPECT_EQ(blockStarts, expectedStarts);
        EXPECT_EQ(progressCalls, expectedStarts);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"tone.wav"});
    }
}

TEST_F(WaveFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const fs::path path = folder_ / "old.wav";
    // The old file is longer, so any of its bytes left past the new end would show in the
    // comparison.
    writeText(path, "an older, much longer file that must not shine through the new one");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const WaveWriteResult result = WriteWaveFile(path, kCdFormat, 3, patternSource(kCdFormat));
    ASSERT_EQ(result.status, Status::Written) << result.message;
    EXPECT_EQ(readFile(path), expectedFile(kCdFormat, 3));
    // Mode 0640 set on the old file must carry over to the replacement.
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"old.wav"});
}

TEST_F(WaveFileTest, WritesThroughALinkToTheLinkedFile) {
    fs::create_directory(folder_ / "real");
    writeText(folder_ / "real" / "old.wav", "old");
    struct Case {
        const char* what;
        fs::path linksTo; // relative to the link's folder, or absolute
        fs::path written;
    };
    const Case cases[] = {
        {"an existing file", folder_ / "real" / "old.wav", folder_ / "real" / "old.wav"},
        {"a file not there yet", folder_ / "real" / "new.wav", folder_ / "real" / "new.wav"},
        {"a relative link", "real/relative.wav", folder_ / "real" / "relative.wav"},
        {"a link to a link", "chain.wav", folder_ / "real" / "chained.wav"},
    };
    // chain.wav points on to real/chained.wav, so the last case reaches the file through two
    // links.
    fs::create_symlink(folder_ / "real" / "chained.wav", folder_ / "chain.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path link = folder_ / "link.wav";
        // Clears the previous case's link; remove does nothing when there is none.
        fs::remove(link);
        fs::create_symlink(c.linksTo, link);
        const WaveWriteResult result = WriteWaveFile(link, kCdFormat, 5, patternSource(kCdFormat));
        ASSERT_EQ(result.status, Status::Written) << result.message;
        // The link itself stays a link, so the write went through it, not over it.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(readFile(c.written), expectedFile(kCdFormat, 5));
        // The temporary file lay beside the written one and is gone.
        for (const auto& entry : fs::directory_iterator(folder_ / "real"))
            EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();
    }
}

TEST_F(WaveFileTest, ALinkIntoAMissingFolderIsRefusedAndStays) {
    const fs::path link = folder_ / "link.wav";
    fs::create_symlink(folder_ / "missing" / "tone.wav", link);
    const WaveWriteResult result = WriteWaveFile(link, kCdFormat, 5, patternSource(kCdFormat));
    EXPECT_EQ(result.status, Status::Failed);
    // The message carries the system's text for a missing path.
    EXPECT_NE(result.message.find("No such file or directory"), std::string::npos)
        << result.message;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    // The dangling link is the only entry, so no temporary file was left.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"link.wav"});
}

TEST_F(WaveFileTest, WritesToTheNullDevice) {
    // The null device takes the whole file and must still be a character device afterwards.
    const WaveWriteResult result =
        WriteWaveFile("/dev/null", kCdFormat, 30000, patternSource(kCdFormat));
    EXPECT_EQ(result.status, Status::Written) << result.message;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(WaveFileTest, CancelLeavesNoFileAndAnExistingOneUntouched) {
    for (const bool existed : {false, true}) {
        const fs::path path = folder_ / "cancelled.wav";
        if (existed)
            writeText(path, kOldContent);
        int sourceCalls = 0;
        // Progress returning false cancels the write; the expected 3 source calls tie the cancel
        // point to kWaveProgressInterval.
        const WaveWriteResult result = WriteWaveFile(
            path, kCdFormat, 100000,
            [&](std::uint64_t first, std::span<std::uint8_t> bytes) {
                ++sourceCalls;
                PatternSource{4}(first, bytes);
            },
            [](std::uint64_t done, std::uint64_t) { return done < 30000; });
        EXPECT_EQ(result.status, Status::Cancelled);
        EXPECT_EQ(sourceCalls, 3);
        expectFolderAsBefore(path, existed);
    }
}

TEST_F(WaveFileTest, ACancelFlagSetWhileWritingCancelsAtTheNextBlock) {
    const fs::path path = folder_ / "interrupted.wav";
    int sourceCalls = 0;
    // The flag is set to a signal number, as a handler would set it; the writer is expected to
    // stop at the next block, so the second block is the last one filled.
    WaveCancelFlag cancel = 0;
    const WaveWriteResult result = WriteWaveFile(
        path, kCdFormat, 100000,
        [&](std::uint64_t first, std::span<std::uint8_t> b) {
            if (++sourceCalls == 2)
                cancel = SIGTERM;
            PatternSource{4}(first, b);
        },
        {}, &cancel);
    EXPECT_EQ(result.status, Status::Cancelled);
    EXPECT_EQ(sourceCalls, 2);
    expectFolderAsBefore(path, false);
}

// Three channels are refused before the source runs or any file is opened.
TEST_F(WaveFileTest, RefusalTouchesNothing) {
    const fs::path path = folder_ / "three.wav";
    writeText(path, kOldContent);
    bool sourceCalled = false;
    const WaveWriteResult result =
        WriteWaveFile(path, {3, 48000, 24}, 1000,
                      [&](std::uint64_t, std::span<std::uint8_t>) { sourceCalled = true; });
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_NE(result.message.find("one or two channels"), std::string::npos) << result.message;
    EXPECT_FALSE(sourceCalled);
    expectFolderAsBefore(path, true);
}

// A file past 4 GiB whose size no seek could mend afterwards: into a pipe, header first. The
// reader counts the bytes and keeps the header; the disk is not used.
TEST_F(WaveFileTest, APipeGetsAnRf64FileBeyond4GiB) {
    // 24-bit integer samples and float ones (whose fact chunk then says "see ds64").
    for (const WaveFormat format : {WaveFormat{2, 384000, 24}, WaveFormat{2, 384000, 32, true}}) {
        SCOPED_TRACE(format.bitsPerSample);
        const fs::path fifo = folder_ / "pipe";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const auto frameBytes = std::uint64_t(format.bytesPerFrame());
        // Just over 2^32 bytes of data, rounded down to whole frames: 100001 frames beyond
        // floor(2^32 / frame size).
        const std::uint64_t frames = (0x100000000ull + frameBytes * 100001) / frameBytes;
        const Bytes expectedHeader = MakeWaveHeader(format, frames);

        Bytes head;
        std::uint64_t received = 0;
        // A separate thread reads because opening a FIFO blocks until both ends are open, and the
        // writer would otherwise stall on a full pipe.
        std::thread reader([&] {
            std::FILE* in = std::fopen(fifo.c_str(), "rb");
            ASSERT_NE(in, nullptr);
            std::vector<char> chunk(1 << 20);
            std::size_t got;
            while ((got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0) {
                // Keeps only the header's bytes and counts the rest, so the 4 GiB never sit in
                // memory.
                if (head.size() < expectedHeader.size())
                    head.insert(head.end(), chunk.begin(),
                                chunk.begin() + std::ptrdiff_t(std::min(
                                                    got, expectedHeader.size() - head.size())));
                received += got;
            }
            std::fclose(in);
        });
        const WaveWriteResult result =
            WriteWaveFile(fifo, format, frames, [](std::uint64_t, std::span<std::uint8_t> bytes) {
                std::fill(bytes.begin(), bytes.end(), std::uint8_t(0x55));
            });
        reader.join();
        fs::remove(fifo);
        ASSERT_EQ(result.status, Status::Written) << result.message;
        EXPECT_EQ(head, expectedHeader);
        EXPECT_EQ(textAt(head, 0, 4), "RF64");
        // No pad byte: frames of 6 or 8 bytes make the data length even.
        EXPECT_EQ(received, expectedHeader.size() + frames * frameBytes);
        // The ds64 RIFF size at offset 20 counts every byte after the first 8.
        EXPECT_EQ(numberAt(head, 20, 8), received - 8);
        const std::vector<Chunk> chunks = chunksOf(head, 12, head.size());
        ASSERT_GE(chunks.size(), 3u);
        EXPECT_EQ(chunks[1].id, "fmt ");
        EXPECT_EQ(numberAt(head, chunks[1].body, 2), format.floatSamples ? 3u : 1u);
        if (format.floatSamples) {
            EXPECT_EQ(chunks[2].id, "fact");
            EXPECT_EQ(numberAt(head, chunks[2].body, 4), frames); // below 2^32 frames here
        }
    }
}

// Lets this process write at most `bytes` into any file, so a write fails part way the way a
// full disk makes it fail.
class FileSizeLimit {
public:
    // Ignores SIGXFSZ so that going past the limit makes write fail instead of ending the process;
    // the old handler and limit are kept for the destructor.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered, so the destructor can raise it again.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(WaveFileTest, FailedWriteLeavesNoPartialFile) {
    for (const bool existed : {false, true}) {
        const fs::path path = folder_ / "full.wav";
        if (existed)
            writeText(path, kOldContent);
        WaveWriteResult result;
        {
            // 100000 bytes is far less than the 800000 that 200000 frames of 4 bytes need.
            FileSizeLimit limit(100000);
            result = WriteWaveFile(path, kCdFormat, 200000, patternSource(kCdFormat));
        }
        EXPECT_EQ(result.status, Status::Failed);
        // The message names the target file, not only the reason.
        EXPECT_NE(result.message.find("full.wav"), std::string::npos) << result.message;
        expectFolderAsBefore(path, existed);
    }
}

// /dev/full refuses every write for lack of space, so the failure comes from the device, which
// must still be a character device.
TEST_F(WaveFileTest, DeviceWriteFailureIsReported) {
    const WaveWriteResult result =
        WriteWaveFile("/dev/full", kCdFormat, 100000, patternSource(kCdFormat));
    EXPECT_EQ(result.status, Status::Failed);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(WaveFileTest, CannotCreateIsReportedWithTheReason) {
    struct Case {
        const char* what;
        fs::path path;
    };
    const Case cases[] = {
        {"missing folder", folder_ / "no such folder" / "tone.wav"},
        {"a folder as the target", folder_.path()},
    };
    for (const auto& c : cases) {
        const WaveWriteResult result =
            WriteWaveFile(c.path, kCdFormat, 10, patternSource(kCdFormat));
        EXPECT_EQ(result.status, Status::Failed) << c.what;
        EXPECT_FALSE(result.message.empty()) << c.what;
    }
    EXPECT_TRUE(folderEntries().empty());
}

TEST_F(WaveFileTest, WriteProtectedFileIsNotReplaced) {
    // The superuser can write a file without write permission, so the check would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; run as a normal user to check this";
    const fs::path path = folder_ / "protected.wav";
    writeText(path, kOldContent);
    fs::permissions(path, fs::perms::owner_read);
    const WaveWriteResult result = WriteWaveFile(path, kCdFormat, 10, patternSource(kCdFormat));
    EXPECT_EQ(result.status, Status::Failed);
    expectFolderAsBefore(path, true);
}

// The source's exception passes out of WriteWaveFile with its own type, and no partial file is
// left.
TEST_F(WaveFileTest, SourceExceptionRemovesThePartialFile) {
    const fs::path path = folder_ / "thrown.wav";
    EXPECT_THROW(WriteWaveFile(path, kCdFormat, 50000,
                               [](std::uint64_t first, std::span<std::uint8_t> bytes) {
                                   if (first >= 20000)
                                       throw std::runtime_error("renderer gave up");
                                   PatternSource{4}(first, bytes);
                               }),
                 std::runtime_error);
    EXPECT_TRUE(folderEntries().empty());
}

// Another program reads our files as we mean them: format, length and every sample byte.
TEST_F(WaveFileTest, SoxReadsTheFileBackUnchanged) {
    struct Case {
        WaveFormat format;
        std::uint64_t frames;
        const char* encoding;
    };
    const Case cases[] = {
        {{2, 44100, 16}, 44100, "Signed Integer PCM"},
        {{1, 48000, 24}, 24000, "Signed Integer PCM"},
    };
    for (const auto& c : cases) {
        const fs::path path = folder_ / "readback.wav";
        ASSERT_EQ(WriteWaveFile(path, c.format, c.frames, patternSource(c.format)).status,
                  Status::Written);
        const std::string quoted = "'" + path.string() + "'";
        EXPECT_EQ(run("soxi -c " + quoted), std::to_string(c.format.channels) + "\n");
        EXPECT_EQ(run("soxi -r " + quoted), std::to_string(c.format.sampleRate) + "\n");
        EXPECT_EQ(run("soxi -b " + quoted), std::to_string(c.format.bitsPerSample) + "\n");
        EXPECT_EQ(run("soxi -s " + quoted), std::to_string(c.frames) + "\n");
        EXPECT_EQ(run("soxi -e " + quoted), std::string(c.encoding) + "\n");

        // Decoding to raw gives only the data bytes, which must equal expectedFile after the plain
        // header.
        const std::string raw = run("sox " + quoted + " -t raw -");
        const Bytes expected = expectedFile(c.format, c.frames);
        EXPECT_EQ(Bytes(raw.begin(), raw.end()),
                  Bytes(expected.begin() + kWaveHeaderSize, expected.end()));
    }
}

} // namespace
