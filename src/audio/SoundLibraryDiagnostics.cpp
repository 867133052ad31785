#include "audio/SoundLibraryDiagnostics.h"

#include <dlfcn.h>

#include <QString>
#include <QtGlobal>

namespace {

// The handler types as the libraries declare them (alsa/error.h, jack/jack.h); they are looked
// up at run time, so neither library is needed to build.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
using JackMessageHandler = void (*)(const char* message);
using JackSetMessageHandler = void (*)(JackMessageHandler);

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
void ignoreJackMessage(const char*) {}

template <typename Function> Function lookUp(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

bool soundLibraryDiagnosticsWanted() {
    return qEnvironmentVariable("QUELMAR_DEBUG_AUDIO") == QLatin1String("1");
}

void quietSoundLibraryDiagnostics() {
    if (soundLibraryDiagnosticsWanted())
        return;
    if (const auto setAlsa = lookUp<AlsaSetErrorHandler>("snd_lib_error_set_handler"))
        setAlsa(&ignoreAlsaMessage);
    for (const char* name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (const auto setJack = lookUp<JackSetMessageHandler>(name))
            setJack(&ignoreJackMessage);
    }
}
