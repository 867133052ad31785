#include "widgets/HelpTopics.h"

#include "storage/ProgramFolder.h"
#include "storage/ResourceText.h"
#include "widgets/DialogService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <utility>

const std::vector<int>& helpTopicNumbers() {
    static const std::vector<int> topics{HelpIntroduction, HelpGeneratorWindow, HelpOutputSettings,
                                         HelpFileMenu,     HelpPresetsMenu,     HelpScripts};
    return topics;
}

QString helpPageFileName(int topic) {
    for (int known : helpTopicNumbers()) {
        if (known == topic)
            return QStringLiteral("topic%1.html").arg(topic);
    }
    return {};
}

QString installedHelpFolder() {
    // The folder carries the help file's name, so the pages of another language can lie beside.
    const QString book = QFileInfo(resText(ResId::HelpFile)).completeBaseName();
    return programDataFolder() + QStringLiteral("/help/") + book + QLatin1Char('/');
}

HelpTopics::HelpTopics(QString folder, UrlOpener opener)
    : folder_(std::move(folder)), opener_(std::move(opener)) {
    if (!opener_)
        opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString HelpTopics::pagePath(int topic) const {
    const QString fileName = helpPageFileName(topic);
    if (fileName.isEmpty())
        return {};
    return QDir(folder_).absoluteFilePath(fileName);
}

QUrl HelpTopics::pageUrl(int topic) const {
    const QString path = pagePath(topic);
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

bool HelpTopics::open(int topic) const {
    const QString path = pagePath(topic);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return opener_(QUrl::fromLocalFile(path));
}

bool HelpTopics::show(int topic) const {
    if (open(topic))
        return true;
    const QString path = QDir::toNativeSeparators(pagePath(topic));
    QString text;
    if (path.isEmpty())
        text = resText(ResId::HelpTopicUnknown).arg(topic);
    else if (!QFileInfo(path).isFile())
        text = resText(ResId::HelpMissing).arg(path);
    else
        text = resText(ResId::HelpNotOpened).arg(path);
    dialogs().error(resText(ResId::ProductName), text);
    return false;
}

QUrl helpPageUrl(int topic) {
    return HelpTopics().pageUrl(topic);
}

bool openHelpTopic(int topic) {
    return HelpTopics().show(topic);
}
