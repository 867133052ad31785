#include "storage/InterfaceTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(QCoreApplication& app, const QLocale& locale, const QString& name,
             const QString& folder) {
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QStringLiteral("InterfaceTranslation"));
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

quelmar::InterfaceLanguage installed = quelmar::InterfaceLanguage::German;

} // namespace

quelmar::InterfaceLanguage currentInterfaceLanguage() {
    return installed;
}

bool installInterfaceTranslation(QCoreApplication& app, quelmar::InterfaceLanguage language) {
    // A language chosen before is replaced, not layered under the new one.
    for (QTranslator* earlier : app.findChildren<QTranslator*>(
             QStringLiteral("InterfaceTranslation"), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(earlier);
        delete earlier;
    }
    if (language == quelmar::InterfaceLanguage::German) {
        // The program's texts are German in any case; only Qt's own need their translation.
        installed = language;
        return install(app, QLocale(QLocale::German), QStringLiteral("qtbase"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // Qt speaks English by itself; the program's own texts need their translation.
    if (!install(app, QLocale(QLocale::English), QStringLiteral("quelmar"),
                 QStringLiteral(":/i18n")))
        return false;
    installed = language;
    return true;
}
