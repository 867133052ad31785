#include "audio/SoundLibraryDiagnostics.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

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

// How the lines begin that PortAudio's host APIs print on their own checks ("Expression '…'
// failed in 'src/hostapi/alsa/pa_linux_alsa.c', line: 3665"), and the ALSA library's default
// report, in case one comes before its handler is replaced.
constexpr std::string_view LibraryLineStarts[] = {"Expression '", "ALSA lib "};

bool isLibraryLine(std::string_view line) {
    if (line.starts_with(LibraryLineStarts[0]))
        return line.find("' failed in '") != std::string_view::npos;
    return line.starts_with(LibraryLineStarts[1]);
}

// Whether a line that begins with `start` may still turn out to be a library line.
bool mayBecomeLibraryLine(std::string_view start) {
    for (std::string_view known : LibraryLineStarts) {
        const std::size_t common = std::min(start.size(), known.size());
        if (start.substr(0, common) == known.substr(0, common))
            return true;
    }
    return false;
}

void writeAll(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text.remove_prefix(std::size_t(written));
    }
}

#if defined(__GLIBC__)
// The error stream as the process sees it from here on: every line goes to file descriptor 2
// as before, but for the sound library's own. stdio holds the stream's lock around each call,
// so the unfinished line is never shared between two writers.
std::string unfinishedLine;

ssize_t writeFiltered(void*, const char* data, size_t size) {
    std::string_view text(data, size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            unfinishedLine.append(text);
            // A line that cannot be the library's is passed on before its end arrives.
            if (!mayBecomeLibraryLine(unfinishedLine)) {
                writeAll(unfinishedLine);
                unfinishedLine.clear();
            }
            break;
        }
        unfinishedLine.append(text.substr(0, end + 1));
        text.remove_prefix(end + 1);
        if (!isLibraryLine(unfinishedLine))
            writeAll(unfinishedLine);
        unfinishedLine.clear();
    }
    return ssize_t(size);
}

void filterErrorStream() {
    static bool filtered = false;
    if (filtered)
        return;
    cookie_io_functions_t functions{};
    functions.write = &writeFiltered;
    FILE* stream = fopencookie(nullptr, "w", functions);
    if (stream == nullptr)
        return;
    // Unbuffered as the error stream is: nothing waits in a buffer when the process ends.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    std::fflush(stderr);
    // The C library lets a program replace its standard streams (they are plain variables).
    stderr = stream;
    filtered = true;
}
#else
void filterErrorStream() {}
#endif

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
    filterErrorStream();
}
