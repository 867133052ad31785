/*
 * Chooses the output device type from the environment and creates a stream of that type. It also
 * lists the device names of that type and checks a format against the limits both types share. The
 * null device has one fixed name, while PortAudio's list comes from its session.
 */
#include "audio/WaveOutStream.h"

#include "audio/NullWaveOutStream.h"
#include "audio/PortAudioStream.h"
#include "storage/ResourceText.h"

#include <portaudio.h>

AudioBackend audioBackendFromEnvironment() {
    // Only the exact text "null" selects the null device; unset or any other text gives PortAudio.
    return qgetenv("QUELMAR_AUDIO") == "null" ? AudioBackend::Null : AudioBackend::PortAudio;
}

std::unique_ptr<WaveOutStream> createWaveOutStream(AudioBackend backend,
                                                   WaveOutStream::Notifier notifier) {
    if (backend == AudioBackend::Null)
        return std::make_unique<NullWaveOutStream>(std::move(notifier));
    return std::make_unique<PortAudioStream>(std::move(notifier));
}

QStringList outputDeviceNames(AudioBackend backend) {
    if (backend == AudioBackend::Null)
        return {QString::fromLatin1(NullWaveOutStream::DeviceName)};
    return PortAudioSession::instance().outputDeviceNames();
}

bool rescanOutputDevices(AudioBackend backend) {
    // The null device has nothing to rescan and always answers true.
    return backend == AudioBackend::Null || PortAudioSession::rescan();
}

QStringList outputDeviceListItems(AudioBackend backend) {
    // Entry 0 is the system default, so device n of outputDeviceNames() shows as entry n + 1.
    return QStringList{resText(ResId::SystemDefaultDevice)} + outputDeviceNames(backend);
}

QString unsupportedFormatReason(const WaveFormat& format) {
    // The texts are PortAudio's own, so both device types word a refusal alike.
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 24 &&
        format.bitsPerSample != 32)
        return QString::fromUtf8(Pa_GetErrorText(paSampleFormatNotSupported));
    if (format.channels != 1 && format.channels != 2)
        return QString::fromUtf8(Pa_GetErrorText(paInvalidChannelCount));
    if (format.frameRate < 8000 || format.frameRate > 384000)
        return QString::fromUtf8(Pa_GetErrorText(paInvalidSampleRate));
    return {};
}
