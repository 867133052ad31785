#pragma once
// The generator's settings and everything derived from them, without a window. The values are
// held as the program stores them: edit texts as typed (UTF-8), list indexes, check states.
// Setting a value by program runs what the same change by the user runs (an edit's change
// handler when its text changes, a box's click handler when its state changes, the radio pair's
// handler when the other one becomes selected, the track bar's handler); selecting a list item
// by program runs no handler, as the lists do. Exits (an edit being left) and the lists' own
// handlers are functions of their own. The window is a view of this model: it shows the values,
// hands the user's input to the functions here and draws what the host hooks ask for.

#include "model/ModelHost.h"
#include "model/Parameters.h"
#include "storage/MemoryPreset.h"
#include "storage/PresetFile.h"
#include "storage/WaveFileName.h"
#include "synthesis/SignalGenerator.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quelmar {

// The multitone's level lists: equal levels, falling 3 dB per octave.
inline constexpr int kMultitoneSlopeCount = 2;

struct ChannelValues {
    int waveForm = 0;
    bool tick = true;
    bool constant = true;
    std::string fInit = "100";
    std::string fFinal = "1000";
    bool logarithmic = false;
    bool bidirectional = false;
    std::string amplitude = "0";
    int barAmplitude = 0;
    bool modulationOn = false;
    int modFunction = 1;
    std::string modDepth = "100";
    std::string modPeriod = "1";
    std::string modPhase = "0";
    int crestFactor = 0;
    std::string mlsLength = "16";
    std::string mlsSeed;
    int levelUnit = 0; // LevelUnit: what the window shows the level in
    int twinTone = 0;  // the standard's index in kTwinToneTable
    std::string twinToneF1 = "60";
    std::string twinToneF2 = "7000";
    std::string twinToneRatio = "4";
    bool bandLimited = false;
    std::string tonesPerOctave = "3";
    std::string periodLength = "16384";
    int multitoneSlope = 0; // 0 equal levels, 1 falling 3 dB per octave
    bool excludeProducts = false;
    bool syncSweep = false; // SyncSweep: the logarithmic sweep synchronised
};

struct GeneratorWideValues {
    std::string duration = "5";
    bool loop = false;
    int mono = 0; // the channel list's index: 0 Mono, 1 Stereo
    int waveDevice = 0;
    bool asLeft = false;
    bool sync = false;
    bool autostart = false;
    std::string phaseOffset = "0";
    int dither = 0; // DitherMode: 0 off, 1 TPDF, 2 TPDF high-pass
    std::string ditherBits = "16";
    std::string ditherSeed = "1";
    // A sweep's pass, milliseconds, and its marker (SweepMarker's index)
    std::string sweepFadeIn = "0";
    std::string sweepFadeOut = "0";
    std::string sweepSilenceBefore = "0";
    std::string sweepSilenceAfter = "0";
    int sweepMarker = 0;
};

// One value, whatever its kind: texts in `text`, checks and items in `number`.
struct ParamValue {
    std::string text;
    int number = 0;
};

// A settings store the model reads at start and writes at close (the registry-like store of
// the platform, or a plain file). Missing values and values of another kind read as nothing.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual std::optional<std::string> readString(const std::string& name) const = 0;
    virtual std::optional<int> readInteger(const std::string& name) const = 0;
    virtual std::optional<bool> readBoolean(const std::string& name) const = 0;
};
class SettingsSink {
public:
    virtual ~SettingsSink() = default;
    virtual void writeString(const std::string& name, const std::string& value) = 0;
    virtual void writeInteger(const std::string& name, int value) = 0;
    virtual void writeBoolean(const std::string& name, bool value) = 0;
};

// Why a value given from outside (--set, a script) was not taken.
struct SetResult {
    bool ok = true;
    std::string problem;
};

class GeneratorModel {
public:
    // `decimalSeparator` is the user's; texts written back into the values use it.
    explicit GeneratorModel(char decimalSeparator = '.');
    GeneratorModel(char decimalSeparator, std::uint64_t randomSeed);

    // The host is told what the model cannot do itself; without one nothing is shown or stopped.
    void setHost(ModelHost* host) { host_ = host ? host : &noHost_; }
    char decimalSeparator() const { return separator_; }
    void setDecimalSeparator(char separator) { separator_ = separator; }

