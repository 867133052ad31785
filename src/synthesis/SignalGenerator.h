#pragma once

#include "synthesis/ChannelState.h"
#include "synthesis/Dither.h"
#include "synthesis/NoiseGenerators.h"
#include "synthesis/PeriodicSignals.h"
#include "synthesis/RandomSource.h"
#include "synthesis/SynthesisTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quelmar {

// What a signal's preparation reads besides the recalculated channel states. The window
// converts its edits; values it cannot read are replaced before they get here
// (cleanMlsLength, mlsSeedValue, phase 0).
struct SignalSetup {
    double rightPhaseDegrees = 0.0;
    std::array<std::uint32_t, kChannelCount> mlsSeeds{1u, 34757u};
    std::array<int, kChannelCount> mlsLengths{16, 16}; // 1 .. 32; other values are cleaned
    // 16 or 24, or 32 for IEEE float samples; anything else counts as 16
    int bits = 16;
    bool stereo = true;
    DitherSetup dither; // off unless asked for
};

struct PrepareReport {
    // A channel's modulation period was 0 and has been set to 1 s; the window shows "1" in
    // the edit, as it does when the period is set to 0 while playing.
    std::array<bool, kChannelCount> modPeriodReset{};
};

// The synthesis state of one generator window: both channels' states and control records, the
// generator-wide values, the shared pink-noise rows and the random source. Everything runs on
// the thread that owns the window; nothing here locks.
//
// Before a signal: recalculateFrequencies (Derivations.h) for both channels, prepareSignal,
// then the gains. While playing: fillBuffer for every buffer the device returns, wrapped by the
// window's guards. For a file: renderExportFrames for TotalSamples frames. The object is a
// plain value: a copy can render ahead without moving the original's pass position.
class SignalGenerator {
public:
    SignalGenerator();                                  // random source seeded from a clock
    explicit SignalGenerator(std::uint64_t randomSeed); // reproducible noise, for tests
    // Restarts the random source from `seed`: two generators so seeded make the same noise.
    void reseedNoise(std::uint64_t seed) { random_ = RandomSource(seed); }

    ChannelState& channel(Channel ch) { return channels_[index(ch)]; }
    const ChannelState& channel(Channel ch) const { return channels_[index(ch)]; }
    ChannelControls& controls(Channel ch) { return controls_[index(ch)]; }
    const ChannelControls& controls(Channel ch) const { return controls_[index(ch)]; }
    GeneratorControls& generatorControls() { return generatorControls_; }
    GeneratorValues& values() { return values_; }
    // The period a channel's periodic wave loops (nullptr: none, the wave is silent). Made
    // beforehand, off the audio path; shared with copies of the generator. A period of the
    // same length as the one before goes on at the same place, so a change while playing
    // keeps the loop's timing; another length starts at its first sample.
    void setPeriod(Channel ch, std::shared_ptr<const Period> period);
    const std::shared_ptr<const Period>& period(Channel ch) const { return periods_[index(ch)]; }
    const GeneratorValues& values() const { return values_; }

    // The state part of a signal's preparation. Call after both frequency recalculations; the
    // amplitude exits may follow. Clears pink rows 0..11, restarts the pass, both phases and the
    // periods' places,
    // offsets the right sawtooth by the phase, resets the modulation gains, loads the MLS
    // registers and sets MaxSample, BytesPerFrame and FloatSamples for the sample format.
    // Float samples are the values themselves, full scale 1: nothing rounds or dithers them.
    PrepareReport prepareSignal(const SignalSetup& setup);

    // The next sample of one channel: `no` is the channel's wave function (its list index).
    // Other values, like Silence, give 0 after the channel's phase and modulation have
    // advanced. The caller advances SampleCounter once per frame.
    std::int32_t WaveFunc(Channel channel, int no);
    // The left channel's path, for mono output (same results as WaveFunc(no)).
    std::int32_t WaveFuncMono(int no);
    // WaveFunc's value before it is rounded to a sample: what a float output writes.
    double WaveValue(Channel channel, int no);

