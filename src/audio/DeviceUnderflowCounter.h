#pragma once

// Tells the device's underflow reports that are gaps in the sound from those that are not.
// PortAudio raises its underflow flag on every callback of the burst that follows an underflow,
// and, through the ALSA plug-in of a sound server, also on several of the first callbacks while
// the device starts, before it has played anything: silence before the first sound is no gap.
// So a report counts only when the device held sound since the last one counted, and whether
// it did is read from the callback's timing: the time the buffer being filled will be heard lies
// as far ahead of now as the device holds sound before it. While starting, that plug-in holds
// one callback's buffer at most, and reports underflows in between; playing, it holds about its
// whole latency. So the device holds sound once it holds half its latency. A host that gives no
// timing holds sound from one report to the next: there, a burst of reports counts once.
//
// Called on the device thread, once per callback; plain members, no locking.
class DeviceUnderflowCounter {
public:
    // `dacTime` and `currentTime` are the callback's times (seconds, PortAudio's stream clock;
    // both 0 where the host gives none). True when this callback's report is a new gap.
    bool onCallback(bool underflowReported, double dacTime, double currentTime) {
        const bool timed = dacTime != 0.0 || currentTime != 0.0;
        bool gap = false;
        if (underflowReported) {
            gap = soundSinceLastGap_ || (!timed && !lastReported_);
            soundSinceLastGap_ = false;
        } else if (!timed || dacTime - currentTime > holdingSeconds_) {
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
    double holdingSeconds_ = 0.0;
    bool soundSinceLastGap_ = false;
    bool lastReported_ = false;
};
