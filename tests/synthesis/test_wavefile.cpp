#include "synthesis/WaveFileWriter.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace quelmar;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
using Status = WaveWriteResult::Status;

const WaveFormat kCdFormat{2, 44100, 16};

// A recognisable byte for every position of the data, so a lost, doubled or shifted block shows.
std::uint8_t patternByte(std::uint64_t frame, std::size_t byteInFrame) {
    return static_cast<std::uint8_t>(frame * 7 + byteInFrame * 31 + (frame >> 8));
}

struct PatternSource {
    std::size_t bytesPerFrame;
    std::vector<std::uint64_t>* blockStarts = nullptr;
    void operator()(std::uint64_t firstFrame, std::span<std::uint8_t> bytes) const {
        ASSERT_EQ(bytes.size() % bytesPerFrame, 0u);
        if (blockStarts)
            blockStarts->push_back(firstFrame);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = patternByte(firstFrame + i / bytesPerFrame, i % bytesPerFrame);
    }
};

WaveFrameSource patternSource(const WaveFormat& format) {
    return PatternSource{static_cast<std::size_t>(format.bytesPerFrame())};
}

Bytes expectedFile(const WaveFormat& format, std::uint64_t frames) {
    const WaveHeader header = MakeWaveHeader(format, frames);
    Bytes bytes(header.begin(), header.end());
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    for (std::uint64_t f = 0; f < frames; ++f)
        for (std::size_t b = 0; b < bytesPerFrame; ++b)
            bytes.push_back(patternByte(f, b));
    return bytes;
}

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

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

    static constexpr const char* kOldContent = "keep me";
    quelmar::test::TemporaryFolder folder_;
};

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
        const WaveHeader header = MakeWaveHeader(c.format, c.frames);
        EXPECT_EQ(Bytes(header.begin(), header.end()), c.expected) << c.what;
    }
}

TEST(WaveHeader, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* what;
        WaveFormat format;
        std::uint64_t frames;
        bool storable;
    };
    const std::uint64_t stereo24Limit = kMaxWaveDataBytes / 6;
    const Case cases[] = {
        {"largest stereo 24-bit file", {2, 384000, 24}, stereo24Limit, true},
        {"one frame beyond the RIFF limit", {2, 384000, 24}, stereo24Limit + 1, false},
        {"a day at 384 kHz", {2, 384000, 24}, 86400ull * 384000, false},
        {"more frames than 32 bits count", {1, 44100, 16}, 0x100000000ull, false},
        {"an empty file", {2, 44100, 16}, 0, true},
        {"three channels", {3, 44100, 16}, 100, false},
        {"8 bits", {1, 44100, 8}, 100, false},
        {"no sampling rate", {2, 0, 16}, 100, false},
        {"byte rate beyond 32 bits", {2, 0xFFFFFFFFu / 4 + 1, 16}, 100, false},
    };
    for (const auto& c : cases) {
        const std::string problem = WaveLayoutProblem(c.format, c.frames);
        EXPECT_EQ(problem.empty(), c.storable) << c.what << ": " << problem;
        if (c.storable) {
            const WaveHeader header = MakeWaveHeader(c.format, c.frames);
            const std::uint64_t riffSize = header[4] | header[5] << 8 | header[6] << 16 |
                                           static_cast<std::uint64_t>(header[7]) << 24;
            EXPECT_EQ(riffSize, c.frames * c.format.bytesPerFrame() + 36) << c.what;
        } else {
            EXPECT_THROW(MakeWaveHeader(c.format, c.frames), std::invalid_argument) << c.what;
        }
    }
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
        for (std::uint64_t f = 0; f < c.frames; f += kWaveProgressInterval)
            expectedStarts.push_back(f);
        EXPECT_EQ(blockStarts, expectedStarts);
        EXPECT_EQ(progressCalls, expectedStarts);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"tone.wav"});
    }
}

TEST_F(WaveFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
    const fs::path path = folder_ / "old.wav";
    writeText(path, "an older, much longer file that must not shine through the new one");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const WaveWriteResult result = WriteWaveFile(path, kCdFormat, 3, patternSource(kCdFormat));
    ASSERT_EQ(result.status, Status::Written) << result.message;
    EXPECT_EQ(readFile(path), expectedFile(kCdFormat, 3));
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
    fs::create_symlink(folder_ / "real" / "chained.wav", folder_ / "chain.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path link = folder_ / "link.wav";
        fs::remove(link);
        fs::create_symlink(c.linksTo, link);
        const WaveWriteResult result = WriteWaveFile(link, kCdFormat, 5, patternSource(kCdFormat));
        ASSERT_EQ(result.status, Status::Written) << result.message;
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
    EXPECT_NE(result.message.find("No such file or directory"), std::string::npos)
        << result.message;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"link.wav"});
}

TEST_F(WaveFileTest, WritesToTheNullDevice) {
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

TEST_F(WaveFileTest, RefusalTouchesNothing) {
    const fs::path path = folder_ / "huge.wav";
    writeText(path, kOldContent);
    bool sourceCalled = false;
    const WaveWriteResult result =
        WriteWaveFile(path, {2, 384000, 24}, 86400ull * 384000,
                      [&](std::uint64_t, std::span<std::uint8_t>) { sourceCalled = true; });
    EXPECT_EQ(result.status, Status::Refused);
    EXPECT_NE(result.message.find("at most"), std::string::npos) << result.message;
    // Exact counts: just beyond the limit, rounded figures would read the same on both sides.
    const std::string justBeyond = WaveLayoutProblem({2, 384000, 24}, kMaxWaveDataBytes / 6 + 1);
    EXPECT_NE(justBeyond.find("4294967262 bytes"), std::string::npos) << justBeyond;
    EXPECT_NE(justBeyond.find("4294967259 bytes"), std::string::npos) << justBeyond;
    EXPECT_FALSE(sourceCalled);
    expectFolderAsBefore(path, true);
}

// Lets this process write at most `bytes` into any file, so a write fails part way the way a
// full disk makes it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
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
            FileSizeLimit limit(100000);
            result = WriteWaveFile(path, kCdFormat, 200000, patternSource(kCdFormat));
        }
        EXPECT_EQ(result.status, Status::Failed);
        EXPECT_NE(result.message.find("full.wav"), std::string::npos) << result.message;
        expectFolderAsBefore(path, existed);
    }
}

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
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file; run as a normal user to check this";
    const fs::path path = folder_ / "protected.wav";
    writeText(path, kOldContent);
    fs::permissions(path, fs::perms::owner_read);
    const WaveWriteResult result = WriteWaveFile(path, kCdFormat, 10, patternSource(kCdFormat));
    EXPECT_EQ(result.status, Status::Failed);
    expectFolderAsBefore(path, true);
}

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

        const std::string raw = run("sox " + quoted + " -t raw -");
        const Bytes expected = expectedFile(c.format, c.frames);
        EXPECT_EQ(Bytes(raw.begin(), raw.end()),
                  Bytes(expected.begin() + kWaveHeaderSize, expected.end()));
    }
}

} // namespace