    // The start of a new pass with Repeat on: SampleCounter := 0; each channel in sweep mode
    // (the right one only in stereo) reverses its sweep if bi-directional, else starts it again
    // from its start frequency. Phase runs on, so the waveform stays continuous.
    void restartPass(bool stereo);

    // Fills one output buffer of `size` bytes with whole frames in the prepared format and
    // answers whether it is to be played. The control records are read once for the buffer.
    // Without Repeat, the fill that holds the last frames of the pass pads them with silence
    // and returns true; later fills return false, unless the signal so far is still shorter
    // than the device's ring of `ringBytes` (a short signal plays as the priming buffers).
    // With Repeat a new pass follows the last frame without a gap. Bytes after the last whole
    // frame are zeroed.
    bool fillBuffer(std::uint8_t* buffer, std::size_t size, std::int64_t ringBytes);

    // Frames of a wave file: `frames` frames in the prepared format, computed whatever
    // SampleCounter is, with no pass restart. In stereo the right channel is always computed
    // by its own generator (also with "Same as Left"); each channel's samples are multiplied by
    // its ChannelOn flag. The caller renders exactly TotalSamples frames for one pass.
    void renderExportFrames(std::uint8_t* out, std::int64_t frames);

private:
    struct FrameRules {
        bool repeat;
        bool sameAsLeft;
        bool wholePass; // export: every frame is computed, no end and no restart
    };
    using ControlSnapshot = std::array<ChannelControls, kChannelCount>;

    static constexpr int kAnyWave = -1;
    static constexpr int kMaxBlockSlots = 512; // samples rendered together: 256 stereo frames

    template <Channel Ch> double advance(const ChannelControls& controls);
    template <Channel Ch, WaveFunction Wave> double rawNoise(RandomSource& random);
    // A channel's next value scaled to the output word, before it is rounded.
    template <Channel Ch, WaveFunction Wave>
    double scaledValue(const ChannelControls& controls, RandomSource& random);
    // ... as the channel plays it by itself, and inside a shaped sweep's pass (SweepShape.h).
    template <Channel Ch, WaveFunction Wave>
    double channelValue(const ChannelControls& controls, RandomSource& random);
    template <Channel Ch, WaveFunction Wave>
    double shapedValue(const ChannelControls& controls, RandomSource& random);
    template <Channel Ch>
    double scaledValue(WaveFunction wave, const ChannelControls& controls, RandomSource& random);
    template <Channel Ch, WaveFunction Wave>
    std::int32_t nextSample(const ChannelControls& controls, RandomSource& random);
    template <Channel Ch>
    std::int32_t nextSample(WaveFunction wave, const ChannelControls& controls,
                            RandomSource& random);
    void updateShapers();
    template <WaveFunction Wave, class Out>
    void phaseValues(const double* phases, const double* amplitudes, Out* samples, int count) const;
    double modulationGain(const ChannelState& state, ModFunction function) const;
    template <int SampleBytes, bool Stereo, int FixedWave, bool Dithered, bool Float>
    void renderFrames(std::uint8_t* out, std::int64_t frames, const FrameRules& rules);
    template <int SampleBytes, bool Stereo, bool Float>
    void renderFrames(std::uint8_t* out, std::int64_t frames, const FrameRules& rules);
    void renderFrames(std::uint8_t* out, std::int64_t frames, const FrameRules& rules);
    void restartPass(bool stereo, const ControlSnapshot& controls);

    std::array<ChannelState, kChannelCount> channels_{};
    std::array<ChannelControls, kChannelCount> controls_{};
    GeneratorControls generatorControls_{};
    GeneratorValues values_{};
    PinkRows pinkRows_{};
    std::array<NoiseShaper, kChannelCount> shapers_{};
    RandomSource random_;
    Ditherer dither_;
    std::array<std::shared_ptr<const Period>, kChannelCount> periods_{};
};

} // namespace quelmar
