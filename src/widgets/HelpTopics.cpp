/*
 * Maps topic numbers to page files in one help folder and opens them through a replaceable URL
 * opener. pagePath and pageUrl only build names. open adds the file-exists check and the opener
 * call. show builds on open and adds one error message per kind of failure. The free functions
 * build a HelpTopics with the installed folder and the desktop opener on each call.
 */
#include "widgets/HelpTopics.h"

#include "storage/ProgramFolder.h"
#include "storage/ResourceText.h"
#include "widgets/DesktopOpener.h"
#include "widgets/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

void tellPageNotOpened(const QString& path) {
    dialogs().error(resText(ResId::ProductName), resText(ResId::HelpNotOpened).arg(path));
}

} // namespace

const std::vector<int>& helpTopicNumbers() {
    static const std::vector<int> topics{HelpIntroduction, HelpGeneratorWindow, HelpOutputSettings,
                                         HelpFileMenu,     HelpPresetsMenu,     HelpScripts};
    return topics;
}

QString helpPageFileName(int topic) {
    // A linear search over the six listed numbers; any other number, 0 included, yields an empty
    // file name.
    for (int known : helpTopicNumbers()) {
        if (known == topic)
            return QStringLiteral("topic%1.html").arg(topic);
    }
    return {};
}

QString installedHelpFolder() {
    // The folder carries the help file's name, so the pages of another language can lie beside.
    const QString book = QFileInfo(resText(ResId::HelpFile)).completeBaseName();
    // completeBaseName drops only the last suffix, so a help file named X.chm gives the folder
    // help/X/ in the program's data folder.
    return programDataFolder() + QStringLiteral("/help/") + book + QLatin1Char('/');
}

HelpTopics::HelpTopics(QString folder, UrlOpener opener)
    : folder_(std::move(folder)), opener_(std::move(opener)) {
    if (!opener_) {
        // This default is used only when no opener is given. The native-separator path is captured
        // by value so the late error message can still name the page.
        opener_ = [](const QUrl& url) {
            // A desktop that takes the page and then finds no browser tells it only later.
            return openOnDesktop(url, [path = QDir::toNativeSeparators(url.toLocalFile())] {
                tellPageNotOpened(path);
            });
        };
    }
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
    // A missing page is refused before the opener runs, so the opener is only ever asked for a
    // file that exists.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return opener_(QUrl::fromLocalFile(path));
}

bool HelpTopics::show(int topic) const {
    if (open(topic))
        return true;
    // The path is worked out again to pick the message. An empty path means an unknown topic, and
    // a path that is no file means a missing page. Otherwise the opener itself failed.
    const QString path = QDir::toNativeSeparators(pagePath(topic));
    if (path.isEmpty())
        dialogs().error(resText(ResId::ProductName), resText(ResId::HelpTopicUnknown).arg(topic));
    else if (!QFileInfo(path).isFile())
        dialogs().error(resText(ResId::ProductName), resText(ResId::HelpMissing).arg(path));
    else
        tellPageNotOpened(path);
    return false;
}

QUrl helpPageUrl(int topic) {
    // installedHelpFolder and the default opener are built anew for each call, because no
    // HelpTopics is kept between calls.
    return HelpTopics().pageUrl(topic);
}

bool openHelpTopic(int topic) {
    return HelpTopics().show(topic);
}
