#include "ui/HelpTopics.h"

#include "ui/DialogService.h"
#include "ui/ResourceText.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

QString helpTopicPath(int topic) {
    const QString book = QFileInfo(resText(ResId::HelpFile)).completeBaseName();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help/") + book +
           QLatin1Char('/') + QString::number(topic) + QStringLiteral(".html");
}

void openHelpTopic(int topic) {
    const QString page = helpTopicPath(topic);
    if (!QFileInfo::exists(page)) {
        dialogs().error(resText(ResId::ProductName), resText(ResId::HelpMissing).arg(page));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}
