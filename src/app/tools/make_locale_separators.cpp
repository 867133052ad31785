// Writes the table of decimal separators that the export from the command line uses instead of
// QLocale (app/UserLocale.cpp), from Qt's own locale data: make_locale_separators FILE.inc
#include <QFile>
#include <QLocale>
#include <QMap>

#include <cstdio>

namespace {

// The separator as the program takes it from a QLocale (audio/OutputSettings.cpp,
// userDecimalSeparator): a character outside Latin-1 counts as '.'.
char separatorOf(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    const char mark = separator.isEmpty() ? '.' : separator.at(0).toLatin1();
    return mark ? mark : '.';
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.inc\n", argv[0]);
        return 2;
    }
    QMap<QString, char> table; // sorted by name, as the lookup needs
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        if (locale.language() == QLocale::C)
            continue;
        const QString name = locale.name();
        table.insert(name, separatorOf(QLocale(name)));
        const QString language = QLocale::languageToCode(locale.language());
        table.insert(language, separatorOf(QLocale(language)));
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QByteArray line =
            "{\"" + it.key().toLatin1() + "\", '" +
            (it.value() == '\'' ? QByteArray("\\'") : QByteArray(1, it.value())) + "'},\n";
        file.write(line);
    }
    return file.error() == QFile::NoError ? 0 : 1;
}
