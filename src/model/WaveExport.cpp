/*
 * Turns the model's prepared signal into wave files and their descriptions. writeWaveFile works
 * out both channels' frequencies again and refuses the export on a model or layout problem.
 * Otherwise it streams frames from the generator through WriteWaveFile, with metadata from
 * exportMetadata, and only after a successful write adds the JSON sidecar for a shaped pass.
 * sweepsOf and sweepFacts find each channel's sweep, and the same facts feed the cue points, the
 * comment's name=value lines and the sidecar, so all three report the same f1, f2, first frame and
 * length. writeInverseFilter builds a separate mono float file from the synchronised sweep's
 * InverseSweepFilter.
 */
#include "model/WaveExport.h"

#include "model/WaveFunctions.h"
#include "storage/TextTable.h"
#include "synthesis/Numbers.h"
#include "synthesis/SweepShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

namespace quelmar {

namespace {

// Up to ten significant digits, so 19920 gives "19920 Hz" and 0.1 gives "0.1 Hz"; the cue labels
// are built from it.
std::string hertz(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g Hz", value);
    return text;
}

// Where one channel's sweep lies in the file and what it is.
struct SweepFacts {
    Channel channel;
    bool logarithmic;
    double f1, f2;           // Hz as the file holds them
    // 0 for an unshaped sweep, which then spans the whole file; for a Sweep-shaped pass, the
    // silence before the sweep.
    std::uint64_t start;     // first frame
    // The whole file's frame count when unshaped; for a Sweep-shaped pass, SweepFrames, at least
    // 1.
    std::uint64_t frames;    // frames from f1 to f2
    double lengthFrames = 0; // L of a synchronised sweep in frames, 0 otherwise
};

// Yields nothing for a channel that is constant, has a wave function outside the table or one
// without frequency fields, or for a file of fewer than two frames. f1 and f2 are StartNorm and
// EndNorm times fs, e.g. 0.0005 × 48000 = 24 Hz.
std::optional<SweepFacts> sweepFacts(const GeneratorModel& model, Channel ch,
                                     std::uint64_t frames) {
    const ChannelValues& values = model.channel(ch);
    const WaveFunctionRow* row = waveFunctionRow(values.waveForm);
    if (values.constant || !row || row->fields != WaveFields::Frequency || frames < 2)
        return std::nullopt;
    const double fs = model.generator().values().fs;
    const ChannelState& state = model.generator().channel(ch);
    // Unshaped: the sweep starts at frame 0 and runs over all frames.
    const SweepFacts facts{ch,     values.logarithmic, state.StartNorm * fs, state.EndNorm * fs, 0,
                           frames, state.SyncLength};
    // Written as a negation so that NaN is rejected along with zero and negative frequencies, none
    // of which the logarithms in addSweepCues and the T formula can take.
    if (!(facts.f1 > 0.0 && facts.f2 > 0.0))
        return std::nullopt;
    if (model.generator().controls(ch).shaping != ChannelControls::Shaping::Sweep)
        return facts;
    // A Sweep-shaped pass places the sweep after the silence before it (Sweep.start) and gives it
    // its own length. The max keeps a zero or negative SweepFrames from making the end cue, at
    // start + frames - 1, wrap below start.
    SweepFacts shaped = facts;
    shaped.start = std::uint64_t(model.generator().values().Sweep.start);
    shaped.frames = std::uint64_t(std::max<std::int64_t>(state.SweepFrames, 1));
    return shaped;
}

// At most one entry per channel, in kChannels order; a channel without a sweep is skipped.
std::vector<SweepFacts> sweepsOf(const GeneratorModel& model, std::uint64_t frames) {
    std::vector<SweepFacts> sweeps;
    for (Channel ch : kChannels) {
        // A right channel that is not independent adds no sweep of its own, and the loop ends
        // there.
        if (ch == Channel::Right && !model.rightChannelIndependent())
            break;
        if (const auto facts = sweepFacts(model, ch, frames))
            sweeps.push_back(*facts);
    }
    return sweeps;
}

// The cue points of one channel's sweep: its start (a region over the sweep), its end, and each
// decade a logarithmic sweep passes, at the frame whose frequency reaches it.
void addSweepCues(const SweepFacts& sweep, std::vector<WaveCue>& cues) {
    const std::string side = sweep.channel == Channel::Left ? "L" : "R";
    const double f1 = sweep.f1;
    const double f2 = sweep.f2;
    // The start cue is a region as long as the sweep, labelled e.g. "L sweep 20 Hz to 20000 Hz";
    // the end cue marks the last frame with length 0.
    cues.push_back({sweep.start, sweep.frames, side + " sweep " + hertz(f1) + " to " + hertz(f2)});
    cues.push_back({sweep.start + sweep.frames - 1, 0, side + " sweep end " + hertz(f2)});
    // Linear sweeps get no decade cues, and f1 == f2 would make span zero.
    if (!sweep.logarithmic || f1 == f2)
        return;
    const double last = double(sweep.frames - 1);
    const double span = std::log(f2 / f1);
    // Decades from 0.1 Hz to 1 MHz, kept only when strictly between the two ends; min and max let
    // a downward sweep qualify too.
    for (int exponent = -1; exponent <= 6; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        if (decade <= std::min(f1, f2) || decade >= std::max(f1, f2))
            continue;
        // A synchronised sweep reaches a frequency f at L·ln(f/f1) frames. Otherwise the position
        // is the logarithmic fraction of the way, times the last frame. E.g. 20 Hz to 20 kHz over
        // 48001 frames puts 100 Hz at 48000 × ln 5 / ln 1000 ≈ 11183.5, rounded to 11184.
        const double frame = sweep.lengthFrames > 0.0
                                 ? std::round(sweep.lengthFrames * std::log(decade / f1))
                                 : std::round(last * std::log(decade / f1) / span);
        cues.push_back({sweep.start + std::uint64_t(frame), 0, side + " " + hertz(decade)});
    }
}

// The "before" and "on right" variants share a name; Off, and any value outside the enum, give
// "off".
const char* markerName(SweepMarker marker) {
    switch (marker) {
    case SweepMarker::ClickBefore:
    case SweepMarker::ClickOnRight:
        return "click";
    case SweepMarker::ChirpBefore:
    case SweepMarker::ChirpOnRight:
        return "chirp";
    case SweepMarker::Off:
        break;
    }
    return "off";
}

bool markerOnRight(SweepMarker marker) {
    return marker == SweepMarker::ClickOnRight || marker == SweepMarker::ChirpOnRight;
}

// True when any channel in kChannels has a shaping other than None. This gates the comment's sweep
// lines, the marker cue and the sidecar.
bool passShaped(const GeneratorModel& model) {
    for (Channel ch : kChannels) {
        if (model.generator().controls(ch).shaping != ChannelControls::Shaping::None)
            return true;
    }
    return false;
}

// Seventeen significant digits, enough for a double to read back as the same value, since these
// lines give exact values.
std::string number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The exact values of a shaped pass's sweeps, for the file's comment: name=value lines.
std::string sweepPassText(const GeneratorModel& model, const std::vector<SweepFacts>& sweeps) {
    const GeneratorValues& values = model.generator().values();
    const double fs = values.fs;
    const SweepTiming& t = values.Sweep;
    std::string text;
    const auto line = [&text](const std::string& name, const std::string& value) {
        text += name + "=" + value + "\n";
    };
    for (const SweepFacts& sweep : sweeps) {
        const std::string side = sweep.channel == Channel::Left ? "Left" : "Right";
        line("sweep." + side + ".f1", number(sweep.f1) + " Hz");
        line("sweep." + side + ".f2", number(sweep.f2) + " Hz");
        line("sweep." + side + ".synchronised", sweep.lengthFrames > 0.0 ? "1" : "0");
        // A synchronised sweep's T follows from L as T = L·ln(f2/f1)/fs. E.g. L of 48000 frames at
        // 48 kHz from 20 Hz to 20 kHz gives ln 1000 ≈ 6.908 s. An unsynchronised sweep lasts from
        // its first to its last frame, (frames - 1)/fs.
        if (sweep.lengthFrames > 0.0) {
            line("sweep." + side + ".L", number(sweep.lengthFrames / fs) + " s");
            line("sweep." + side + ".T",
                 number(sweep.lengthFrames * std::log(sweep.f2 / sweep.f1) / fs) + " s");
        } else {
            line("sweep." + side + ".T", number(double(sweep.frames - 1) / fs) + " s");
        }
        line("sweep." + side + ".startFrame", std::to_string(sweep.start));
        line("sweep." + side + ".frames", std::to_string(sweep.frames));
    }
    // Fades and silences are frame counts, given here in milliseconds: 2400 frames at 48 kHz are
    // 50 ms.
    line("sweep.fadeIn", number(double(t.fadeIn) / fs * 1000.0) + " ms");
    line("sweep.fadeOut", number(double(t.fadeOut) / fs * 1000.0) + " ms");
    line("sweep.silenceBefore", number(double(t.start) / fs * 1000.0) + " ms");
    line("sweep.silenceAfter", number(double(t.silenceAfter) / fs * 1000.0) + " ms");
    line("sweep.marker", markerName(t.marker));
    // The offset is how far the marker lies before the sweep's start, in milliseconds.
    if (t.marker != SweepMarker::Off) {
        line("sweep.marker.channel", markerOnRight(t.marker) ? "right" : "sweep");
        line("sweep.marker.frame", std::to_string(t.markerFrame));
        line("sweep.marker.offset", number(double(t.start - t.markerFrame) / fs * 1000.0) + " ms");
    }
    return text;
}

// strftime writes at most 32 bytes with the terminator; both formats used here give 8 or 10
// characters.
std::string dateText(const std::tm& when, const char* format) {
    char text[32];
    std::strftime(text, sizeof text, format, &when);
    return text;
}

// A JSON string: quotes, backslashes and control characters escaped; UTF-8 as it is.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

// Fixed-order JSON: the file's facts, the marker object, then one object per sweep from sweepsOf,
// with the same T and L that the comment's lines give.
std::string sweepSidecarJson(const GeneratorModel& model, std::uint64_t frames,
                             const std::string& waveName) {
    const GeneratorValues& values = model.generator().values();
    const double fs = values.fs;
    const SweepTiming& t = values.Sweep;
    // Frame counts to milliseconds at the file's rate.
    const auto ms = [fs](std::int64_t count) { return number(double(count) / fs * 1000.0); };
    std::string json = "{\n";
    json += "  \"wave\": " + jsonText(waveName) + ",\n";
    json += "  \"software\": " + jsonText(std::string("Quelmar ") + QUELMAR_VERSION) + ",\n";
    json += "  \"sampleRate\": " + std::to_string(values.fs) + ",\n";
    json += "  \"frames\": " + std::to_string(frames) + ",\n";
    json += "  \"fadeInMs\": " + ms(t.fadeIn) + ",\n";
    json += "  \"fadeOutMs\": " + ms(t.fadeOut) + ",\n";
    json += "  \"silenceBeforeMs\": " + ms(t.start) + ",\n";
    json += "  \"silenceAfterMs\": " + ms(t.silenceAfter) + ",\n";
    json += "  \"marker\": {\"kind\": " + jsonText(markerName(t.marker));
    // With the marker off, the marker object holds its kind alone.
    if (t.marker != SweepMarker::Off) {
        json += ", \"channel\": " + jsonText(markerOnRight(t.marker) ? "right" : "sweep") +
                ", \"frame\": " + std::to_string(t.markerFrame) +
                ", \"frames\": " + std::to_string(t.markerFrames) +
                ", \"offsetToSweepMs\": " + ms(t.start - t.markerFrame);
    }
    json += "},\n  \"sweeps\": [";
    const std::vector<SweepFacts> sweeps = sweepsOf(model, frames);
    for (std::size_t i = 0; i < sweeps.size(); ++i) {
        const SweepFacts& sweep = sweeps[i];
        const bool synchronised = sweep.lengthFrames > 0.0;
        const double seconds = synchronised
                                   ? sweep.lengthFrames * std::log(sweep.f2 / sweep.f1) / fs
                                   : double(sweep.frames - 1) / fs;
        // Every sweep after the first is preceded by a comma, so the array stays valid JSON.
        json += std::string(i == 0 ? "" : ",") + "\n    {\"channel\": " +
                jsonText(sweep.channel == Channel::Left ? "left" : "right") +
                ", \"logarithmic\": " + (sweep.logarithmic ? "true" : "false") +
                ", \"synchronised\": " + (synchronised ? "true" : "false") +
                ", \"f1\": " + number(sweep.f1) + ", \"f2\": " + number(sweep.f2) +
                ", \"T\": " + number(seconds) +
                ", \"L\": " + (synchronised ? number(sweep.lengthFrames / fs) : "null") +
                ", \"startFrame\": " + std::to_string(sweep.start) +
                ", \"frames\": " + std::to_string(sweep.frames) + "}";
    }
    // An empty list closes as "[]" on the same line; otherwise the closing bracket goes on its own
    // line.
    json += sweeps.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return json;
}

// None gives an empty string, which writeWaveFile reads as no problem. Both frequency problems
// share one text, with the channel's word filled in.
std::string exportProblemText(GeneratorModel::ExportProblem problem, const std::string& duration) {
    using Problem = GeneratorModel::ExportProblem;
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::InvalidDuration:
        return fillPlaceholders(programText(ResId::ExportInvalidDuration), duration);
    case Problem::InvalidFrequencyLeft:
    case Problem::InvalidFrequencyRight:
        return fillPlaceholders(programText(ResId::ExportInvalidFrequency),
                                programText(problem == Problem::InvalidFrequencyLeft
                                                ? ResId::ExportLeftChannel
                                                : ResId::ExportRightChannel));
    }
    // Reached only for a value outside the enum.
    return {};
}

WaveFormat exportFormat(const GeneratorModel& model) {
    // Bits per sample come from a whole frame's bytes split over the channels: stereo with 6 bytes
    // per frame gives 6 / 2 × 8 = 24.
    const int channels = model.isStereo() ? 2 : 1;
    const GeneratorValues& values = model.generator().values();
    return {channels, static_cast<std::uint32_t>(values.fs), values.BytesPerFrame / channels * 8,
            values.FloatSamples};
}

WaveMetadata exportMetadata(const GeneratorModel& model, const WaveFormat& format,
                            std::uint64_t frames, const WaveExportOptions& options) {
    // A given time fixes the file's date and time; 0 takes the clock.
    const std::time_t now = options.time != 0 ? options.time : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string software = std::string("Quelmar ") + QUELMAR_VERSION;

    WaveMetadata metadata;
    metadata.name = options.title;
    metadata.software = software;
    metadata.created = dateText(local, "%Y-%m-%d");
    // Every parameter as name=value, one per line, so the comment holds the generator's whole
    // setting.
    for (const Param& param : allParams())
        metadata.comment += parameterName(param) + "=" + model.valueText(param) + "\n";
    metadata.description = options.title;
    metadata.originator = "Quelmar";
    metadata.originationDate = metadata.created;
    metadata.originationTime = dateText(local, "%H:%M:%S");
    // One coding-history line, e.g. "A=PCM,F=48000,W=24,M=stereo,T=...", ended by CR LF.
    metadata.codingHistory =
        "A=" + std::string(format.floatSamples ? "PCM_FLOAT" : "PCM") +
        ",F=" + std::to_string(format.sampleRate) + ",W=" + std::to_string(format.bitsPerSample) +
        ",M=" + (format.channels == 2 ? "stereo" : "mono") + ",T=" + software + "\r\n";
    const std::vector<SweepFacts> sweeps = sweepsOf(model, frames);
    for (const SweepFacts& sweep : sweeps)
        addSweepCues(sweep, metadata.cues);
    // The marker cue is added only for a shaped pass whose marker is on.
    if (passShaped(model)) {
        metadata.comment += sweepPassText(model, sweeps);
        const SweepTiming& t = model.generator().values().Sweep;
        if (t.marker != SweepMarker::Off)
            metadata.cues.push_back(
                {std::uint64_t(t.markerFrame), 0, std::string("marker ") + markerName(t.marker)});
    }
    // The sort is stable, so cues on the same frame keep the order they were added in.
    std::stable_sort(metadata.cues.begin(), metadata.cues.end(),
                     [](const WaveCue& a, const WaveCue& b) { return a.frame < b.frame; });
    return metadata;
}

WaveWriteResult writeWaveFile(GeneratorModel& model, const std::filesystem::path& target,
                              const WaveCancelFlag* cancel, const WaveExportOptions& options) {
    // Both channels' frequencies are worked out again before any of the model's values are read
    // below.
    model.recalculateFrequencies(Channel::Left);
    model.recalculateFrequencies(Channel::Right);
    const WaveFormat format = exportFormat(model);
    const GeneratorValues& values = model.generator().values();
    // A negative TotalSamples counts as zero frames, which then goes to WaveLayoutProblem.
    const auto frames = static_cast<std::uint64_t>(std::max<std::int64_t>(values.TotalSamples, 0));
    // The model's own problem comes first; the layout is asked only when there is none.
    std::string problem = exportProblemText(model.exportProblem(), model.wide().duration);
    if (problem.empty())
        problem = WaveLayoutProblem(format, frames);
    if (!problem.empty())
        return {WaveWriteResult::Status::Refused, problem};
    const auto bytesPerFrame = static_cast<std::size_t>(format.bytesPerFrame());
    SignalGenerator& generator = model.generator();
    // The frame offset is ignored: the generator renders on from where it stopped, so the writer
    // must ask for blocks in order.
    const auto source = [&generator, bytesPerFrame](std::uint64_t, std::span<std::uint8_t> out) {
        generator.renderExportFrames(out.data(),
                                     static_cast<std::int64_t>(out.size() / bytesPerFrame));
    };
    const WaveMetadata metadata =
        options.metadata ? exportMetadata(model, format, frames, options) : WaveMetadata{};
    // Without metadata, the writer gets a null pointer in place of a description.
    const WaveWriteResult written = WriteWaveFile(target, format, frames, source, {}, cancel,
                                                  options.metadata ? &metadata : nullptr);
    // A write that did not end as Written returns as it is, and no sidecar is attempted.
    if (written.status != WaveWriteResult::Status::Written)
        return written;
    // After a written file the sidecar's result is returned, so a sidecar that cannot be written
    // reports Failed even though the wave file exists.
    return writeSweepSidecar(model, target, frames);
}

WaveWriteResult writeSweepSidecar(const GeneratorModel& model, const std::filesystem::path& wave,
                                  std::uint64_t frames) {
    // Beside a file only: a pipe or a device has no place beside it.
    std::error_code error;
    // The error_code overload gives false for a path it cannot inspect instead of throwing.
    // Unshaped passes get no sidecar.
    if (!passShaped(model) || !std::filesystem::is_regular_file(wave, error))
        return {};
    std::filesystem::path sidecar = wave;
    // Same name with .json in place of the extension: tone.wav gives tone.json.
    sidecar.replace_extension(".json");
    std::ofstream out(sidecar, std::ios::binary | std::ios::trunc);
    out << sweepSidecarJson(model, frames, wave.filename().string());
    out.close();
    // Checked after close, so that a failure to flush counts too.
    if (!out)
        return {WaveWriteResult::Status::Failed,
                "The sweep's description " + sidecar.string() + " could not be written."};
    return {};
}

std::string inverseFilterProblem(const GeneratorModel& model) {
    if (model.synchronisedSweepChannel())
        return {};
    return "The inverse filter is made of a synchronised logarithmic sweep upwards "
           "(SyncSweepLeft or SyncSweepRight, a sweep from a lower to a higher frequency); "
           "no channel plays one.";
}

WaveWriteResult writeInverseFilter(const GeneratorModel& model, const std::filesystem::path& target,
                                   const WaveExportOptions& options) {
    const auto channel = model.synchronisedSweepChannel();
    if (!channel)
        return {WaveWriteResult::Status::Refused, inverseFilterProblem(model)};
    const GeneratorValues& values = model.generator().values();
    const ChannelState& sweep = model.generator().channel(*channel);
    // The sweep as a reader of the file sees it: integer samples are read as parts of
    // 2^(bits - 1), float samples as they are.
    const double fullScale = values.FloatSamples ? 1.0 : values.MaxSample + 1.0;
    const InverseSweepFilter filter(sweep, values.Sweep, values.MaxSample * sweep.Gain / fullScale);
    // One double per filter frame, taken from filter.value(n) in order.
    std::vector<double> samples(static_cast<std::size_t>(filter.frames()));
    for (std::size_t n = 0; n < samples.size(); ++n)
        samples[n] = filter.value(std::int64_t(n));
    WaveMetadata metadata;
    if (options.metadata) {
        const WaveFormat format{1, static_cast<std::uint32_t>(values.fs), 32, true};
        metadata = exportMetadata(model, format, samples.size(), options);
        // The cues locate the export's sweeps, which this file does not hold, so they are dropped.
        metadata.cues.clear();
        metadata.comment +=
            "inverse.channel=" + std::string(*channel == Channel::Left ? "Left" : "Right") + "\n";
        // frames - 1 is written as the impulse frame, e.g. 95999 for a filter of 96000 frames.
        metadata.comment += "inverse.impulseFrame=" + std::to_string(filter.frames() - 1) + "\n";
    }
    return WriteFloatWaveFile(target, static_cast<std::uint32_t>(values.fs), 1, samples,
                              options.metadata ? &metadata : nullptr);
}

} // namespace quelmar
