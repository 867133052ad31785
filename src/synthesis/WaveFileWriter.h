#pragma once
// PCM wave files: the 44-byte RIFF/WAVE header and a writer that streams frames from a source
// into a file. The writer knows nothing of synthesis; whoever renders the signal hands it a
// frame source, and the window hands it a progress hook through which the user can cancel.

#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace quelmar {

struct WaveFormat {
    int channels = 2; ///< 1 (mono) or 2 (stereo: left then right in each frame)
    std::uint32_t sampleRate = 44100;
    int bitsPerSample = 16; ///< 16 or 24, little-endian two's complement
    int bytesPerFrame() const { return bitsPerSample / 8 * channels; }
};

inline constexpr std::size_t kWaveHeaderSize = 44;
using WaveHeader = std::array<std::uint8_t, kWaveHeaderSize>;

/// The RIFF size field (sample bytes + 36) is 32 bits wide; no WAV file holds more samples.
inline constexpr std::uint64_t kMaxWaveDataBytes = 0xFFFFFFFFull - 36;

/// Why a file of this format and length cannot be written (in words for the user), or an
/// empty text when it can: an unsupported format, or more sample bytes than kMaxWaveDataBytes.
std::string WaveLayoutProblem(const WaveFormat& format, std::uint64_t frameCount);

/// The header of a file holding `frameCount` frames. Throws std::invalid_argument when
/// WaveLayoutProblem names a problem: a header that cannot tell the truth is never built.
WaveHeader MakeWaveHeader(const WaveFormat& format, std::uint64_t frameCount);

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
/// makes sure its signal has that many frames before it calls.
///
/// The file is written as a ReplacingFile: an existing file is never left half overwritten, a
/// failed or cancelled export leaves nothing behind, and the null device, pipes and the standard
/// output ("-") are written directly, header first, without seeking. A `cancel` flag that is
/// not 0 (set by a signal handler, say, on Ctrl+C) cancels the writing before the next block.
/// An exception from the source or the hook removes the partial file and goes on to the caller.
WaveWriteResult WriteWaveFile(const std::filesystem::path& target, const WaveFormat& format,
                              std::uint64_t frameCount, const WaveFrameSource& source,
                              const WaveProgress& progress = {},
                              const WaveCancelFlag* cancel = nullptr);

} // namespace quelmar
