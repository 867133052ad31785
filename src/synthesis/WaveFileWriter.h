#pragma once
// Wave files: the RIFF/WAVE header (the plain 44 bytes, or with the chunks that say what the file
// holds), RF64 for files past 4 GiB, and a writer that streams frames from a source into a file.
// The writer knows nothing of synthesis; whoever renders the signal hands it a frame source and
// the metadata, and the window hands it a progress hook through which the user can cancel.

#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quelmar {

struct WaveFormat {
    int channels = 2; ///< 1 (mono) or 2 (stereo: left then right in each frame)
    std::uint32_t sampleRate = 44100;
    /// 16 or 24: little-endian two's complement; 32 with floatSamples: IEEE single precision
    int bitsPerSample = 16;
    bool floatSamples = false;
    int bytesPerFrame() const { return bitsPerSample / 8 * channels; }
};

/// A point of the signal (a cue point with its label), or a region of `length` frames from it.
struct WaveCue {
    std::uint64_t frame = 0;
    std::uint64_t length = 0; ///< 0: a point; else a region (a labelled text of that length)
    std::string label;
};

/// What a file says about itself besides its samples. Texts are UTF-8.
struct WaveMetadata {
    // LIST/INFO
    std::string name;     ///< INAM
    std::string software; ///< ISFT
    std::string created;  ///< ICRD, "YYYY-MM-DD"
    std::string comment;  ///< ICMT
    // bext (broadcast wave)
    std::string description;     ///< at most 256 bytes are kept
    std::string originator;      ///< at most 32 bytes
    std::string originationDate; ///< "YYYY-MM-DD"
    std::string originationTime; ///< "hh:mm:ss"
    std::string codingHistory;
    // cue + LIST/adtl; points past the 32-bit frame positions a cue can hold are left out
    std::vector<WaveCue> cues;
};

/// The plain header: RIFF, fmt and data, nothing else.
inline constexpr std::size_t kWaveHeaderSize = 44;
/// Everything in front of the samples.
using WaveHeader = std::vector<std::uint8_t>;

/// A RIFF chunk's size field is 32 bits wide; a file whose RIFF or data size does not fit is
/// written as RF64, with the sizes in its ds64 chunk.
inline constexpr std::uint64_t kMaxRiffChunkBytes = 0xFFFFFFFFull;
/// The bytes the ds64 chunk takes (the JUNK chunk that reserves its place in a RIFF file).
inline constexpr std::size_t kDs64ChunkBytes = 8 + 28;

/// Why a file of this format cannot be written (in words for the user), or an empty text when
/// it can: only an unsupported format; any length can be stored.
std::string WaveLayoutProblem(const WaveFormat& format, std::uint64_t frameCount);

/// Everything in front of the samples of a file holding `frameCount` frames: without metadata
/// the plain 44-byte header (a fact chunk added for float samples, a ds64 chunk for RF64), with
/// it a JUNK chunk that reserves the ds64 chunk's place, then fmt, bext, LIST/INFO, cue and
/// LIST/adtl, and the data chunk's header. Throws std::invalid_argument when WaveLayoutProblem
/// names a problem: a header that cannot tell the truth is never built.
WaveHeader MakeWaveHeader(const WaveFormat& format, std::uint64_t frameCount,
                          const WaveMetadata* metadata = nullptr);

/// The bytes after the samples: the pad byte an odd data chunk needs, or none.
std::size_t WaveTrailerSize(const WaveFormat& format, std::uint64_t frameCount);

/// Renders the frames from `firstFrame` on into `frames` (whole frames, completely filled).
using WaveFrameSource =
    std::function<void(std::uint64_t firstFrame, std::span<std::uint8_t> frames)>;

/// Told before every block of kWaveProgressInterval frames (frames done: 0, 10000, 20000...);
/// it may let the user interface breathe. Returning false cancels the writing.
using WaveProgress = std::function<bool(std::uint64_t framesDone, std::uint64_t frameCount)>;
inline constexpr std::uint64_t kWaveProgressInterval = 10000;

/// The flag a signal handler may set to cancel a writing: the only type such a handler may write
/// and the program read without a race.
using WaveCancelFlag = volatile std::sig_atomic_t;

struct WaveWriteResult {
    enum class Status {
        Written,   ///< the file holds the header and all frames
        Cancelled, ///< the progress hook or an interruption said stop; no file is left behind
        Refused,   ///< the format or length cannot be stored; nothing was touched
        Failed,    ///< the file could not be created or written; no partial file is left
    };
    Status status = Status::Written;
    std::string message; ///< for Refused and Failed: what went wrong, in words for the user
};

/// Writes a wave file of exactly `frameCount` frames, the count in its header: the caller
/// makes sure its signal has that many frames before it calls. With `metadata` the file says
/// what it holds (MakeWaveHeader); without, it has the plain layout. The header is complete
/// before the first sample, so a pipe gets the same bytes as a file.
///
/// The file is written as a ReplacingFile: an existing file is never left half overwritten, a
/// failed or cancelled export leaves nothing behind, and the null device, pipes and the standard
/// output ("-") are written directly, header first, without seeking. A `cancel` flag that is
/// not 0 (set by a signal handler, say, on Ctrl+C) cancels the writing before the next block.
/// An exception from the source or the hook removes the partial file and goes on to the caller.
WaveWriteResult WriteWaveFile(const std::filesystem::path& target, const WaveFormat& format,
                              std::uint64_t frameCount, const WaveFrameSource& source,
                              const WaveProgress& progress = {},
                              const WaveCancelFlag* cancel = nullptr,
                              const WaveMetadata* metadata = nullptr);

/// A float wave file (format tag 3, with its fact chunk) of the interleaved frames in `samples`,
/// `channels` to a frame: each value becomes the nearest single-precision float, neither
/// clipped nor dithered, so a computed signal (a filter, say) keeps whatever range it has.
/// Refused when `samples` is not whole frames; otherwise as WriteWaveFile.
WaveWriteResult WriteFloatWaveFile(const std::filesystem::path& target, std::uint32_t sampleRate,
                                   int channels, std::span<const double> samples,
                                   const WaveMetadata* metadata = nullptr);
WaveWriteResult WriteFloatWaveFile(const std::filesystem::path& target, std::uint32_t sampleRate,
                                   int channels, std::span<const float> samples,
                                   const WaveMetadata* metadata = nullptr);

} // namespace quelmar
