/*
 * Finds the folder holding the program's data by probing share/quelmar folders relative to the
 * executable's folder. programDataFolder takes that folder from Qt or, before the application
 * object exists, from /proc/self/exe.
 */
#include "storage/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString dataFolderFor(const QString& executableFolder) {
    const QDir executableDir(executableFolder);
    // PREFIX/bin/quelmar, and the window program in PREFIX/libexec/quelmar/.
    for (const QString& relative :
         {QStringLiteral("../share/quelmar"), QStringLiteral("../../share/quelmar")}) {
        // The first relative path that names an existing folder wins.
        const QFileInfo installed(executableDir.absoluteFilePath(relative));
        if (installed.isDir())
            return QDir::cleanPath(installed.absoluteFilePath());
    }
    // When neither exists, the data is taken to lie beside the executable.
    return executableDir.absolutePath();
}

// section with 0 and -2 drops the last path part, leaving the executable's folder.
QString programDataFolder() {
    // --help is answered before the application object exists; the executable is found anyway.
    const QString executableFolder = QCoreApplication::instance() != nullptr
                                         ? QCoreApplication::applicationDirPath()
                                         : QFileInfo(QStringLiteral("/proc/self/exe"))
                                               .canonicalFilePath()
                                               .section(QLatin1Char('/'), 0, -2);
    return dataFolderFor(executableFolder);
}
