#pragma once

// How the generator talks to the sound card: sampling rate, quantisation, buffer size and count,
// a frequency correction for the sound card's clock, and the screen-saver switch. The output
// settings dialog holds these in its controls; this record is their value, with the item lists
// the controls offer, the derived sampling rate fs and correction factor c, and the loading and
// storing of the record in the settings store.

#include "synthesis/FrequencyCorrection.h"

#include <array>
#include <QString>
#include <QStringList>

class SettingsKey;
class TAudioIO;

struct OutputSettings {
    static constexpr std::array<int, 10> SamplingRates{8000,  11025, 22050,  44100,  48000,
                                                       88200, 96000, 176400, 192000, 384000};
    // Bits per sample; 32 is IEEE float (there is no 32-bit integer output).
    static constexpr std::array<int, 3> Quantisations{16, 24, 32};
    // The list's texts: "16", "24", "32 Gleitkomma" ("32 float" in English).
    static QStringList quantisationTexts();
    static constexpr std::array<int, 6> BufferSizes{2048, 4096, 8192, 16384, 32768, 65536};
    static constexpr std::array<int, 3> BufferCounts{2, 3, 4};
    static QStringList correctionUnitTexts() {
        return {QStringLiteral("%"), QStringLiteral("cent")};
    }

    // The selected item of each list, -1 for no selection.
    int fsIndex = -1;
    int quantIndex = -1;
    int bufferSizeIndex = -1;
    int buffersIndex = -1;
    QString correctionText = QStringLiteral("0");
    int correctionUnitIndex = 0;
    bool disableScreenSaver = true;
    QString port = QStringLiteral("1193");
    // Remote control over the network (SCPI) on `port`; off unless switched on.
    bool remoteControl = false;

    // Derived values: the sampling rate in Hz that all synthesis and timing uses, and the factor
    // every generated frequency is multiplied by.
    int fs = 0;
    double c = 1.0;

    // The values of the selected items; 0 when a list has no selection.
    int samplingRate() const;
    int quantisation() const;
    int bufferSize() const;
    int bufferCount() const;
    quelmar::CorrectionUnit correctionUnit() const;

    bool operator==(const OutputSettings&) const = default;
};

// The record as the settings store holds it, with the fallbacks for a store that holds no
// complete record: values are read in the order Fs, Buffers, Quant, BufferSize, DisableSS,
// txtCorrectionFactor, cboCorrectionUnits, txtPort; the first one missing, of another kind or
// outside its list ends the reading, and 11025 Hz, 4 buffers of 8192 bytes, correction "0" and
// port "1193" apply. A store that holds none of these values (a first start) gets 44100 Hz
// instead, the rate the generator window starts with. A quantisation that was not read is 16 bit,
// so the output always has a format. fs and c are derived from what was loaded (an unreadable
// correction text becomes "0").
OutputSettings loadOutputSettings(const SettingsKey& key);

// Writes all eight values; commit() on the key reports whether they reached the file.
void storeOutputSettings(const OutputSettings& settings, SettingsKey& key);

// Hands what the playback control reads at every start to the streaming component: the rate fs,
// the quantisation and the buffer count and size (the count first, as the size allocates that
// many buffers). The component applies its own limits. Call it only while the output is closed.
void applyOutputSettings(const OutputSettings& settings, TAudioIO& out);

// The correction-factor rule: c for the settings' correction text and unit, read with the
// user's decimal separator. Returns false when the text is not a number (the dialog then sets
// it to "0"); c keeps its value for an empty text or a lone "-" being typed.
bool updateCorrectionFactor(const QString& text, quelmar::CorrectionUnit unit, double& c);

// "fs=44,1kHz": the generator window's sampling-rate label, with the user's decimal separator.
QString samplingRateCaption(int fs);

// Whether a correction is in force: any text but exactly "0" (so "0,0" counts).
bool correctionInForce(const QString& correctionText);
// "Frequency correction applied: 0,5 %" (or " cent"), the generator window's alert.
QString correctionAlertCaption(const QString& correctionText, quelmar::CorrectionUnit unit);

// The frequency slider's track-bar maximum for a sampling rate: 1000 * log10(fs div 4),
// rounded (3301 for 8000 Hz, 4042 for 44100 Hz).
int frequencySliderMaximum(int fs);

// The user's decimal separator, from the system locale.
char userDecimalSeparator();
