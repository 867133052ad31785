#include "storage/ResourceText.h"

#include <QCoreApplication>

QString resText(ResId id) {
    // The table's texts are literals, so the view ends in a terminating zero.
    return QCoreApplication::translate("ProgramText", programText(id).data(), programTextNote(id));
}
