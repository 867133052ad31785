#pragma once

#include "synthesis/SynthesisTypes.h"

#include <cstdint>

namespace quelmar {

// The derived synthesis values of one channel. The window's handlers write them from the
// controls; the sample functions advance them. Field names are the program's own, so a reader
// can follow a handler from its description to the code.
struct ChannelState {
    double Phase = 0.0;           // radians, 0 .. 2π
    double PhaseIncrement = 0.0;  // radians per sample: 2π f c / fs
    double TargetIncrement = 0.0; // where the constant-frequency glide heads
    double StartNorm = 0.0;       // start frequency in cycles per sample
    double EndNorm = 0.0;         // end frequency in cycles per sample
    double SweepFactor = 1.0;     // logarithmic sweep: per-sample factor on PhaseIncrement
    double SweepStep = 0.0;       // linear sweep: per-sample addend to PhaseIncrement
    // Half a period of the start frequency in samples. 64 bits, saturated: a very low frequency
    // typed on its way to a valid one must not overflow it.
    std::int64_t PulseLength = 0;
    double Gain = 1.0;    // linear amplitude 10^(dBFS / 20)
    double ModGain = 1.0; // current amplitude-modulation factor
    double ModDepth = 1.0;
    double ModPeriod = 1.0; // seconds
    double ModPhase = 0.0;  // radians
    double SawValue = 0.0;  // last sawtooth value, -1 .. 1
    double CrestExponent = 0.0;
    std::uint32_t MlsRegister = 0;
    std::uint32_t MlsTopBit = 0;
    // The twin tone: two sines with phases of their own (advanced like Phase, in [0, 2π)),
    // increments below 2π, and the shares of the amplitude that the two tones get (together 1,
    // so the peak is that of a sine of the same level).
    double TwinPhase[2] = {0.0, 0.0};
    double TwinIncrement[2] = {0.0, 0.0};
    double TwinShare[2] = {0.8, 0.2};
    // The band-limited wave's harmonic count and wave function the scale was worked out for,
    // and the scale that brings its peak to 1.
    int BandHarmonics = -1;
    int BandWave = -1;
    double BandScale = 0.0;
    // A periodic wave's period (peak 1; owned by the generator, SignalGenerator::setPeriod),
    // its length and the next sample's place in it.
    const double* PeriodSamples = nullptr;
    std::int64_t PeriodLength = 0;
    std::int64_t PeriodPosition = 0;
    std::int32_t ChannelOn = 1; // 0 or 1, a factor on the channel's samples in stereo
    double PhaseOffset = 0.0;   // radians; read for the right channel only
    // The frames one sweep takes, from its start frequency on its first frame to its end
    // frequency on its last; and for the synchronised sweep its length constant L in frames
    // (0: the sweep is not synchronised). See SweepShape.h.
    std::int64_t SweepFrames = 0;
    double SyncLength = 0.0;
};

// Where the sweeps of a shaped pass lie in it (SweepShape.h); all 0 for a pass that is just the
// sweep.
struct SweepTiming {
    std::int64_t start = 0;   // the sweeps' first frame: the silence (and marker) before them
    std::int64_t fadeIn = 0;  // frames of the half-Hann fade at a sweep's start
    std::int64_t fadeOut = 0; // ... and at its end
    std::int64_t silenceAfter = 0;
    SweepMarker marker = SweepMarker::Off;
    std::int64_t markerFrame = 0; // the marker's first frame in the pass
    std::int64_t markerFrames = 0;
};

// The values shared by both channels. Frame counts are 64-bit so that long durations never wrap.
struct GeneratorValues {
    std::int32_t fs = 44100; // sampling rate in Hz
    double c = 1.0;          // frequency correction factor
    std::int64_t SampleCounter = 0;
    std::int64_t TotalSamples = 0; // frames of one signal pass
    // The frames the duration gives: the pass, unless its sweeps are shaped (SweepShape.h).
    std::int64_t DurationFrames = 0;
    std::int32_t MaxSample = 32767; // full scale: 1 for float samples
    std::int32_t BytesPerFrame = 4;
    bool FloatSamples = false; // 32-bit IEEE float instead of integer samples
    SweepTiming Sweep;
};

// The control states the sample functions consult while a signal plays. The window keeps this
// record current from its controls' change events; the buffer fill reads it once per buffer.
struct ChannelControls {
    WaveFunction waveFunction = WaveFunction::Sine;
    bool sweep = false;       // false: the Constant radio is selected
    bool logarithmic = false; // for Sine Pulse and Dirac Pulse: negative polarity
    bool bidirectional = false;
    bool modulationOn = false;
    ModFunction modFunction = ModFunction::Cosine;
    bool bandLimited = false; // square, triangle and sawtooth as their Fourier series below fs/2
    // None: the channel plays as it always did. Sweep: its sweep lies in the pass as
    // GeneratorValues::Sweep says, faded, with silence around it and maybe a marker before it.
    // MarkerOnly: the right channel carries the marker and nothing else.
    enum class Shaping : std::uint8_t { None, Sweep, MarkerOnly };
    Shaping shaping = Shaping::None;
};

// Mono or stereo is not here: the frame layout is fixed by BytesPerFrame when a signal is
// prepared, since the device was opened with that format.
struct GeneratorControls {
    bool sameAsLeft = false;
    bool repeat = false;
};

} // namespace quelmar