    // --- the values ---------------------------------------------------------------------------
    const ChannelValues& channel(Channel ch) const { return channels_[std::size_t(index(ch))]; }
    const GeneratorWideValues& wide() const { return wide_; }
    ParamValue value(Param param) const;
    // The value as the settings store and --list-parameters write it.
    std::string valueText(Param param) const;

    // Program-side changes, with the handlers the control's own event runs.
    void setText(Param param, std::string_view text);
    void setCheck(Param param, bool checked);
    void setConstant(Channel ch, bool constant); // the Constant/Sweep radio pair
    void setBar(Channel ch, int position);
    // A list selection by program: no handler runs. An index outside the list is kept too (the
    // window refuses those before it gets here).
    void selectItem(Param param, int index);
    // The value set through the kind of its row (text, check, radio, bar or item).
    void setValue(Param param, const ParamValue& value);

    // --- the handlers of the controls ---------------------------------------------------------
    void exit(Param param); // an edit was left
    // A check box's click handler run again, with the box as it is.
    void click(Param param) { checkClick(param); }
    // A list's own handler (run by the user's choice, and by code that selects an item).
    void waveFormChange(Channel ch);
    void crestFactorChange(Channel ch);
    // The twin tone's standard list: a standard puts in its frequencies and ratio; "own" keeps
    // what the fields hold.
    void twinToneChange(Channel ch);
    // The multitone's level list.
    void multitoneSlopeChange(Channel ch);
    void channelsChange();
    void monoClick();
    void waveDeviceExit() { recalculateFrequencies(Channel::Left); }
    void semitone(Channel ch, bool up);
    void stepStartFrequency(Channel ch, int step);
    void copyChannel(Channel from, Channel to);
    void recalculateFrequencies(Channel ch);
    // The fades, silences, marker or a synchronised sweep changed: the pass is laid out anew.
    void sweepPassChange();
    // The channel whose synchronised sweep the inverse filter is made of: the left, else the
    // right if it is heard on its own; nothing when neither plays a synchronised sweep.
    std::optional<Channel> synchronisedSweepChannel() const;

    // --- the derived synthesis state ----------------------------------------------------------
    SignalGenerator& generator() { return generator_; }
    const SignalGenerator& generator() const { return generator_; }
    // The output's sampling rate, correction and quantisation, which the derivations use.
    void setOutputValues(int fs, double correction);
    // The output settings chose another rate: the values follow, a frequency above the new half
    // rate is put down to it (as whole hertz), and the derived increments are worked out anew.
    void samplingRateChanged(int fs, double correction);
    void setBits(int bits) { bits_ = bits; }
    int bits() const { return bits_; }
    int samplingRate() const {
        return host_->outputRate() > 0 ? host_->outputRate() : generator_.values().fs;
    }
    // Takes the host's sampling rate and correction into the synthesis values.
    void takeOutputValues();
    double nyquist() const { return samplingRate() / 2.0; }
    bool isStereo() const { return wide_.mono == 1; }
    bool rightChannelIndependent() const { return isStereo() && !wide_.asLeft; }
    bool phaseAllowed() const;
    // The dither the next signal gets, from Dither, DitherBits and DitherSeed.
    DitherSetup ditherSetup() const;
    // Re-derives everything before a signal is played or written to a file.
    void prepareSignal();
    // The period a channel's multitone or periodic noise loops (its tones, phases and crest
    // factor); nullptr for the other waves.
    const std::shared_ptr<const Period>& period(Channel ch) const { return generator_.period(ch); }
    // Peak to rms of what the channel plays, where the wave and its values fix it: the table's
    // for the plain waves, the twin tone's from its ratio, a period's as made, a band-limited
    // constant tone's from its harmonics.
    std::optional<double> crestFactorOf(Channel ch) const;

    // --- memories, preset files, reset ----------------------------------------------------------
    MemoryBank& memoryBank() { return bank_; }
    const MemoryBank& memoryBank() const { return bank_; }
    bool presetsChanged() const { return presetsChanged_; }
    void setPresetsChanged(bool changed) { presetsChanged_ = changed; }
    void store(int number);
    // The values into a record as a memory keeps them, the bank untouched (its name stays).
    void storeInto(MemoryPreset& memory) const;
    // Puts a memory back; false when the number addresses none. Autostart is the caller's.
    bool recall(int number);
    void recallRecord(const MemoryPreset& record, bool wholeRecord);
    // Takes a preset file's contents: a current file replaces the memories, an older one is
    // recalled memory by memory and stored again. The messages are the caller's to show.
    void takePresetFile(const PresetFileContents& contents);
    void reset();

