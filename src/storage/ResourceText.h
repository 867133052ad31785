#pragma once

// The program's string table for the windows: the texts of storage/TextTable.h as QStrings.

#include "storage/TextTable.h"

#include <QString>

QString resText(ResId id);
