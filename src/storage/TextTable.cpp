/*
 * Maps each ResId to one literal German UTF-8 text through a single switch, with a second function
 * for the disambiguation note and a third that fills placeholders without Qt. Each text is wrapped
 * in a macro that expands to the bare literal, so lupdate can still collect it while this file
 * compiles with no Qt headers. At run time resText passes the returned view's data() and
 * programTextNote's note to QCoreApplication::translate under the context "ProgramText", so that
 * context, the literal and the note here must match the translation entries exactly. Callers that
 * print texts without Qt fill %1 and %2 through fillPlaceholders instead.
 */
#include "storage/TextTable.h"

#include <string>

// A text missing for an identifier is a build error, not an empty caption at run time.
#pragma GCC diagnostic error "-Wswitch"

// Marks a text for Qt's translation tools (lupdate collects it under the context "ProgramText")
// without Qt: the windows translate it when they take it (storage/ResourceText.h), the export
// from the command line prints it as it stands.
#define QT_TRANSLATE_NOOP(context, text) text
// The note argument exists only for lupdate and is dropped by the expansion; the note that
// translate actually receives comes from programTextNote, so any note added here must also be
// returned there, or the lookup misses the disambiguated entry.
#define QT_TRANSLATE_NOOP3(context, text, note) text

