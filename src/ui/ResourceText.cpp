#include "ui/ResourceText.h"

// A text missing for an identifier is a build error, not an empty caption at run time.
#pragma GCC diagnostic error "-Wswitch"

QString resText(ResId id) {
    switch (id) {
    case ResId::ProductName:
        return QStringLiteral("Quelmar");
    case ResId::MakerName:
        return QStringLiteral("Harwick");
    case ResId::ExamplePresetFile:
        return QStringLiteral("Beispiele.qlm");
    case ResId::HelpFile:
        return QStringLiteral("QLM_de.chm");

    case ResId::DontShowAgainCheckBox:
        return QStringLiteral("Diese Meldung nicht wieder anzeigen.");
    case ResId::WelcomeCaption:
        return QStringLiteral("Willkommen");
    case ResId::WelcomeText:
        return QStringLiteral("Willkommen im Quelmar! Würden sie gerne die Einführung zu diesem "
                              "Programm sehen?");
    case ResId::PerformanceCaption:
        return QStringLiteral("Information");
    case ResId::PerformanceText:
        return QStringLiteral("Performanceproblem, Details finden Sie in der Hilfe");
    case ResId::CdFormatCaption:
        return QStringLiteral("Hinweis");
    case ResId::CdFormatText:
        return QStringLiteral(
            "Wenn sie WAV-Dateien auf CD brennen möchten, müssen diese in Stereo, 16 bit und mit "
            "44,1kHz Abtastrate generiert werden. Ihre mometanen Einstellungen weichen hiervon "
            "ab. Soll dies jetzt korrigiert werden?");
    case ResId::AboveNyquistCaption:
        return QStringLiteral("Information");
    case ResId::AboveNyquistText:
        return QStringLiteral(
            "Die Ausgabefrequenz kann nie höher als die halbe Abtastrate sein. Wenn Sie eine "
            "höhere Frequenz generieren möchten, korrigieren Sie bitte die Abtastrate "
            "(Samplingfrequenz) in den Einstellungen. Möchten sie dies jetzt tun?");

    case ResId::SettingsCaption:
        return QStringLiteral("Soundkarteneinstellungen");
    case ResId::SettingsSamplingRateLabel:
        return QStringLiteral("Abtastrate (fs) [Hz]");
    case ResId::SettingsBufferSizeLabel:
        return QStringLiteral("Puffergröße");
    case ResId::SettingsBuffersLabel:
        return QStringLiteral("Pufferanzahl");
    case ResId::SettingsHelpButton:
        return QStringLiteral("Hilfe");

    case ResId::NoSoundCard:
        return QStringLiteral("Keine Soundkarte gefunden. Audioausgabe nicht möglich");

    case ResId::HelpMissing:
        return QStringLiteral("Die Hilfeseite %1 wurde nicht gefunden.");
    case ResId::HelpNotOpened:
        return QStringLiteral("Die Hilfeseite %1 konnte nicht im Webbrowser geöffnet werden. Bitte "
                              "prüfen Sie, ob ein Webbrowser als Standardprogramm für "
                              "HTML-Dateien eingerichtet ist.");
    case ResId::HelpTopicUnknown:
        return QStringLiteral("Zum Hilfethema %1 gibt es keine Seite.");
    }
    return {};
}
