#pragma once

// The numbered messages a generator window understands, from other generators (switching
// together) and from programs that drive it. They start at the platform's first private message
// number; the right channel's twins of the left channel's settings lie 100 above them.

#include <cstdint>

enum GeneratorMessage : std::uint32_t {
    MsgSwitchOn = 1024,
    MsgSwitchOff = 1025,
    MsgPauseToggle = 1026,
    MsgSyncCheck = 1027,
    MsgSweepLeft = 1030,
    MsgStartFrequencyLeft = 1031,
    MsgStartFrequencyLeftToo = 1032,
    MsgEndFrequencyLeft = 1033,
    MsgDuration = 1034,
    MsgRepeat = 1035,
    MsgLogarithmicLeft = 1036,
    MsgBidirectionalLeft = 1037,
    MsgChannels = 1038,
    MsgPhase = 1039,
    MsgLevelLeft = 1040,
    MsgModulationOnLeft = 1041,
    MsgModPeriods = 1042,
    MsgModDepths = 1043,
    MsgModFunctions = 1044,
    MsgModPhases = 1045,
    MsgWaveFunctionLeft = 1046,
    MsgOutputDevice = 1047,
    MsgMemoryPreset = 1048,
    MsgPerformanceHandshake = 1100,
};

// Added to a left-channel message number to address the right channel.
inline constexpr std::uint32_t RightChannelMessageOffset = 100;
