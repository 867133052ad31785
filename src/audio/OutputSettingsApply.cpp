// The output settings handed to the streaming component. Apart from the rest of the record's
// functions, which need Qt Core alone: the export from the command line reads the stored output
// settings through them without the sound library.
#include "audio/OutputSettings.h"
#include "audio/TAudioOut.h"

void applyOutputSettings(const OutputSettings& s, TAudioIO& out) {
    out.setFrameRate(s.fs);
    out.setQuantization(s.quantisation());
    out.setNumBuffers(s.bufferCount());
    out.setBufferSize(s.bufferSize());
}
