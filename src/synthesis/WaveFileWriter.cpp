#include "synthesis/WaveFileWriter.h"

#include "synthesis/ReplacingFile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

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

// Exact counts: near the limit a rounded figure reads the same on both sides of it.
std::string describeBytes(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

WaveWriteResult failure(const char* action, const fs::path& target, std::error_code reason) {
    return {WaveWriteResult::Status::Failed, std::string("Cannot ") + action + " the wave file " +
                                                 target.string() + ": " + reason.message() + "."};
}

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
                              const WaveProgress& progress, const WaveCancelFlag* cancel) {
    const auto cancelled = [cancel] { return cancel != nullptr && *cancel != 0; };
    if (std::string problem = WaveLayoutProblem(format, frameCount); !problem.empty())
        return {WaveWriteResult::Status::Refused, std::move(problem)};
    const WaveHeader header = MakeWaveHeader(format, frameCount);

    if (cancelled())
        return {WaveWriteResult::Status::Cancelled, {}};
    ReplacingFile file;
    if (const std::error_code error = file.open(target))
        return failure("create", target, error);
    if (const std::error_code error = file.write(header))
        return failure("write", target, error);
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    std::vector<std::uint8_t> block(
        static_cast<std::size_t>(std::min(frameCount, kWaveProgressInterval)) * bytesPerFrame);
    for (std::uint64_t done = 0; done < frameCount;) {
        if (cancelled() || (progress && !progress(done, frameCount)))
            return {WaveWriteResult::Status::Cancelled, {}};
        const auto frames =
            static_cast<std::size_t>(std::min(kWaveProgressInterval, frameCount - done));
        const std::span<std::uint8_t> bytes(block.data(), frames * bytesPerFrame);
        source(done, bytes);
        if (const std::error_code error = file.write(bytes))
            return failure("write", target, error);
        done += frames;
    }
    if (const std::error_code error = file.commit())
        return failure("write", target, error);
    return {};
}

} // namespace quelmar
