#include "storage/ResourceText.h"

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

    case ResId::ButtonOkText:
        return QStringLiteral("OK");
    case ResId::ButtonCancelText:
        return QStringLiteral("Abbrechen");
    case ResId::ButtonYesText:
        return QStringLiteral("&Ja");
    case ResId::ButtonNoText:
        return QStringLiteral("&Nein");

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

    case ResId::ShortSignalHint:
        return QStringLiteral("Für sehr kurze Signale verringern Sie bitte die Puffergröße und "
                              "-anzahl. Dies ist eine Einschränkung der Windows-Treiber.");
    case ResId::OutputError:
        return QStringLiteral("Ausgabefehler im Audioadapter: ");
    case ResId::PerformanceCauseHandshake:
        return QStringLiteral("Ursache: Das Generatorfenster hat die Bestätigung des letzten "
                              "Puffers nicht rechtzeitig verarbeitet.");
    case ResId::PerformanceCauseBusy:
        return QStringLiteral("Ursache: Ein Puffer wurde angefordert, bevor der vorige fertig "
                              "berechnet war.");
    case ResId::PerformanceCauseUnderruns:
        return QStringLiteral("Die Audioausgabe meldete %1 Aussetzer.");
    case ResId::DropoutCount:
        return QStringLiteral("Aussetzer: %1");
    case ResId::NoSoundCard:
        return QStringLiteral("Keine Soundkarte gefunden. Audioausgabe nicht möglich");

    case ResId::HelpNotOpened:
        return QStringLiteral("Die Hilfeseite %1 konnte nicht im Webbrowser geöffnet werden. Bitte "
                              "prüfen Sie, ob ein Webbrowser als Standardprogramm für "
                              "HTML-Dateien eingerichtet ist.");
    case ResId::HelpTopicUnknown:
        return QStringLiteral("Zum Hilfethema %1 gibt es keine Seite.");

    case ResId::CaptionOn:
        return QStringLiteral("EIN");
    case ResId::CaptionOff:
        return QStringLiteral("AUS");
    case ResId::CaptionSync:
        return QStringLiteral("Synchronstart");
    case ResId::CaptionChannels:
        return QStringLiteral(" Kanäle ");
    case ResId::CaptionFrequency:
        return QStringLiteral(" Frequenz ");
    case ResId::CaptionLeftChannel:
        return QStringLiteral(" Linker Kanal     ");
    case ResId::CaptionRightChannel:
        return QStringLiteral(" Rechter Kanal                 ");
    case ResId::CaptionWaveFunction:
        return QStringLiteral(" Wellenfunktion ");
    case ResId::CaptionOutputDevice:
        return QStringLiteral(" Soundkarte ");
    case ResId::CaptionDuration:
        return QStringLiteral(" Dauer ");
    case ResId::CaptionBidirectional:
        return QStringLiteral("Bi-direktional");
    case ResId::CaptionPhase:
        return QStringLiteral("Phase");
    case ResId::CaptionFrom:
        return QStringLiteral("Start");
    case ResId::CaptionTo:
        return QStringLiteral("Ende");
    case ResId::CaptionConstant:
        return QStringLiteral("Konstant");
    case ResId::CaptionMemory1:
        return QStringLiteral("Speicher 1");
    case ResId::CaptionMemory2:
        return QStringLiteral("Speicher 2");
    case ResId::CaptionMemory3:
        return QStringLiteral("Speicher 3");
    case ResId::CaptionMemory4:
        return QStringLiteral("Speicher 4");
    case ResId::CaptionLogarithmic:
        return QStringLiteral("Log");
    case ResId::CaptionNegativePolarity:
        return QStringLiteral("Negative Polarität");
    case ResId::CaptionAmplitudeModulation:
        return QStringLiteral("Amplitudenmodulation");
    case ResId::CaptionPeriod:
        return QStringLiteral("Periode");
    case ResId::CaptionDepth:
        return QStringLiteral("Tiefe");
    case ResId::CaptionFunction:
        return QStringLiteral("Funktion");
    case ResId::CaptionCrestFactor:
        return QStringLiteral("Scheitelfaktor");
    case ResId::CaptionNoiseParameters:
        return QStringLiteral(" Parameter ");
    case ResId::CaptionRepeat:
        return QStringLiteral("Endlos");
    case ResId::CaptionSameAsLeft:
        return QStringLiteral("Wie links");
    case ResId::CaptionCopyFromLeft:
        return QStringLiteral("Einstellungen vom linken Kanal übernehmen");
    case ResId::CaptionCopyFromRight:
        return QStringLiteral("Einstellungen vom rechten Kanal übernehmen");
    case ResId::CaptionStore:
        return QStringLiteral("Speichern");
    case ResId::PresetsChangedCaption:
        return QStringLiteral("Presets");
    case ResId::PresetsChangedText:
        return QStringLiteral("Die Presets wurden geändert. Als Presetdatei speichern?");
    case ResId::ResetCaption:
        return QStringLiteral("Einstellungen zurücksetzen");
    case ResId::ResetText:
        return QStringLiteral(
            "Alle Einstellungen des Fensters auf die Standardwerte zurücksetzen?");
    case ResId::SystemDefaultDevice:
        return QStringLiteral("Systemstandard");
    case ResId::NoVolumeControl:
        return QStringLiteral("Es ist kein Programm zur Lautstärkeregelung installiert. Gesucht "
                              "wurde nach: %1.");
    case ResId::PageNotOpened:
        return QStringLiteral("Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser "
                              "installiert?");
    case ResId::AboutCaption:
        return QStringLiteral("Über %1");
    case ResId::AboutDescription:
        return QStringLiteral("Zweikanaliger Audio-Testsignalgenerator");
    case ResId::CaptionRename:
        return QStringLiteral("Umbenennen");
    case ResId::TitleOpenPresetFile:
        return QStringLiteral("Presets öffnen");
    case ResId::TitleOpenScriptFile:
        return QStringLiteral("QLM Skript öffnen");
    case ResId::TitleEditScriptFile:
        return QStringLiteral("QLM Skript bearbeiten");
    case ResId::ScriptWindowCaption:
        return QStringLiteral("QLM-Skript");
    case ResId::ScriptPauseText:
        return QStringLiteral("Pause im Skript. Bitte bestätigen Sie mit OK.");
    case ResId::ScriptInvalidCommand:
        return QStringLiteral("Ungültiger Befehl in Zeile ");
    case ResId::ScriptFileNotFound:
        return QStringLiteral("FILE NOT FOUND: '%1'.");
    case ResId::ScriptMemoryNotWhole:
        return QStringLiteral("Zeile %1: %2\nDie Speichernummer \"%3\" ist keine ganze Zahl. Das "
                              "Skript wurde beendet.");
    case ResId::ScriptMemoryOutOfRange:
        return QStringLiteral("Zeile %1: %2\nDie Speichernummer %3 liegt nicht zwischen 1 und 4. "
                              "Das Skript wurde beendet.");
    case ResId::ScriptDelayNotNumber:
        return QStringLiteral("Zeile %1: %2\nDie Wartezeit \"%3\" ist keine Zahl. Das Skript "
                              "wurde beendet.");
    case ResId::ScriptFileNotOpened:
        return QStringLiteral("Die Skriptdatei \"%1\" kann nicht geöffnet werden: %2");
    case ResId::ScriptPresetNotRead:
        return QStringLiteral("Zeile %1: %2\nDie Preset-Datei konnte nicht gelesen werden. Das "
                              "Skript wurde beendet.");
    case ResId::ScriptEditorNotOpened:
        return QStringLiteral("Die Skriptdatei \"%1\" konnte nicht geöffnet werden: %2");
    case ResId::TitleSavePresetFile:
        return QStringLiteral("Presets speichern");
    case ResId::TitleSaveWaveFile:
        return QStringLiteral("Signal als Wave-Datei speichern");
    case ResId::WaveSine:
        return QStringLiteral("Sinus");
    case ResId::WaveSquare:
        return QStringLiteral("Rechteck");
    case ResId::WaveTriangular:
        return QStringLiteral("Dreieck");
    case ResId::WaveSawtooth:
        return QStringLiteral("Sägezahn");
    case ResId::WaveWhiteNoise:
        return QStringLiteral("Weißes Rauschen");
    case ResId::WavePinkNoise:
        return QStringLiteral("Rosa Rauschen");
    case ResId::WaveSinePulse:
        return QStringLiteral("Sinuspuls");
    case ResId::WaveDiracPulse:
        // The blanks push the noise word out of the list's visible width.
        return QStringLiteral("Diracpuls") + QString(45, u' ') + QStringLiteral("Rauschen");
    case ResId::WaveSilence:
        return QStringLiteral("Digitale Stille") + QString(41, u' ') + QStringLiteral("Rauschen");
    case ResId::ModSine:
        return QStringLiteral("Sinus");
    case ResId::ModCosine:
        return QStringLiteral("Cosinus");
    case ResId::ModSquare:
        return QStringLiteral("Rechteck");
    case ResId::ModTriangular:
        return QStringLiteral("Dreieck");
    case ResId::NoiseWord:
        return QStringLiteral("Rauschen");
    case ResId::InvalidFrequencyText:
        return QStringLiteral("„%1“ im Feld %2 ist keine gültige Zahl. Die Frequenz wird auf %3 Hz "
                              "gesetzt.");
    case ResId::FieldStartFrequencyLeft:
        return QStringLiteral("Startfrequenz (linker Kanal)");
    case ResId::FieldEndFrequencyLeft:
        return QStringLiteral("Endfrequenz (linker Kanal)");
    case ResId::FieldStartFrequencyRight:
        return QStringLiteral("Startfrequenz (rechter Kanal)");
    case ResId::FieldEndFrequencyRight:
        return QStringLiteral("Endfrequenz (rechter Kanal)");
    case ResId::HelpMissing:
        return QStringLiteral("Die Hilfeseite %1 wurde nicht gefunden.");

    case ResId::WaitGenerating:
        return QStringLiteral("Ton wird erzeugt, bitte warten...");
    case ResId::WaitCancel:
        return QStringLiteral("Abbrechen");
    case ResId::ExportInvalidFrequency:
        return QStringLiteral("Die Frequenz des %1 Kanals ist ungültig (nicht größer als 0 Hz oder "
                              "über der halben Abtastrate). Es wurde keine Wave-Datei "
                              "geschrieben.");
    case ResId::ExportInvalidDuration:
        return QStringLiteral("Die Dauer \"%1\" ergibt kein Signal. Es wurde keine Wave-Datei "
                              "geschrieben.");
    case ResId::ExportLeftChannel:
        return QStringLiteral("linken");
    case ResId::ExportRightChannel:
        return QStringLiteral("rechten");
    }
    return {};
}
