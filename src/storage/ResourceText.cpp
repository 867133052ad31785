#include "storage/ResourceText.h"

QString resText(ResId id) {
    const std::string_view text = programText(id);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
