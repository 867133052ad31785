#pragma once

// The program's string table for the windows: the texts of storage/TextTable.h as QStrings, in
// the language of the interface (Qt's translation of the context "ProgramText").

#include "storage/TextTable.h"

#include <QString>

QString resText(ResId id);