// Every case returns a string literal, so the view points to static storage that outlives any
// caller and is followed by a terminating zero, which resText relies on when it hands data() to
// translate.
std::string_view programText(ResId id) {
    // There is no default label on purpose: with one, the -Wswitch error above would no longer
    // catch an enumerator left without a case.
    switch (id) {
    // ProductName and MakerName are not marked, so lupdate makes no entry for them and translate
    // hands them back unchanged; openStore builds the settings store's organisation and
    // application from these two, so editing either text moves every user's settings to another
    // file.
    case ResId::ProductName:
        return ("Quelmar");
    case ResId::MakerName:
        return ("Harwick");
    case ResId::ExamplePresetFile:
        return ("Beispiele.qlm");
    // Marked for translation so that each interface language can name its own help file.
    case ResId::HelpFile:
        // The English interface has its own pages (help/QLM_en/).
        return QT_TRANSLATE_NOOP("ProgramText", "QLM_de.chm");

    case ResId::ButtonOkText:
        return QT_TRANSLATE_NOOP("ProgramText", "OK");
    case ResId::ButtonCancelText:
        return QT_TRANSLATE_NOOP("ProgramText", "Abbrechen");
    case ResId::ButtonYesText:
        // The "&" marks the button's mnemonic letter in Qt; translations need their own "&" to
        // keep a keyboard shortcut.
        return QT_TRANSLATE_NOOP("ProgramText", "&Ja");
    case ResId::ButtonNoText:
        return QT_TRANSLATE_NOOP("ProgramText", "&Nein");

    case ResId::DontShowAgainCheckBox:
        return QT_TRANSLATE_NOOP("ProgramText", "Diese Meldung nicht wieder anzeigen.");
    case ResId::WelcomeCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Willkommen");
    case ResId::WelcomeText:
        // Adjacent literals join into one literal, so the compiler and lupdate both see one text
        // and one translation entry.
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Willkommen im Quelmar! Würden Sie gerne die Einführung zu diesem "
                                 "Programm sehen?");
    case ResId::PerformanceCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Information");
    case ResId::PerformanceText:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Performanceproblem, Details finden Sie in der Hilfe");
    case ResId::CdFormatCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Hinweis");
    case ResId::CdFormatText:
        return QT_TRANSLATE_NOOP(
            "ProgramText",
            "Wenn Sie WAV-Dateien auf CD brennen möchten, müssen diese in Stereo, 16 bit und mit "
            "44,1kHz Abtastrate generiert werden. Ihre momentanen Einstellungen weichen hiervon "
            "ab. Soll dies jetzt korrigiert werden?");
    case ResId::AboveNyquistCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Information");
    case ResId::AboveNyquistText:
        return QT_TRANSLATE_NOOP(
            "ProgramText",
            "Die Ausgabefrequenz kann nie höher als die halbe Abtastrate sein. Wenn Sie eine "
            "höhere Frequenz generieren möchten, korrigieren Sie bitte die Abtastrate "
            "(Samplingfrequenz) in den Einstellungen. Möchten Sie dies jetzt tun?");

    case ResId::SettingsCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Soundkarteneinstellungen");
    case ResId::SettingsSamplingRateLabel:
        return QT_TRANSLATE_NOOP("ProgramText", "Abtastrate (fs) [Hz]");
    case ResId::SettingsBufferSizeLabel:
        return QT_TRANSLATE_NOOP("ProgramText", "Puffergröße");
    case ResId::SettingsBuffersLabel:
        return QT_TRANSLATE_NOOP("ProgramText", "Pufferanzahl");
    case ResId::SettingsHelpButton:
        return QT_TRANSLATE_NOOP("ProgramText", "Hilfe");

    case ResId::ShortSignalHint:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Für sehr kurze Signale verringern Sie bitte die Puffergröße und "
                                 "-anzahl. Dies ist eine Einschränkung der Windows-Treiber.");
    case ResId::OutputError:
        // Holds no placeholder and ends in ": ", so whatever detail follows is added after it by
        // concatenation rather than by arg.
        return QT_TRANSLATE_NOOP("ProgramText", "Ausgabefehler im Audioadapter: ");
    case ResId::PerformanceCauseHandshake:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Ursache: Das Generatorfenster hat die Bestätigung des letzten "
                                 "Puffers nicht rechtzeitig verarbeitet.");
    case ResId::PerformanceCauseBusy:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Ursache: Ein Puffer wurde angefordert, bevor der vorige fertig "
                                 "berechnet war.");
    case ResId::PerformanceCauseUnderruns:
        // %1 is filled by QString::arg in the windows or by fillPlaceholders on the command line;
        // both replace by number.
        return QT_TRANSLATE_NOOP("ProgramText", "Die Audioausgabe meldete %1 Aussetzer.");
    case ResId::DropoutCount:
        return QT_TRANSLATE_NOOP("ProgramText", "Aussetzer: %1");
    case ResId::ResampledNotice:
        return QT_TRANSLATE_NOOP("ProgramText", "Umgerechnet auf %1 Hz");
    case ResId::ResampledHint:
        // %2 comes before %1 in the text, and both fillers replace by number, not by position:
        // fillPlaceholders(text, "48000", "44100") gives "mit 44100 Hz statt 48000 Hz", the
        // generator's rate in %1 and the device's in %2.
        return QT_TRANSLATE_NOOP(
            "ProgramText",
            "Der Soundserver spielt das Signal mit %2 Hz statt %1 Hz ab und rechnet es dafür "
            "um. Ein Klick zeigt, wie er die Rate des Generators übernimmt.");
    case ResId::NoSoundCard:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Keine Soundkarte gefunden. Audioausgabe nicht möglich");

    case ResId::HelpNotOpened:
        return QT_TRANSLATE_NOOP(
            "ProgramText", "Die Hilfeseite %1 konnte nicht im Webbrowser geöffnet werden. Bitte "
                           "prüfen Sie, ob ein Webbrowser als Standardprogramm für "
                           "HTML-Dateien eingerichtet ist.");
    case ResId::HelpTopicUnknown:
        return QT_TRANSLATE_NOOP("ProgramText", "Zum Hilfethema %1 gibt es keine Seite.");

    case ResId::CaptionOn:
        return QT_TRANSLATE_NOOP("ProgramText", "EIN");
    case ResId::CaptionChannelOn:
        // Same source text as CaptionOn; only the note "channel on" makes lupdate and translate
        // treat the two as separate entries, so their translations can differ.
        return QT_TRANSLATE_NOOP3("ProgramText", "EIN", "channel on");
    case ResId::CaptionOff:
        return QT_TRANSLATE_NOOP("ProgramText", "AUS");
    case ResId::CaptionSync:
        return QT_TRANSLATE_NOOP("ProgramText", "Synchronstart");
    case ResId::CaptionChannels:
        // The surrounding blanks are part of the text; a translation replaces the whole literal,
        // blanks included, so translators have to supply any padding the caption needs.
        return QT_TRANSLATE_NOOP("ProgramText", " Kanäle ");
    case ResId::CaptionFrequency:
        return QT_TRANSLATE_NOOP("ProgramText", " Frequenz ");
    case ResId::CaptionLeftChannel:
        // The trailing blanks are padding within the caption, and a translation must carry
        // comparable padding of its own or the caption loses that room.
        return QT_TRANSLATE_NOOP("ProgramText", " Linker Kanal     ");
    case ResId::CaptionRightChannel:
        return QT_TRANSLATE_NOOP("ProgramText", " Rechter Kanal                 ");
    case ResId::CaptionWaveFunction:
        return QT_TRANSLATE_NOOP("ProgramText", " Wellenfunktion ");
    case ResId::CaptionOutputDevice:
        return QT_TRANSLATE_NOOP("ProgramText", " Soundkarte ");
    case ResId::CaptionDuration:
        return QT_TRANSLATE_NOOP("ProgramText", " Dauer ");
    case ResId::CaptionBidirectional:
        return QT_TRANSLATE_NOOP("ProgramText", "Bi-direktional");
    case ResId::CaptionPhase:
        return QT_TRANSLATE_NOOP("ProgramText", "Phase");
    case ResId::CaptionFrom:
        return QT_TRANSLATE_NOOP("ProgramText", "Start");
    case ResId::CaptionTo:
        return QT_TRANSLATE_NOOP("ProgramText", "Ende");
    case ResId::CaptionConstant:
        return QT_TRANSLATE_NOOP("ProgramText", "Konstant");
    case ResId::CaptionMemory1:
        return QT_TRANSLATE_NOOP("ProgramText", "Speicher 1");
    case ResId::CaptionMemory2:
        return QT_TRANSLATE_NOOP("ProgramText", "Speicher 2");
    case ResId::CaptionMemory3:
        return QT_TRANSLATE_NOOP("ProgramText", "Speicher 3");
    case ResId::CaptionMemory4:
        return QT_TRANSLATE_NOOP("ProgramText", "Speicher 4");
    case ResId::CaptionLogarithmic:
        return QT_TRANSLATE_NOOP("ProgramText", "Log");
    case ResId::CaptionNegativePolarity:
        return QT_TRANSLATE_NOOP("ProgramText", "Negative Polarität");
    case ResId::CaptionAmplitudeModulation:
        return QT_TRANSLATE_NOOP("ProgramText", "Amplitudenmodulation");
    case ResId::CaptionPeriod:
        return QT_TRANSLATE_NOOP("ProgramText", "Periode");
    case ResId::CaptionDepth:
        return QT_TRANSLATE_NOOP("ProgramText", "Tiefe");
    case ResId::CaptionFunction:
        return QT_TRANSLATE_NOOP("ProgramText", "Funktion");
    case ResId::CaptionCrestFactor:
        return QT_TRANSLATE_NOOP("ProgramText", "Scheitelfaktor");
    case ResId::CaptionNoiseParameters:
        return QT_TRANSLATE_NOOP("ProgramText", " Parameter ");
    case ResId::CaptionRepeat:
        return QT_TRANSLATE_NOOP("ProgramText", "Endlos");
    case ResId::CaptionSameAsLeft:
        return QT_TRANSLATE_NOOP("ProgramText", "Wie links");
    case ResId::CaptionCopyFromLeft:
        return QT_TRANSLATE_NOOP("ProgramText", "Einstellungen vom linken Kanal übernehmen");
    case ResId::CaptionCopyFromRight:
        return QT_TRANSLATE_NOOP("ProgramText", "Einstellungen vom rechten Kanal übernehmen");
    case ResId::CaptionStore:
        return QT_TRANSLATE_NOOP("ProgramText", "Speichern");
    case ResId::PresetsChangedCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Presets");
    case ResId::PresetsChangedText:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Die Presets wurden geändert. Als Presetdatei speichern?");
    case ResId::ResetCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Einstellungen zurücksetzen");
    case ResId::ResetText:
        return QT_TRANSLATE_NOOP(
            "ProgramText", "Alle Einstellungen des Fensters auf die Standardwerte zurücksetzen?");
    case ResId::SystemDefaultDevice:
        return QT_TRANSLATE_NOOP("ProgramText", "Systemstandard");
    case ResId::NoVolumeControl:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Es ist kein Programm zur Lautstärkeregelung installiert. Gesucht "
                                 "wurde nach: %1.");
    case ResId::PageNotOpened:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Die Seite %1 konnte nicht geöffnet werden. Ist ein Webbrowser "
                                 "installiert?");
    case ResId::AboutCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "Über %1");
    // Contains no placeholder, so it can be shown as returned.
    case ResId::AboutDescription:
        return QT_TRANSLATE_NOOP("ProgramText", "Zweikanaliger Audio-Testsignalgenerator");
    case ResId::CaptionRename:
        return QT_TRANSLATE_NOOP("ProgramText", "Umbenennen");
    case ResId::TitleOpenPresetFile:
        return QT_TRANSLATE_NOOP("ProgramText", "Presets öffnen");
    case ResId::TitleOpenScriptFile:
        return QT_TRANSLATE_NOOP("ProgramText", "QLM Skript öffnen");
    case ResId::TitleEditScriptFile:
        return QT_TRANSLATE_NOOP("ProgramText", "QLM Skript bearbeiten");
    case ResId::ScriptWindowCaption:
        return QT_TRANSLATE_NOOP("ProgramText", "QLM-Skript");
    case ResId::ScriptPauseText:
        return QT_TRANSLATE_NOOP("ProgramText", "Pause im Skript. Bitte bestätigen Sie mit OK.");
    case ResId::ScriptInvalidCommand:
        return QT_TRANSLATE_NOOP("ProgramText", "Ungültiger Befehl in Zeile ");
    case ResId::ScriptFileNotFound:
        return QT_TRANSLATE_NOOP("ProgramText", "DATEI NICHT GEFUNDEN: '%1'.");
    case ResId::ScriptMemoryNotWhole:
        // "\n" makes a two-line message; this text has a %3, which fillPlaceholders leaves
        // unchanged, so only QString::arg fills it completely.
        return QT_TRANSLATE_NOOP(
            "ProgramText", "Zeile %1: %2\nDie Speichernummer \"%3\" ist keine ganze Zahl. Das "
                           "Skript wurde beendet.");
    case ResId::ScriptMemoryOutOfRange:
        return QT_TRANSLATE_NOOP(
            "ProgramText", "Zeile %1: %2\nDie Speichernummer %3 liegt nicht zwischen 1 und 4. "
                           "Das Skript wurde beendet.");
    case ResId::ScriptDelayNotNumber:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Zeile %1: %2\nDie Wartezeit \"%3\" ist keine Zahl. Das Skript "
                                 "wurde beendet.");
    case ResId::ScriptFileNotOpened:
        // %2 is the system's reason for the failure, appended after the colon.
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Die Skriptdatei \"%1\" kann nicht geöffnet werden: %2");
    case ResId::ScriptPresetNotRead:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Zeile %1: %2\nDie Preset-Datei konnte nicht gelesen werden. Das "
                                 "Skript wurde beendet.");
    case ResId::ScriptNotPresetFile:
        return QT_TRANSLATE_NOOP(
            "ProgramText",
            "Zeile %1: %2\nDie Datei ist keine Preset-Datei. Das Skript wurde beendet.");
    case ResId::ScriptEditorNotOpened:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Die Skriptdatei \"%1\" konnte nicht geöffnet werden: %2");
    case ResId::TitleSavePresetFile:
        return QT_TRANSLATE_NOOP("ProgramText", "Presets speichern");
    case ResId::TitleSaveWaveFile:
        return QT_TRANSLATE_NOOP("ProgramText", "Signal als Wave-Datei speichern");
    case ResId::WaveSine:
        return QT_TRANSLATE_NOOP("ProgramText", "Sinus");
    case ResId::WaveSquare:
        return QT_TRANSLATE_NOOP("ProgramText", "Rechteck");
    case ResId::WaveTriangular:
        return QT_TRANSLATE_NOOP("ProgramText", "Dreieck");
    case ResId::WaveSawtooth:
        return QT_TRANSLATE_NOOP("ProgramText", "Sägezahn");
    case ResId::WaveWhiteNoise:
        return QT_TRANSLATE_NOOP("ProgramText", "Weißes Rauschen");
    case ResId::WavePinkNoise:
        return QT_TRANSLATE_NOOP("ProgramText", "Rosa Rauschen");
    case ResId::WaveSinePulse:
        return QT_TRANSLATE_NOOP("ProgramText", "Sinuspuls");
    // The hidden word at the end is the same as NoiseWord's text.
    case ResId::WaveDiracPulse:
        // The blanks push the noise word out of the list's visible width.
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Diracpuls                                             Rauschen");
    // Carries the same hidden trailing word as the Dirac pulse, with its own run of blanks.
    case ResId::WaveSilence:
        return QT_TRANSLATE_NOOP(
            "ProgramText", "Digitale Stille                                         Rauschen");
    // Same context and text as WaveSine and no note, so lupdate merges them into one entry and
    // both always translate alike; the same holds for the other modulation items and for
    // WaitCancel with ButtonCancelText.
    case ResId::ModSine:
        return QT_TRANSLATE_NOOP("ProgramText", "Sinus");
    case ResId::ModCosine:
        return QT_TRANSLATE_NOOP("ProgramText", "Cosinus");
    case ResId::ModSquare:
        return QT_TRANSLATE_NOOP("ProgramText", "Rechteck");
    case ResId::ModTriangular:
        return QT_TRANSLATE_NOOP("ProgramText", "Dreieck");
    case ResId::NoiseWord:
        // Must stay identical to the hidden trailing word of the two pulse items above; a
        // translation has to keep them in step.
        return QT_TRANSLATE_NOOP("ProgramText", "Rauschen");
    case ResId::InvalidFrequencyText:
        // The German quotation marks are UTF-8 bytes in the literal; as with the script messages,
        // %3 needs QString::arg.
        return QT_TRANSLATE_NOOP(
            "ProgramText", "„%1“ im Feld %2 ist keine gültige Zahl. Die Frequenz wird auf %3 Hz "
                           "gesetzt.");
    case ResId::FieldStartFrequencyLeft:
        return QT_TRANSLATE_NOOP("ProgramText", "Startfrequenz (linker Kanal)");
    case ResId::FieldEndFrequencyLeft:
        return QT_TRANSLATE_NOOP("ProgramText", "Endfrequenz (linker Kanal)");
    case ResId::FieldStartFrequencyRight:
        return QT_TRANSLATE_NOOP("ProgramText", "Startfrequenz (rechter Kanal)");
    case ResId::FieldEndFrequencyRight:
        return QT_TRANSLATE_NOOP("ProgramText", "Endfrequenz (rechter Kanal)");
    case ResId::HelpMissing:
        return QT_TRANSLATE_NOOP("ProgramText", "Die Hilfeseite %1 wurde nicht gefunden.");

    case ResId::WaitGenerating:
        return QT_TRANSLATE_NOOP("ProgramText", "Ton wird erzeugt, bitte warten...");
    case ResId::WaitCancel:
        return QT_TRANSLATE_NOOP("ProgramText", "Abbrechen");
    case ResId::ExportInvalidFrequency:
        // %1 takes ExportLeftChannel or ExportRightChannel, already inflected for this sentence:
        // fillPlaceholders(text, programText(ResId::ExportLeftChannel)) gives "Die Frequenz des
        // linken Kanals ist ungültig ...".
        return QT_TRANSLATE_NOOP(
            "ProgramText", "Die Frequenz des %1 Kanals ist ungültig (nicht größer als 0 Hz oder "
                           "über der halben Abtastrate). Es wurde keine Wave-Datei "
                           "geschrieben.");
    case ResId::ExportInvalidDuration:
        return QT_TRANSLATE_NOOP("ProgramText",
                                 "Die Dauer \"%1\" ergibt kein Signal. Es wurde keine Wave-Datei "
                                 "geschrieben.");
    case ResId::ExportLeftChannel:
        return QT_TRANSLATE_NOOP("ProgramText", "linken");
    case ResId::ExportRightChannel:
        return QT_TRANSLATE_NOOP("ProgramText", "rechten");
    case ResId::WaveTwinTone:
        return QT_TRANSLATE_NOOP("ProgramText", "Zweiton");
    case ResId::CaptionTwinTone:
        return QT_TRANSLATE_NOOP("ProgramText", " Zweiton ");
    case ResId::CaptionTwinToneStandard:
        return QT_TRANSLATE_NOOP("ProgramText", "Norm");
    case ResId::CaptionTwinToneRatio:
        return QT_TRANSLATE_NOOP("ProgramText", "Verhältnis");
    case ResId::TwinToneSmpte:
        // The standard names carry their frequencies and ratios as plain text for display only, in
        // the order of the standards list.
        return QT_TRANSLATE_NOOP("ProgramText", "SMPTE RP120 (60 Hz + 7 kHz, 4:1)");
    case ResId::TwinToneDin:
        return QT_TRANSLATE_NOOP("ProgramText", "DIN (250 Hz + 8 kHz, 4:1)");
    case ResId::TwinToneCcif:
        return QT_TRANSLATE_NOOP("ProgramText", "CCIF/ITU-R (19 kHz + 20 kHz, 1:1)");
    case ResId::TwinToneAesDifference:
        return QT_TRANSLATE_NOOP("ProgramText", "AES17 Differenzton (18 kHz + 20 kHz, 1:1)");
    case ResId::TwinToneAesModulation:
        return QT_TRANSLATE_NOOP("ProgramText", "AES17 Modulation (41 Hz + 7993 Hz, 4:1)");
    case ResId::TwinToneIecDifference:
        // The decimal comma is part of the German text; a translation writes its own number
        // format.
        return QT_TRANSLATE_NOOP("ProgramText", "IEC Differenzton (19,92 kHz + 20 kHz, 1:1)");
    case ResId::TwinToneOwn:
        return QT_TRANSLATE_NOOP("ProgramText", "eigene");
    case ResId::CaptionBandLimited:
        return QT_TRANSLATE_NOOP("ProgramText", "Bandbegrenzt");
    case ResId::WaveMultitone:
        return QT_TRANSLATE_NOOP("ProgramText", "Multiton");
    case ResId::WavePeriodicWhiteNoise:
        return QT_TRANSLATE_NOOP("ProgramText", "Periodisches Rauschen (weiß)");
    case ResId::WavePeriodicPinkNoise:
        return QT_TRANSLATE_NOOP("ProgramText", "Periodisches Rauschen (rosa)");
    case ResId::CaptionPeriodic:
        return QT_TRANSLATE_NOOP("ProgramText", " Periode ");
    case ResId::CaptionTonesPerOctave:
        return QT_TRANSLATE_NOOP("ProgramText", "Töne/Oktave");
    case ResId::CaptionPeriodLength:
        return QT_TRANSLATE_NOOP("ProgramText", "Länge N");
    case ResId::MultitoneSlopeEqual:
        return QT_TRANSLATE_NOOP("ProgramText", "gleicher Pegel");
    case ResId::MultitoneSlopeFalling:
        return QT_TRANSLATE_NOOP("ProgramText", "-3 dB/Oktave");
    case ResId::CaptionExcludeProducts:
        return QT_TRANSLATE_NOOP("ProgramText", "ohne IM-Produkte");
    case ResId::PeriodFiguresMultitone:
        // Both placeholders are %1 and %2, so fillPlaceholders can fill these without Qt: ("12",
        // "8,5") gives "12 Töne, Crest 8,5 dB".
        return QT_TRANSLATE_NOOP("ProgramText", "%1 Töne, Crest %2 dB");
    case ResId::PeriodFiguresNoise:
        return QT_TRANSLATE_NOOP("ProgramText", "%1 Bins, Crest %2 dB");
    case ResId::CaptionSyncSweep:
        return QT_TRANSLATE_NOOP("ProgramText", "Synchron");
    case ResId::CaptionSweepOptions:
        return QT_TRANSLATE_NOOP("ProgramText", "Messung...");
    }
    // Reached only when id holds a value outside the listed enumerators, for example one cast from
    // an integer, since every enumerator returns above; the result is an empty view.
    return {};
}

