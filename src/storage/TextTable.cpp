#include "storage/TextTable.h"

#include <string>

// A text missing for an identifier is a build error, not an empty caption at run time.
#pragma GCC diagnostic error "-Wswitch"

std::string_view programText(ResId id) {
    switch (id) {
    case ResId::ProductName:
        return ("Quelmar");
    case ResId::MakerName:
        return ("Harwick");
    case ResId::ExamplePresetFile:
        return ("Beispiele.qlm");
    case ResId::HelpFile:
        return ("QLM_de.chm");

    case ResId::ButtonOkText:
        return ("OK");
    case ResId::ButtonCancelText:
        return ("Abbrechen");
    case ResId::ButtonYesText:
        return ("&Ja");
    case ResId::ButtonNoText:
        return ("&Nein");

    case ResId::DontShowAgainCheckBox:
        return ("Diese Meldung nicht wieder anzeigen.");
    case ResId::WelcomeCaption:
        return ("Willkommen");
    case ResId::WelcomeText:
        return ("Willkommen im Quelmar! Würden sie gerne die Einführung zu diesem "
                "Programm sehen?");
    case ResId::PerformanceCaption:
        return ("Information");
    case ResId::PerformanceText:
        return ("Performanceproblem, Details finden Sie in der Hilfe");
    case ResId::CdFormatCaption:
        return ("Hinweis");
    case ResId::CdFormatText:
        return (
            "Wenn sie WAV-Dateien auf CD brennen möchten, müssen diese in Stereo, 16 bit und mit "
            "44,1kHz Abtastrate generiert werden. Ihre mometanen Einstellungen weichen hiervon "
            "ab. Soll dies jetzt korrigiert werden?");
    case ResId::AboveNyquistCaption:
        return ("Information");
    case ResId::AboveNyquistText:
        return ("Die Ausgabefrequenz kann nie höher als die halbe Abtastrate sein. Wenn Sie eine "
                "höhere Frequenz generieren möchten, korrigieren Sie bitte die Abtastrate "
                "(Samplingfrequenz) in den Einstellungen. Möchten sie dies jetzt tun?");

    case ResId::SettingsCaption:
        return ("Soundkarteneinstellungen");
    case ResId::SettingsSamplingRateLabel:
        return ("Abtastrate (fs) [Hz]");
    case ResId::SettingsBufferSizeLabel:
        return ("Puffergröße");
    case ResId::SettingsBuffersLabel:
        return ("Pufferanzahl");
    case ResId::SettingsHelpButton:
        return ("Hilfe");

    case ResId::ShortSignalHint:
        return ("Für sehr kurze Signale verringern Sie bitte die Puffergröße und "
                "-anzahl. Dies ist eine Einschränkung der Windows-Treiber.");
    case ResId::OutputError:
        return ("Ausgabefehler im Audioadapter: ");
    case ResId::PerformanceCauseHandshake:
        return ("Ursache: Das Generatorfenster hat die Bestätigung des letzten "
                "Puffers nicht rechtzeitig verarbeitet.");
    case ResId::PerformanceCauseBusy:
        return ("Ursache: Ein Puffer wurde angefordert, bevor der vorige fertig "
                "berechnet war.");
    case ResId::PerformanceCauseUnderruns:
        return ("Die Audioausgabe meldete %1 Aussetzer.");
    case ResId::DropoutCount:
        return ("Aussetzer: %1");
    case ResId::ResampledNotice:
        return ("Umgerechnet auf %1 Hz");
    case ResId::ResampledHint:
        return ("Der Soundserver spielt das Signal mit %2 Hz statt %1 Hz ab und rechnet es dafür "
                "um. Ein Klick zeigt, wie er die Rate des Generators übernimmt.");
    case ResId::NoSoundCard:
        return ("Keine Soundkarte gefunden. Audioausgabe nicht möglich");

    case ResId::HelpNotOpened:
        return ("Die Hilfeseite %1 konnte nicht im Webbrowser geöffnet werden. Bitte "
                "prüfen Sie, ob ein Webbrowser als Standardprogramm für "
                "HTML-Dateien eingerichtet ist.");
    case ResId::HelpTopicUnknown:
        return ("Zum Hilfethema %1 gibt es keine Seite.");

    case ResId::CaptionOn:
        return ("EIN");
    case ResId::CaptionOff:
        return ("AUS");
    case ResId::CaptionSync:
        return ("Synchronstart");
    case ResId::CaptionChannels:
        return (" Kanäle ");
    case ResId::CaptionFrequency:
        return (" Frequenz ");
    case ResId::CaptionLeftChannel:
        return (" Linker Kanal     ");
    case ResId::CaptionRightChannel:
        return (" Rechter Kanal                 ");
    case ResId::CaptionWaveFunction:
        return (" Wellenfunktion ");
    case ResId::CaptionOutputDevice:
        return (" Soundkarte ");
    case ResId::CaptionDuration:
        return (" Dauer ");
    case ResId::CaptionBidirectional:
        return ("Bi-direktional");
    case ResId::CaptionPhase:
        return ("Phase");
    case ResId::CaptionFrom:
        return ("Start");
    case ResId::CaptionTo:
        return ("Ende");
    case ResId::CaptionConstant:
        return ("Konstant");
    case ResId::CaptionMemory1:
        return ("Speicher 1");
    case ResId::CaptionMemory2:
        return ("Speicher 2");
    case ResId::CaptionMemory3:
        return ("Speicher 3");
    case ResId::CaptionMemory4:
        return ("Speicher 4");
    case ResId::CaptionLogarithmic:
        return ("Log");
    case ResId::CaptionNegativePolarity:
        return ("Negative Polarität");
    case ResId::CaptionAmplitudeModulation:
        return ("Amplitudenmodulation");
    case ResId::CaptionPeriod:
        return ("Periode");
    case ResId::CaptionDepth:
        return ("Tiefe");
    case ResId::CaptionFunction:
        return ("Funktion");
    case ResId::CaptionCrestFactor:
        return ("Scheitelfaktor");
    case ResId::CaptionNoiseParameters:
        return (" Parameter ");
    case ResId::CaptionRepeat:
        return ("Endlos");
    case ResId::CaptionSameAsLeft:
        return ("Wie links");
    case ResId::CaptionCopyFromLeft:
        return ("Einstellungen vom linken Kanal übernehmen");
    case ResId::CaptionCopyFromRight:
        return ("Einstellungen vom rechten Kanal übernehmen");
    case ResId::CaptionStore:
        return ("Speichern");
    case ResId::PresetsChangedCaption:
        return ("Presets");
    case ResId::PresetsChangedText:
        return ("Die Presets wurden geändert. Als Presetdatei speichern?");
    case ResId::ResetCaption:
        return ("Einstellungen zurücksetzen");
    case ResId::ResetText:
        return ("Alle Einstellungen des Fensters auf die Standardwerte zurücksetzen?");
    case ResId::SystemDefaultDevice:
        return ("Systemstandard");
    case ResId::NoVolumeControl:
        return ("Es ist kein Programm zur Lautstärkeregelung installiert. Gesucht "
                "wurde nach: %1.");
    case ResId::PageNotOpened:
        return ("Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser "
                "installiert?");
    case ResId::AboutCaption:
        return ("Über %1");
    case ResId::AboutDescription:
        return ("Zweikanaliger Audio-Testsignalgenerator");
    case ResId::CaptionRename:
        return ("Umbenennen");
    case ResId::TitleOpenPresetFile:
        return ("Presets öffnen");
    case ResId::TitleOpenScriptFile:
        return ("QLM Skript öffnen");
    case ResId::TitleEditScriptFile:
        return ("QLM Skript bearbeiten");
    case ResId::ScriptWindowCaption:
        return ("QLM-Skript");
    case ResId::ScriptPauseText:
        return ("Pause im Skript. Bitte bestätigen Sie mit OK.");
    case ResId::ScriptInvalidCommand:
        return ("Ungültiger Befehl in Zeile ");
    case ResId::ScriptFileNotFound:
        return ("FILE NOT FOUND: '%1'.");
    case ResId::ScriptMemoryNotWhole:
        return ("Zeile %1: %2\nDie Speichernummer \"%3\" ist keine ganze Zahl. Das "
                "Skript wurde beendet.");
    case ResId::ScriptMemoryOutOfRange:
        return ("Zeile %1: %2\nDie Speichernummer %3 liegt nicht zwischen 1 und 4. "
                "Das Skript wurde beendet.");
    case ResId::ScriptDelayNotNumber:
        return ("Zeile %1: %2\nDie Wartezeit \"%3\" ist keine Zahl. Das Skript "
                "wurde beendet.");
    case ResId::ScriptFileNotOpened:
        return ("Die Skriptdatei \"%1\" kann nicht geöffnet werden: %2");
    case ResId::ScriptPresetNotRead:
        return ("Zeile %1: %2\nDie Preset-Datei konnte nicht gelesen werden. Das "
                "Skript wurde beendet.");
    case ResId::ScriptNotPresetFile:
        return ("Zeile %1: %2\nDie Datei ist keine Preset-Datei. Das Skript wurde beendet.");
    case ResId::ScriptEditorNotOpened:
        return ("Die Skriptdatei \"%1\" konnte nicht geöffnet werden: %2");
    case ResId::TitleSavePresetFile:
        return ("Presets speichern");
    case ResId::TitleSaveWaveFile:
        return ("Signal als Wave-Datei speichern");
    case ResId::WaveSine:
        return ("Sinus");
    case ResId::WaveSquare:
        return ("Rechteck");
    case ResId::WaveTriangular:
        return ("Dreieck");
    case ResId::WaveSawtooth:
        return ("Sägezahn");
    case ResId::WaveWhiteNoise:
        return ("Weißes Rauschen");
    case ResId::WavePinkNoise:
        return ("Rosa Rauschen");
    case ResId::WaveSinePulse:
        return ("Sinuspuls");
    case ResId::WaveDiracPulse:
        // The blanks push the noise word out of the list's visible width.
        return "Diracpuls                                             Rauschen";
    case ResId::WaveSilence:
        return "Digitale Stille                                         Rauschen";
    case ResId::ModSine:
        return ("Sinus");
    case ResId::ModCosine:
        return ("Cosinus");
    case ResId::ModSquare:
        return ("Rechteck");
    case ResId::ModTriangular:
        return ("Dreieck");
    case ResId::NoiseWord:
        return ("Rauschen");
    case ResId::InvalidFrequencyText:
        return ("„%1“ im Feld %2 ist keine gültige Zahl. Die Frequenz wird auf %3 Hz "
                "gesetzt.");
    case ResId::FieldStartFrequencyLeft:
        return ("Startfrequenz (linker Kanal)");
    case ResId::FieldEndFrequencyLeft:
        return ("Endfrequenz (linker Kanal)");
    case ResId::FieldStartFrequencyRight:
        return ("Startfrequenz (rechter Kanal)");
    case ResId::FieldEndFrequencyRight:
        return ("Endfrequenz (rechter Kanal)");
    case ResId::HelpMissing:
        return ("Die Hilfeseite %1 wurde nicht gefunden.");

    case ResId::WaitGenerating:
        return ("Ton wird erzeugt, bitte warten...");
    case ResId::WaitCancel:
        return ("Abbrechen");
    case ResId::ExportInvalidFrequency:
        return ("Die Frequenz des %1 Kanals ist ungültig (nicht größer als 0 Hz oder "
                "über der halben Abtastrate). Es wurde keine Wave-Datei "
                "geschrieben.");
    case ResId::ExportInvalidDuration:
        return ("Die Dauer \"%1\" ergibt kein Signal. Es wurde keine Wave-Datei "
                "geschrieben.");
    case ResId::ExportLeftChannel:
        return ("linken");
    case ResId::ExportRightChannel:
        return ("rechten");
    case ResId::WaveTwinTone:
        return ("Zweiton");
    case ResId::CaptionTwinTone:
        return (" Zweiton ");
    case ResId::CaptionTwinToneStandard:
        return ("Norm");
    case ResId::CaptionTwinToneRatio:
        return ("Verhältnis");
    case ResId::TwinToneSmpte:
        return ("SMPTE RP120 (60 Hz + 7 kHz, 4:1)");
    case ResId::TwinToneDin:
        return ("DIN (250 Hz + 8 kHz, 4:1)");
    case ResId::TwinToneCcif:
        return ("CCIF/ITU-R (19 kHz + 20 kHz, 1:1)");
    case ResId::TwinToneAesDifference:
        return ("AES17 Differenzton (18 kHz + 20 kHz, 1:1)");
    case ResId::TwinToneAesModulation:
        return ("AES17 Modulation (41 Hz + 7993 Hz, 4:1)");
    case ResId::TwinToneIecDifference:
        return ("IEC Differenzton (19,92 kHz + 20 kHz, 1:1)");
    case ResId::TwinToneOwn:
        return ("eigene");
    case ResId::CaptionBandLimited:
        return ("Bandbegrenzt");
    }
    return {};
}

std::string fillPlaceholders(std::string_view text, std::string_view first,
                             std::string_view second) {
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 1 < text.size() &&
            (text[at + 1] == '1' || text[at + 1] == '2')) {
            filled += text[at + 1] == '1' ? first : second;
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}
