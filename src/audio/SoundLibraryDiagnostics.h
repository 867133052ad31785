#pragma once

// The sound libraries below PortAudio (ALSA, JACK) print what they find while PortAudio probes
// the devices: dozens of lines about cards, plugins and servers that are simply absent, on every
// start and before the output of `quelmar --list-devices`. What matters of it reaches the
// program anyway, as PortAudio's error codes, which the output reports as messages.
//
// quietSoundLibraryDiagnostics() routes those libraries' own diagnostics to nothing, unless the
// environment variable QUELMAR_DEBUG_AUDIO is 1, for looking into a sound problem. PortAudio
// itself prints the checks that fail inside its host APIs ("Expression '…' failed in
// 'src/hostapi/alsa/…', line: …") straight to the error stream, also from its device thread
// when a sound server goes away, and has no public hook for them: the process's error stream
// is replaced by one that passes every other line on to file descriptor 2 unchanged. The handlers
// are found in the running process, so a PortAudio built without JACK or ALSA simply has fewer to
// quiet. Call it before PortAudio is initialised; calling it again does nothing more.
void quietSoundLibraryDiagnostics();

// Whether QUELMAR_DEBUG_AUDIO=1 asks for the sound libraries' diagnostics.
bool soundLibraryDiagnosticsWanted();
