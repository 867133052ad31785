#pragma once
// What the generator model asks of whoever holds it: the output it may have to stop, the
// questions and messages only a window can show, and the drawing that follows a change. Every
// hook does nothing by default, which is what a run without a window needs.

#include "model/Parameters.h"
#include "synthesis/SynthesisTypes.h"

#include <string>

namespace quelmar {

class ModelHost {
public:
    virtual ~ModelHost() = default;

    // --- the output ---------------------------------------------------------------------------
    virtual bool outputActive() const { return false; }
    virtual void stopAtOnce() {}
    virtual int outputDeviceCount() const { return 0; }
    // The output settings' sampling rate and correction factor in force, read at each
    // derivation; 0 keeps the model's own (setOutputValues).
    virtual int outputRate() const { return 0; }
    virtual double outputCorrection() const { return 1.0; }
    // The user's decimal separator now; `own` is the one the model was made with.
    virtual char decimalSeparator(char own) const { return own; }

    // --- the view -------------------------------------------------------------------------------
    // A value changed by the model (a handler's cascade, a recall, a clean-up).
    virtual void valueChanged(Param) {}
    // The layout steps of the window, in the order the handlers reach them.
    virtual void waveFormLayout(Channel) {}
    virtual void constantSweepLayout(Channel) {}
    virtual void loopLayout() {}
    virtual void channelsLayout() {}
    virtual void monoLayout() {}
    virtual void modulationLayout(Channel) {}
    virtual void channelOnLayout(bool anyChannelOn) { (void)anyChannelOn; }
    virtual void announceStartFrequency(Channel, double hertz) { (void)hertz; }
    virtual void announceFrequencies() {}
    // A channel's period (multitone, periodic noise) was made anew or dropped.
    virtual void periodChanged(Channel) {}
    virtual void announceRightChannelIndependence(bool independent) { (void)independent; }
    // The reset puts the frequency slider's range back.
    virtual void sliderRangeReset() {}
    // How many entries the output device list has (a stored index beyond them is not taken).
    virtual int deviceListCount() const { return 1; }

    // --- questions
    // -------------------------------------------------------------------------------- A frequency
    // edit held no number; the standard value follows.
    virtual void invalidFrequency(Channel, bool start, const std::string& text,
                                  const std::string& standard) {
        (void)start;
        (void)text;
        (void)standard;
    }
    // A frequency above half the sampling rate was left in an edit.
    virtual void aboveNyquist() {}
};

} // namespace quelmar
