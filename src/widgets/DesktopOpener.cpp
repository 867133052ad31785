#include "widgets/DesktopOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

// In a Flatpak or Snap sandbox Qt opens through the desktop portal, which answers itself.
bool inSandbox() {
    return qEnvironmentVariableIsSet("FLATPAK_ID") || qEnvironmentVariableIsSet("SNAP");
}

} // namespace

bool openOnDesktop(const QUrl& url, std::function<void()> failed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty() && !inSandbox()) {
        // Not owned by the program: a browser that xdg-open runs in the foreground lives on
        // after the generator ends. The watcher goes when xdg-open has ended.
        auto* process = new QProcess;
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, failed](int code, QProcess::ExitStatus status) {
                             if ((status != QProcess::NormalExit || code != 0) && failed)
                                 failed();
                             process->deleteLater();
                         });
        process->start(xdgOpen, {url.isLocalFile() ? url.toLocalFile() : url.toString()});
        if (process->waitForStarted())
            return true;
        delete process;
        return false;
    }
#endif
    return QDesktopServices::openUrl(url);
}
