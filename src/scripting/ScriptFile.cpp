#include "scripting/ScriptFile.h"

#include "storage/Windows1252.h"
#include "synthesis/ScriptLine.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool isUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

std::vector<std::string> scriptLinesOf(const QByteArray& bytes) {
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    std::string text;
    if (bytes.startsWith(utf8Mark))
        text = bytes.mid(utf8Mark.size()).toStdString();
    else if (isUtf8(bytes))
        text = bytes.toStdString();
    else
        text = quelmar::windows1252::toUtf8(std::string_view(bytes.constData(), bytes.size()));
    return quelmar::splitScriptText(text);
}

ScriptFileText readScriptFile(const QString& fileName) {
    ScriptFileText script;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        script.error = file.errorString();
        return script;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        script.error = file.errorString();
        return script;
    }
    script.opened = true;
    script.lines = scriptLinesOf(bytes);
    return script;
}
