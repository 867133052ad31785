#include "audio/SoundStreamIdentity.h"

#include <pa_jack.h>

#include <QByteArray>
#include <QtGlobal>

namespace {

const char* const ApplicationName = "Quelmar";
const char* const IconName = "org.harwick.Quelmar";
const char* const MediaRole = "production";

QString description(int generatorNumber) {
    if (generatorNumber <= 1)
        return QString::fromLatin1(ApplicationName);
    return QStringLiteral("%1 (Generator %2)")
        .arg(QString::fromLatin1(ApplicationName))
        .arg(generatorNumber);
}

void setUnlessSet(const char* name, const QString& value) {
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value.toUtf8());
}

} // namespace

QString pulseStreamProperties(int generatorNumber) {
    // The values hold no quote of their own: the number is a number.
    return QStringLiteral("application.name='%1' application.icon_name='%2' media.role='%3' "
                          "media.name='%4' node.description='%4'")
        .arg(QString::fromLatin1(ApplicationName), QString::fromLatin1(IconName),
             QString::fromLatin1(MediaRole), description(generatorNumber));
}

QString pipeWireStreamProperties(int generatorNumber) {
    return QStringLiteral("{ application.name = \"%1\" application.icon-name = \"%2\" "
                          "media.role = \"%3\" node.description = \"%4\" node.name = \"%5\" }")
        .arg(QString::fromLatin1(ApplicationName), QString::fromLatin1(IconName),
             QString::fromLatin1(MediaRole), description(generatorNumber),
             QStringLiteral("quelmar-%1").arg(qMax(generatorNumber, 1)));
}

void nameTheSoundStream(int generatorNumber) {
    setUnlessSet("PULSE_PROP", pulseStreamProperties(generatorNumber));
    // PULSE_PROP adds only what the client has not set itself, and the ALSA plug-in names the
    // application after itself ("ALSA plug-in [quelmar-window]"): this name replaces it.
    setUnlessSet("PULSE_PROP_OVERRIDE_application.name", QString::fromLatin1(ApplicationName));
    setUnlessSet("PIPEWIRE_PROPS", pipeWireStreamProperties(generatorNumber));
    // PortAudio keeps the pointer until it opens its JACK client.
    static QByteArray jackName;
    jackName = description(generatorNumber).toUtf8();
    PaJack_SetClientName(jackName.constData());
}
