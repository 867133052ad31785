#pragma once

// Where the program's own data lies: the example and test presets and the help pages. In the
// build tree they lie beside the executable; installed, the executable is PREFIX/bin/quelmar and
// its data PREFIX/share/quelmar/. Every place that looks for the program's data asks here.

#include <QString>

// The data folder of an executable lying in executableFolder: its ../share/quelmar/ where that
// exists (PREFIX/bin), else its ../../share/quelmar/ (the window program in
// PREFIX/libexec/quelmar), otherwise the executable's own folder.
QString dataFolderFor(const QString& executableFolder);

// The data folder of the running program.
QString programDataFolder();
