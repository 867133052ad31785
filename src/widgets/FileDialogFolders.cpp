/*
 * Reads and writes the two remembered dialog folders in the settings store. The fallbacks are
 * applied at read time, so a stored folder that no longer exists is treated as if none were
 * stored. Each write uses a fresh SettingsKey that is committed at once, and a failed commit is
 * only logged.
 */
#include "widgets/FileDialogFolders.h"

#include "storage/ProgramFolder.h"
#include "storage/SettingsKey.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace filedialogfolders {

namespace {

// A remembered folder that still exists; empty otherwise.
QString storedFolder(const QString& name) {
    const SettingsKey key;
    const QString folder = key.readString(name).value_or(QString());
    // The folder is checked on every read, so a stored folder that was since removed or renamed
    // yields an empty string and the caller's fallback.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void remember(const QString& name, const QString& fileName) {
    if (fileName.isEmpty())
        return;
    SettingsKey key;
    // Only the chosen file's absolute folder is stored, never its name, so the next dialog opens
    // beside that file.
    key.writeString(name, QFileInfo(fileName).absolutePath());
    if (!key.commit())
        qWarning("Quelmar: %s", qUtf8Printable(key.errorText()));
}

} // namespace

QString openFolder() {
    const QString folder = storedFolder(OpenFolderValue);
    return folder.isEmpty() ? programDataFolder() : folder;
}

QString saveFolder() {
    const QString folder = storedFolder(SaveFolderValue);
    if (!folder.isEmpty())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation may return an empty string or a folder that does not exist, hence both
    // checks before the home folder is used.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString savePath(const QString& proposedName) {
    return QDir(saveFolder()).filePath(proposedName);
}

void rememberOpened(const QString& fileName) {
    remember(OpenFolderValue, fileName);
}

void rememberSaved(const QString& fileName) {
    remember(SaveFolderValue, fileName);
}

} // namespace filedialogfolders
