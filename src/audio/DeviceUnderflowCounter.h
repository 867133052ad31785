#pragma once

#include <cstddef>

// Tells the gaps the device leaves in the sound, from what each callback says: its underflow
// flag and its timing (the time the buffer being filled will be heard lies as far ahead of now
// as the device holds sound before it).
// - PortAudio raises the flag on every callback of the burst that follows an underflow, and,
//   through the ALSA plug-in of a sound server, also on several of the first callbacks while the
//   device starts, holding one callback's buffer at most: silence before the first sound is no
//   gap. Playing, the device holds about its whole latency.
// - The same plug-in, left without data for longer than it holds (the process stalled), starts
//   again without raising the flag, but its first callback finds it holding nothing.
// So the device holds sound once it holds half its latency; after that, a flag or a callback
// that finds it empty is one gap, and the next gap needs sound again first. A host that gives
// no timing holds sound from one flag to the next: there, a burst of flags counts once.
//
// Called on the device thread, once per callback; plain members, no locking.
class DeviceUnderflowCounter {
public:
    // `dacTime` and `currentTime` are the callback's times (seconds, PortAudio's stream clock;
    // both 0 where the host gives none). True when this callback shows a new gap.
    bool onCallback(bool underflowReported, double dacTime, double currentTime) {
        const bool timed = dacTime != 0.0 || currentTime != 0.0;
        const double ahead = dacTime - currentTime;
        bool gap = false;
        if (underflowReported || (timed && ahead < EmptySeconds)) {
            gap = soundSinceLastGap_ || (underflowReported && !timed && !lastReported_);
            soundSinceLastGap_ = false;
        } else if (!timed || ahead > holdingSeconds_) {
            soundSinceLastGap_ = true;
        }
        lastReported_ = underflowReported;
        return gap;
    }
    // A new run: the device starts without sound, and holds sound once the buffer being filled
    // lies more than `holdingSeconds` ahead.
    void reset(double holdingSeconds) {
        holdingSeconds_ = holdingSeconds;
        soundSinceLastGap_ = false;
        lastReported_ = false;
    }

private:
    // Less than this ahead, the buffer being filled is late already.
    static constexpr double EmptySeconds = 0.001;
    double holdingSeconds_ = 0.0;
    bool soundSinceLastGap_ = false;
    bool lastReported_ = false;
};

// Tells the gaps that the program's own late data leaves: callbacks that find less data than
// they play and fill the rest with silence. A callback that plays some data and then silence
// ends the sound it began with, so it starts a new gap also when the callback before it ended in
// silence too; callbacks of nothing but silence continue the gap they are in. Under heavy load
// refills arrive in pieces, and each piece is heard between two silences: every one of those
// silences is a gap of its own.
//
// Called on the device thread, once per callback that is not the end of the data.
class DrySpellCounter {
public:
    // `played` of `wanted` bytes came from the data. True when this callback starts a new gap.
    bool onCallback(std::size_t played, std::size_t wanted) {
        if (played >= wanted) {
            silent_ = false;
            return false;
        }
        const bool gap = played > 0 || !silent_;
        silent_ = true;
        return gap;
    }
    void reset() { silent_ = false; }

private:
    bool silent_ = false; // the last callback ended in silence
};