    // --- the settings store --------------------------------------------------------------------
    // Reads every stored value in table order, each with the handlers its control's input runs;
    // at the first value missing or of another kind the reset takes over. Then fills the four
    // memories with the settings. Returns false when the reset took over.
    bool loadSettings(const SettingsSource& source);
    void saveSettings(SettingsSink& sink) const;

    // --- from outside -----------------------------------------------------------------------
    // A value given by name (the stored name, or the control's name; case ignored) as text:
    // set as typed and left, as the user would, and refused when it is unreadable, outside the
    // field's bounds, or not an item of its list.
    SetResult setByName(std::string_view name, std::string_view text);
    // The exit clean-up of a field with the bounds in force (the frequencies' half sampling rate,
    // the duration's one frame).
    CleanupRule ruleFor(Field field) const;
    // A numbered message's settings part; false when the message sets no value.
    bool message(std::uint32_t msg, std::uint32_t wParam, std::int32_t lParam);

    // The wave-file name's parts; captions are the wave lists' texts as the window shows them.
    WaveNameSettings waveNameSettings(const std::array<std::string, 2>& captions,
                                      const std::array<std::string, 2>& crestTexts) const;
    // Why the prepared signal cannot be written: empty when it can.
    enum class ExportProblem { None, InvalidDuration, InvalidFrequencyLeft, InvalidFrequencyRight };
    ExportProblem exportProblem() const;

private:
    ChannelValues& mutableChannel(Channel ch) { return channels_[std::size_t(index(ch))]; }
    // The MLS seed edits' standard texts: "1" on the left, "34757" on the right.
    void takeStandardSeeds();
    std::string* textField(Param param);
    bool* checkField(Param param);
    int* itemField(Param param);
    void changed(Param param); // the view shows the new value
    std::optional<double> number(std::string_view text) const;
    std::string general(double value) const;
    std::string cleaned(std::string_view text, const CleanupRule& rule) const;
    void syncControlRecords();
    void recallExtension(const MemoryPreset& record);

    // handlers
    void textChange(Param param);
    void checkClick(Param param);
    void constantSweepLayout(Channel ch);
    void frequencyExit(Channel ch, bool start);
    void durationExit();
    void amplitudeChange(Channel ch);
    void amplitudeExit(Channel ch);
    void barAmplitudeChange(Channel ch);
    void phaseChange();
    void phaseExit();
    void modDepthChange(Channel ch);
    void modPeriodChange(Channel ch);
    void modPeriodExit(Channel ch);
    void modPhaseChange(Channel ch);
    void modulationOnClick(Channel ch);
    void logarithmicClick(Channel ch);
    void mlsLengthLeftChange();
    void twinToneValuesChange(Channel ch);
    void twinToneValuesExit(Param param);
    void ownTwinToneIfChanged(Channel ch);
    void periodValuesChange(Channel ch);
    PeriodRequest periodRequest(Channel ch) const;
    // Makes the periods that the channels' values ask for (a period asked for already is kept),
    // and drops those of channels that play another wave. Nothing while a hold is on.
    void periodsFollow();
    // While it lives, the many single changes of a recall, reset or load make no period; its
    // release makes the one the values end with.
    class PeriodHold {
    public:
        explicit PeriodHold(GeneratorModel& model) : model_(&model) { ++model.periodHolds_; }
        ~PeriodHold() { release(); }
        PeriodHold(const PeriodHold&) = delete;
        PeriodHold& operator=(const PeriodHold&) = delete;
        void release() {
            if (GeneratorModel* model = std::exchange(model_, nullptr)) {
                --model->periodHolds_;
                model->periodsFollow();
            }
        }

    private:
        GeneratorModel* model_;
    };
    void tickClick();
    void asLeftClick();
    void loopClick();
    void checkBothChannelsOn();
    void copyToRightIfSameAsLeft();
    bool stopIfActive();

    char separator_;
    std::array<ChannelValues, 2> channels_{};
    GeneratorWideValues wide_{};
    SignalGenerator generator_;
    MemoryBank bank_{};
    bool presetsChanged_ = false;
    int bits_ = 16;
    int periodHolds_ = 0;
    ModelHost noHost_;
    ModelHost* host_ = &noHost_;
};

} // namespace quelmar
