#include "synthesis/WaveFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define QUELMAR_HAVE_POSIX 1
#endif

namespace quelmar {

namespace fs = std::filesystem;

namespace {

void putBytes(WaveHeader& header, std::size_t offset, const char (&text)[5]) {
    std::memcpy(header.data() + offset, text, 4);
}

void putLittleEndian(WaveHeader& header, std::size_t offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        header[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string describeBytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f GiB", static_cast<double>(bytes) / (1u << 30));
    return text;
}

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

WaveWriteResult failure(std::string message) {
    return {WaveWriteResult::Status::Failed, std::move(message)};
}

// The file being written. Unless it is committed, closing it removes what was written under
// the temporary name, on every way out: failure, cancel or an exception from the source.
class PartialFile {
public:
    PartialFile() = default;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile() {
        if (file_)
            std::fclose(file_);
        if (!temporary_.empty()) {
            std::error_code ignored;
            fs::remove(temporary_, ignored);
        }
    }

    // Opens the destination itself (a device or pipe, where a rename makes no sense).
    // Returns 0 or the errno of the failure, as do the other steps.
    int openDirect(const fs::path& destination) {
        file_ = std::fopen(destination.c_str(), "wb");
        return file_ ? 0 : errno;
    }

    // Creates a new file beside the destination under a name nobody else uses.
    int openTemporary(const fs::path& destination) {
        static std::mt19937_64 names{std::random_device{}()};
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A hidden name beside the destination: ".tone.wav.<random>.part".
            char suffix[24];
            std::snprintf(suffix, sizeof suffix, ".%012llx.part",
                          static_cast<unsigned long long>(names() & 0xFFFFFFFFFFFFull));
            fs::path name = ".";
            name += destination.filename();
            name += suffix;
            const fs::path candidate = destination.parent_path() / name;
            // "x": fail rather than open a file that already exists (C11 exclusive creation).
            file_ = std::fopen(candidate.c_str(), "wbx");
            if (file_) {
                temporary_ = candidate;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    bool write(const std::uint8_t* data, std::size_t size) {
        return std::fwrite(data, 1, size, file_) == size;
    }

    // Flushes and closes; for a temporary file also makes it durable and renames it into
    // place. Returns 0 or the errno of the step that failed.
    int commit(const fs::path& destination) {
        int error = 0;
        if (std::fflush(file_) != 0)
            error = errno;
#ifdef QUELMAR_HAVE_POSIX
        if (error == 0 && !temporary_.empty() && ::fsync(::fileno(file_)) != 0)
            error = errno;
#endif
        if (std::fclose(file_) != 0 && error == 0)
            error = errno;
        file_ = nullptr;
        if (error != 0 || temporary_.empty())
            return error;

        std::error_code status;
        const auto existing = fs::status(destination, status);
        if (!status && fs::exists(existing))
            fs::permissions(temporary_, existing.permissions(), status);
        std::error_code renamed;
        fs::rename(temporary_, destination, renamed);
        if (renamed)
            return renamed.value();
        temporary_.clear();
        return 0;
    }

private:
    std::FILE* file_ = nullptr;
    fs::path temporary_;
};

} // namespace

std::string WaveLayoutProblem(const WaveFormat& format, std::uint64_t frameCount) {
    if (format.channels != 1 && format.channels != 2)
        return "A wave file holds one or two channels, not " + std::to_string(format.channels) +
               ".";
    if (format.bitsPerSample != 16 && format.bitsPerSample != 24)
        return "A wave file is written with 16 or 24 bits per sample, not " +
               std::to_string(format.bitsPerSample) + ".";
    const auto bytesPerFrame = static_cast<std::uint64_t>(format.bytesPerFrame());
    if (format.sampleRate == 0 || format.sampleRate > 0xFFFFFFFFull / bytesPerFrame)
        return "A wave file cannot be written at a sampling rate of " +
               std::to_string(format.sampleRate) + " Hz.";
    if (frameCount > kMaxWaveDataBytes / bytesPerFrame)
        return "The signal would need " + describeBytes(frameCount * bytesPerFrame) +
               " of samples, but a wave file holds at most " + describeBytes(kMaxWaveDataBytes) +
               ". Shorten the duration, or choose mono, 16 bits or a lower sampling rate.";
    return {};
}

WaveHeader MakeWaveHeader(const WaveFormat& format, std::uint64_t frameCount) {
    if (const std::string problem = WaveLayoutProblem(format, frameCount); !problem.empty())
        throw std::invalid_argument(problem);
    const auto bytesPerFrame = static_cast<std::uint32_t>(format.bytesPerFrame());
    const auto dataBytes = static_cast<std::uint32_t>(frameCount * bytesPerFrame);
    WaveHeader header{};
    putBytes(header, 0, "RIFF");
    putLittleEndian(header, 4, dataBytes + 36, 4);
    putBytes(header, 8, "WAVE");
    putBytes(header, 12, "fmt ");
    putLittleEndian(header, 16, 16, 4);
    putLittleEndian(header, 20, 1, 2); // PCM
    putLittleEndian(header, 22, static_cast<std::uint32_t>(format.channels), 2);
    putLittleEndian(header, 24, format.sampleRate, 4);
    putLittleEndian(header, 28, format.sampleRate * bytesPerFrame, 4);
    putLittleEndian(header, 32, bytesPerFrame, 2);
    putLittleEndian(header, 34, static_cast<std::uint32_t>(format.bitsPerSample), 2);
    putBytes(header, 36, "data");
    putLittleEndian(header, 40, dataBytes, 4);
    return header;
}

WaveWriteResult WriteWaveFile(const fs::path& target, const WaveFormat& format,
                              std::uint64_t frameCount, const WaveFrameSource& source,
                              const WaveProgress& progress) {
    if (std::string problem = WaveLayoutProblem(format, frameCount); !problem.empty())
        return {WaveWriteResult::Status::Refused, std::move(problem)};
    const WaveHeader header = MakeWaveHeader(format, frameCount);

    // Writing through a link writes the linked file and keeps the link.
    std::error_code error;
    fs::path destination = target;
    if (fs::is_symlink(fs::symlink_status(target, error)))
        destination = fs::weakly_canonical(target, error);
    if (error)
        destination = target;
    const auto existing = fs::status(destination, error);
    if (fs::is_directory(existing))
        return failure("Cannot write the wave file " + target.string() + ": it is a folder.");

#ifdef QUELMAR_HAVE_POSIX
    // The rename would replace a file that the user may not write; refuse as opening it would.
    if (fs::is_regular_file(existing) && ::access(destination.c_str(), W_OK) != 0)
        return failure("Cannot write the wave file " + target.string() + ": " + systemError(errno) +
                       ".");
#endif

    PartialFile file;
    const bool direct = fs::exists(existing) && !fs::is_regular_file(existing);
    if (const int cause = direct ? file.openDirect(destination) : file.openTemporary(destination);
        cause != 0) {
        const fs::path folder =
            destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
        return failure("Cannot create the wave file " + target.string() +
                       (direct ? "" : " in the folder " + folder.string()) + ": " +
                       systemError(cause) + ".");
    }
    const auto writeFailure = [&target](int cause) {
        return failure("Cannot write the wave file " + target.string() + ": " + systemError(cause) +
                       ".");
    };

    if (!file.write(header.data(), header.size()))
        return writeFailure(errno);
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(std::min(frameCount, kWaveProgressInterval)) * bytesPerFrame);
    for (std::uint64_t done = 0; done < frameCount;) {
        if (progress && !progress(done, frameCount))
            return {WaveWriteResult::Status::Cancelled, {}};
        const auto frames =
            static_cast<std::size_t>(std::min(kWaveProgressInterval, frameCount - done));
        const std::span<std::uint8_t> bytes(block.data(), frames * bytesPerFrame);
        source(done, bytes);
        if (!file.write(bytes.data(), bytes.size()))
            return writeFailure(errno);
        done += frames;
    }
    if (const int cause = file.commit(destination); cause != 0)
        return writeFailure(cause);
    return {};
}

} // namespace quelmar
