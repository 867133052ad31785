#pragma once

// Where the file dialogs start. An open dialog starts in the folder a file was last opened
// from, at first the program's data folder with the example presets; a save dialog starts in
// the folder a file was last saved to, at first the user's documents folder (else the home
// folder), never the program's own folder, which an installed program cannot write. Both are
// kept in the settings store as soon as a file is chosen, so they survive a restart and are
// shared by every generator of the user.

#include <QString>

namespace filedialogfolders {

// Stored value names.
inline const QString OpenFolderValue = QStringLiteral("OpenFolder");
inline const QString SaveFolderValue = QStringLiteral("SaveFolder");

QString openFolder();
QString saveFolder();
// The starting path of a save dialog that proposes a file name.
QString savePath(const QString& proposedName);
// Takes the folder of a file chosen in an open or save dialog; an empty name (cancelled) changes
// nothing.
void rememberOpened(const QString& fileName);
void rememberSaved(const QString& fileName);

} // namespace filedialogfolders
