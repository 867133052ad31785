#pragma once

// How the output stream shows in the sound server (pavucontrol, `pactl list sink-inputs`, a
// PipeWire patchbay): the application name "Quelmar", its icon, the media role "production" and
// a description that carries the generator's number when several run. Without it the stream
// shows as "ALSA plug-in [quelmar]: ALSA Playback" with no icon, indistinguishable from any other
// ALSA program.
//
// The servers' client libraries read their properties from the environment when a connection
// is made (PULSE_PROP for PulseAudio, PIPEWIRE_PROPS for PipeWire's ALSA plug-in); JACK takes
// the client name from PortAudio's JACK extension. Call it before the sound library starts. A
// variable the user has set already is left as it is.

#include <QString>

// `generatorNumber` 1 for the only or first generator; a higher number goes into the
// description.
void nameTheSoundStream(int generatorNumber);

// The property lists as set, for the record: "key='value' ..." (PulseAudio's form) and
// "{ key = "value" ... }" (PipeWire's).
QString pulseStreamProperties(int generatorNumber);
QString pipeWireStreamProperties(int generatorNumber);