// Only CaptionChannelOn has a note, and it must equal the third argument of its
// QT_TRANSLATE_NOOP3; every other id gets nullptr, which translate takes as no disambiguation.
const char* programTextNote(ResId id) {
    return id == ResId::CaptionChannelOn ? "channel on" : nullptr;
}

// Walks the text once from left to right, copying each byte and replacing "%1" and "%2" by the
// arguments; inserted text is never scanned again, so a "%2" inside `first` stays as it is, and
// "%3" or a "%" before any other character is copied unchanged.
std::string fillPlaceholders(std::string_view text, std::string_view first,
                             std::string_view second) {
    // Works on bytes of UTF-8: '%', '1' and '2' are ASCII, and no byte of a multi-byte UTF-8
    // sequence is ASCII, so umlauts pass through untouched.
    std::string filled;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The bound check keeps a "%" at the very end from reading past the text; it is copied as
        // a plain character.
        if (text[at] == '%' && at + 1 < text.size() &&
            (text[at + 1] == '1' || text[at + 1] == '2')) {
            // With the default empty `second`, a "%2" is simply removed: ("Umgerechnet auf %1 Hz",
            // "44100") gives "Umgerechnet auf 44100 Hz".
            filled += text[at + 1] == '1' ? first : second;
            // Skips the digit; together with the loop's own increment, scanning resumes after the
            // whole placeholder.
            ++at;
        } else {
            filled += text[at];
        }
    }
    return filled;
}
