#pragma once
// The calibration of the output in volts: the rms voltage a full-scale sine produces, one value
// per output device, channel and sampling rate, kept in the settings store (group "Calibration").

#include "synthesis/SynthesisTypes.h"

#include <optional>
#include <QString>

// Nothing when that device, channel and rate have no calibration (or a stored value that is not
// a positive number).
std::optional<double> storedFullScaleVolts(const QString& device, quelmar::Channel channel,
                                           int samplingRate);
// False with the store's reason in `problem` when it cannot be written.
bool storeFullScaleVolts(const QString& device, quelmar::Channel channel, int samplingRate,
                         double volts, QString& problem);
