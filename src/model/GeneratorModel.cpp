/*
 * Holds every value of the generator's window as a text, check or list item, per channel or for
 * the whole generator, and turns those values into the state of generator_. A setter stores a
 * value only when it differs, syncs the control records, tells host_, and then runs that field's
 * handler. The handler derives gains, frequencies, sweep layout or periods and may cascade,
 * chiefly by copying left to right while asLeft is set. Memories, the settings store, setByName
 * and numbered messages all go through these setters. PeriodHold keeps periodsFollow back, so a
 * batch of changes makes each period once.
 */
#include "model/GeneratorModel.h"

#include "model/Levels.h"
#include "model/TwinTones.h"
#include "model/WaveFunctions.h"
#include "synthesis/BandLimited.h"
#include "synthesis/Cleanup.h"
#include "synthesis/Derivations.h"
#include "synthesis/Numbers.h"
#include "synthesis/SweepShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace quelmar {

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
// The text put into a frequency field the host is told is unreadable.
constexpr double kStandardFrequency = 1000;

// value rounded to `decimals` decimals. A value so large that it has no fraction left at that
// scale stays as it is: a 64-bit round would only saturate and write a wrong number back.
double roundedTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // NaN and infinities also come back as they are, since the comparison is false for them.
    // Example: roundedTo(12.3456, 2) scales to 1234.56, rounds to 1235 and returns 12.35.
    if (!(std::fabs(value * scale) < 0x1p53))
        return value;
    return Round64(value * scale) / scale;
}

const PresetChannelFields& presetFields(Channel ch) {
    return kPresetChannelFields[std::size_t(index(ch))];
}

// The number of items in each list field, used to refuse an index outside the list. BarAmplitude
// has positions 0 to 10000, hundredths of a dB down to -100 dB. Fields with no fixed list, the
// wave device among them, get INT32_MAX, so only negative indices are refused for them.
int listLengthOf(Field field) {
    switch (field) {
    case Field::WaveForm:
        return kWaveFunctionItems;
    case Field::ModFunction:
        return kModFunctionItems;
    case Field::CrestFactor:
        return kCrestFactorItems;
    case Field::Mono:
        return 2;
    case Field::BarAmplitude:
        return 10001;
    case Field::Dither:
        return kDitherModeCount;
    case Field::LevelUnit:
        return kLevelUnitItems;
    case Field::TwinTone:
        return kTwinToneStandardCount;
    case Field::MultitoneSlope:
        return kMultitoneSlopeCount;
    case Field::SweepMarker:
        return kSweepMarkerCount;
    default:
        return INT32_MAX;
    }
}

// Reads a check's text without regard to case. "1", "true", "on" and "yes" are true, and their
// opposites false. Anything else, "2" or an empty text, is no answer, which setByName refuses.
std::optional<bool> checkText(std::string_view text) {
    std::string lower;
    for (char c : text)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "1" || lower == "true" || lower == "on" || lower == "yes")
        return true;
    if (lower == "0" || lower == "false" || lower == "off" || lower == "no")
        return false;
    return std::nullopt;
}

} // namespace

GeneratorModel::GeneratorModel(char decimalSeparator) : separator_(decimalSeparator) {
    takeStandardSeeds();
}

GeneratorModel::GeneratorModel(char decimalSeparator, std::uint64_t randomSeed)
    : separator_(decimalSeparator), generator_(randomSeed) {
    takeStandardSeeds();
}

// Writes each channel's standard MLS seed as text straight into the field, so no change is
// announced and no handler runs.
void GeneratorModel::takeStandardSeeds() {
    for (Channel ch : kChannels)
        mutableChannel(ch).mlsSeed = std::to_string(standardMlsSeed(ch));
}

// --- access by parameter -------------------------------------------------------------------------

std::string* GeneratorModel::textField(Param param) {
    // Returns the text field a parameter addresses, or null when the field is not text. Fields of
    // the whole generator live in wide_ and ignore the channel.
    ChannelValues& c = mutableChannel(param.channel);
    switch (param.field) {
    case Field::FInit:
        return &c.fInit;
    case Field::FFinal:
        return &c.fFinal;
    case Field::Amplitude:
        return &c.amplitude;
    case Field::ModDepth:
        return &c.modDepth;
    case Field::ModPeriod:
        return &c.modPeriod;
    case Field::ModPhase:
        return &c.modPhase;
    case Field::MlsLength:
        return &c.mlsLength;
    case Field::MlsSeed:
        return &c.mlsSeed;
    case Field::TwinToneF1:
        return &c.twinToneF1;
    case Field::TwinToneF2:
        return &c.twinToneF2;
    case Field::TwinToneRatio:
        return &c.twinToneRatio;
    case Field::TonesPerOctave:
        return &c.tonesPerOctave;
    case Field::PeriodLength:
        return &c.periodLength;
    case Field::Duration:
        return &wide_.duration;
    case Field::PhaseOffset:
        return &wide_.phaseOffset;
    case Field::DitherBits:
        return &wide_.ditherBits;
    case Field::DitherSeed:
        return &wide_.ditherSeed;
    case Field::SweepFadeIn:
        return &wide_.sweepFadeIn;
    case Field::SweepFadeOut:
        return &wide_.sweepFadeOut;
    case Field::SweepSilenceBefore:
        return &wide_.sweepSilenceBefore;
    case Field::SweepSilenceAfter:
        return &wide_.sweepSilenceAfter;
    default:
        return nullptr;
    }
}

bool* GeneratorModel::checkField(Param param) {
    // The same lookup for check fields; null for any field that is not a check.
    ChannelValues& c = mutableChannel(param.channel);
    switch (param.field) {
    case Field::Tick:
        return &c.tick;
    case Field::Constant:
        return &c.constant;
    case Field::Logarithmic:
        return &c.logarithmic;
    case Field::Bidirectional:
        return &c.bidirectional;
    case Field::ModulationOn:
        return &c.modulationOn;
    case Field::BandLimited:
        return &c.bandLimited;
    case Field::ExcludeProducts:
        return &c.excludeProducts;
    case Field::SyncSweep:
        return &c.syncSweep;
    case Field::Loop:
        return &wide_.loop;
    case Field::AsLeft:
        return &wide_.asLeft;
    case Field::Sync:
        return &wide_.sync;
    case Field::Autostart:
        return &wide_.autostart;
    default:
        return nullptr;
    }
}

int* GeneratorModel::itemField(Param param) {
    // The same lookup for list items, including the generator-wide channel mode, device, dither
    // and sweep marker.
    ChannelValues& c = mutableChannel(param.channel);
    switch (param.field) {
    case Field::WaveForm:
        return &c.waveForm;
    case Field::BarAmplitude:
        return &c.barAmplitude;
    case Field::ModFunction:
        return &c.modFunction;
    case Field::CrestFactor:
        return &c.crestFactor;
    case Field::LevelUnit:
        return &c.levelUnit;
    case Field::TwinTone:
        return &c.twinTone;
    case Field::MultitoneSlope:
        return &c.multitoneSlope;
    case Field::Mono:
        return &wide_.mono;
    case Field::WaveDevice:
        return &wide_.waveDevice;
    case Field::Dither:
        return &wide_.dither;
    case Field::SweepMarker:
        return &wide_.sweepMarker;
    default:
        return nullptr;
    }
}

ParamValue GeneratorModel::value(Param param) const {
    // The lookups are non-const only because they hand out writable pointers; here they only read.
    // A field that is neither text nor check is read as an item. A check reads as 1 or 0, and a
    // text carries number 0.
    auto& self = const_cast<GeneratorModel&>(*this);
    if (const std::string* text = self.textField(param))
        return {*text, 0};
    if (const bool* check = self.checkField(param))
        return {{}, *check ? 1 : 0};
    return {{}, *self.itemField(param)};
}

std::string GeneratorModel::valueText(Param param) const {
    const ParamValue v = value(param);
    // Text fields give their text as it stands; checks and items give their number in decimal.
    return parameterRow(param.field).kind == ValueKind::Text ? v.text : std::to_string(v.number);
}

void GeneratorModel::changed(Param param) {
    // The records are brought up to date before the host hears of the change, so what the host
    // reads of generator_ already matches the fields.
    syncControlRecords();
    host_->valueChanged(param);
}

void GeneratorModel::syncControlRecords() {
    for (Channel ch : kChannels) {
        const ChannelValues& c = channel(ch);
        ChannelControls& record = generator_.controls(ch);
        // A negative item index (no selection) is read as the first function of the list.
        record.waveFunction = static_cast<WaveFunction>(std::max(c.waveForm, 0));
        record.modFunction = static_cast<ModFunction>(std::max(c.modFunction, 0));
        record.sweep = !c.constant;
        record.logarithmic = c.logarithmic;
        record.bidirectional = c.bidirectional;
        record.modulationOn = c.modulationOn;
        record.bandLimited = c.bandLimited;
    }
    generator_.generatorControls().repeat = wide_.loop;
    generator_.generatorControls().sameAsLeft = wide_.asLeft;
    // Every change lays the sweep pass out anew, since fades, silences, marker and both channels'
    // records all enter it.
    sweepPassChange();
}

void GeneratorModel::sweepPassChange() {
    // An unreadable or empty time counts as 0 ms.
    const auto ms = [this](const std::string& text) { return number(text).value_or(0.0); };
    SweepPassRequest request;
    request.fadeInMs = ms(wide_.sweepFadeIn);
    request.fadeOutMs = ms(wide_.sweepFadeOut);
    request.silenceBeforeMs = ms(wide_.sweepSilenceBefore);
    request.silenceAfterMs = ms(wide_.sweepSilenceAfter);
    // Marker item 0, or an index outside the list, leaves the request's own marker.
    if (wide_.sweepMarker > 0 && wide_.sweepMarker < kSweepMarkerCount)
        request.marker = static_cast<SweepMarker>(wide_.sweepMarker);
    request.stereo = isStereo();
    request.rightIndependent = rightChannelIndependent();
    // layOutSweepPass works on copies of both channels' states and records. Only the shaping it
    // works out is written back, so the rest of each record stays as syncControlRecords left it.
    const std::array<ChannelState, kChannelCount> states{generator_.channel(Channel::Left),
                                                         generator_.channel(Channel::Right)};
    std::array<ChannelControls, kChannelCount> records{generator_.controls(Channel::Left),
                                                       generator_.controls(Channel::Right)};
    layOutSweepPass(states, records, generator_.values(), request);
    for (Channel ch : kChannels)
        generator_.controls(ch).shaping = records[std::size_t(index(ch))].shaping;
}

// Returns the first channel that sweeps with a synchronised length above 0. The right channel
// counts only when it plays independently of the left.
std::optional<Channel> GeneratorModel::synchronisedSweepChannel() const {
    for (Channel ch : kChannels) {
        if (ch == Channel::Right && !rightChannelIndependent())
            break;
        if (!channel(ch).constant && generator_.channel(ch).SyncLength > 0.0)
            return ch;
    }
    return std::nullopt;
}

std::optional<double> GeneratorModel::number(std::string_view text) const {
    // The host is asked for the decimal separator, with the model's own separator_ passed along.
    return IntlStrToFloat(text, host_->decimalSeparator(separator_));
}

std::string GeneratorModel::general(double value) const {
    return FloatToGeneralText(value, host_->decimalSeparator(separator_));
}

CleanupRule GeneratorModel::ruleFor(Field field) const {
    // Each field's clean-up rule from the parameter table, with the rate-dependent bounds put in.
    // Frequencies may go up to nyquist(), and the duration down to one sample period, 1/48000 s at
    // 48 kHz. Only for fields whose row has a clean-up rule.
    CleanupRule rule = *parameterRow(field).cleanup;
    if (field == Field::FInit || field == Field::FFinal || field == Field::TwinToneF1 ||
        field == Field::TwinToneF2)
        rule.maximum = nyquist();
    else if (field == Field::Duration)
        rule.minimum = 1.0 / samplingRate();
    return rule;
}

std::string GeneratorModel::cleaned(std::string_view text, const CleanupRule& rule) const {
    return Cleanup(text, rule.minimum, rule.maximum, rule.decimals, rule.standard,
                   host_->decimalSeparator(separator_));
}

// --- program-side changes
// -------------------------------------------------------------------------

void GeneratorModel::setText(Param param, std::string_view text) {
    std::string* field = textField(param);
    // No change means no notification. This equality stop is also what ends chains of handlers
    // that write back the field they were called for.
    if (!field || *field == text)
        return;
    *field = std::string(text);
    // The records and the host see the new text before the field's handler derives anything from
    // it.
    changed(param);
    textChange(param);
}

void GeneratorModel::setCheck(Param param, bool checked) {
    // The constant flag goes through setConstant, so its layout and the host's frequency display
    // follow.
    if (param.field == Field::Constant) {
        setConstant(param.channel, checked);
        return;
    }
    bool* field = checkField(param);
    if (!field || *field == checked)
        return;
    *field = checked;
    changed(param);
    checkClick(param);
}

// A switch between tone and sweep also lays the channel out anew and tells the host that the
// frequencies shown may have changed.
void GeneratorModel::setConstant(Channel ch, bool constant) {
    bool& field = mutableChannel(ch).constant;
    if (field == constant)
        return;
    field = constant;
    changed({Field::Constant, ch});
    constantSweepLayout(ch);
    host_->announceFrequencies();
}

// The bar drives the amplitude text through barAmplitudeChange, and that text's change sets the
// gain.
void GeneratorModel::setBar(Channel ch, int position) {
    int& field = mutableChannel(ch).barAmplitude;
    if (field == position)
        return;
    field = position;
    changed({Field::BarAmplitude, ch});
    barAmplitudeChange(ch);
}

// Only stores the item and notifies. The handlers of a wave form, crest factor, twin tone and the
// like are left to the callers. The bar goes through setBar so that the amplitude text follows it.
void GeneratorModel::selectItem(Param param, int itemIndex) {
    if (param.field == Field::BarAmplitude) {
        setBar(param.channel, itemIndex);
        return;
    }
    int* field = itemField(param);
    if (!field || *field == itemIndex)
        return;
    *field = itemIndex;
    changed(param);
}

void GeneratorModel::setValue(Param param, const ParamValue& v) {
    switch (parameterRow(param.field).kind) {
    case ValueKind::Text:
        setText(param, v.text);
        break;
    case ValueKind::Check:
        setCheck(param, v.number != 0);
        break;
    case ValueKind::Item:
        selectItem(param, v.number);
        break;
    }
}

void GeneratorModel::textChange(Param param) {
    switch (param.field) {
    case Field::FInit:
    case Field::FFinal:
        recalculateFrequencies(param.channel);
        break;
    // The duration belongs to the whole generator. Only the left channel is recalculated here, and
    // it copies itself to the right when asLeft is set.
    case Field::Duration:
        recalculateFrequencies(Channel::Left);
        break;
    case Field::Amplitude:
        amplitudeChange(param.channel);
        break;
    case Field::PhaseOffset:
        phaseChange();
        break;
    case Field::ModDepth:
        modDepthChange(param.channel);
        break;
    case Field::ModPeriod:
        modPeriodChange(param.channel);
        break;
    case Field::ModPhase:
        modPhaseChange(param.channel);
        break;
    // Only the left channel's MLS length sets the duration.
    case Field::MlsLength:
        if (param.channel == Channel::Left)
            mlsLengthLeftChange();
        break;
    case Field::TwinToneF1:
    case Field::TwinToneF2:
    case Field::TwinToneRatio:
        twinToneValuesChange(param.channel);
        break;
    case Field::SweepFadeIn:
    case Field::SweepFadeOut:
    case Field::SweepSilenceBefore:
    case Field::SweepSilenceAfter:
        sweepPassChange();
        break;
    default:
        break;
    }
}

void GeneratorModel::checkClick(Param param) {
    switch (param.field) {
    case Field::Tick:
        tickClick();
        break;
    case Field::Logarithmic:
        logarithmicClick(param.channel);
        break;
    // These two derive nothing themselves; a left change is only passed on to the right channel.
    case Field::Bidirectional:
    case Field::BandLimited:
        if (param.channel == Channel::Left)
            copyToRightIfSameAsLeft();
        break;
    case Field::SyncSweep:
        recalculateFrequencies(param.channel);
        break;
    case Field::ModulationOn:
        modulationOnClick(param.channel);
        break;
    case Field::ExcludeProducts:
        periodValuesChange(param.channel);
        break;
    case Field::Loop:
        loopClick();
        break;
    case Field::AsLeft:
        asLeftClick();
        break;
    default:
        break;
    }
}

// Runs when editing leaves a field. The text gets the field's clean-up, and anything derived from
// it follows. Fields not listed keep their text as typed.
void GeneratorModel::exit(Param param) {
    const Channel ch = param.channel;
    switch (param.field) {
    case Field::FInit:
        frequencyExit(ch, true);
        break;
    case Field::FFinal:
        frequencyExit(ch, false);
        break;
    case Field::Duration:
        durationExit();
        break;
    case Field::Amplitude:
        amplitudeExit(ch);
        break;
    case Field::PhaseOffset:
        phaseExit();
        break;
    case Field::ModDepth:
    case Field::ModPhase:
    case Field::DitherSeed:
    case Field::SweepFadeIn:
    case Field::SweepFadeOut:
    case Field::SweepSilenceBefore:
    case Field::SweepSilenceAfter:
        setText(param, cleaned(*textField(param), ruleFor(param.field)));
        break;
    case Field::DitherBits: {
        // Two words only: what is not 24 dithers for 16 bits.
        const std::string clean = cleaned(wide_.ditherBits, ruleFor(Field::DitherBits));
        // After clean-up, 20 becomes "16" and 24 or more becomes "24"; a text that still reads as
        // no number becomes "16".
        setText(param, number(clean).value_or(16) >= 24 ? "24" : "16");
        break;
    }
    case Field::ModPeriod:
        modPeriodExit(ch);
        break;
    case Field::TwinToneF1:
    case Field::TwinToneF2:
    case Field::TwinToneRatio:
        twinToneValuesExit(param);
        break;
    case Field::TonesPerOctave:
        // The cleaned count of tones per octave changes the multitone, so the period follows.
        setText(param, cleaned(*textField(param), ruleFor(param.field)));
        periodValuesChange(ch);
        break;
    case Field::PeriodLength: {
        // A power of two: the nearest one, in octaves, to what was typed.
        const std::string clean = cleaned(*textField(param), ruleFor(param.field));
        // An unreadable length gives 16384.
        setText(param, std::to_string(cleanPeriodLength(number(clean).value_or(16384))));
        periodValuesChange(ch);
        break;
    }
    case Field::WaveDevice:
        waveDeviceExit();
        break;
    default:
        break;
    }
}

// --- derivations
// ------------------------------------------------------------------------------------

void GeneratorModel::setOutputValues(int fs, double correction) {
    // A rate of 0 or below is ignored; generator_ keeps its rate and correction as they were.
    if (fs <= 0)
        return;
    generator_.values().fs = fs;
    generator_.values().c = correction;
}

void GeneratorModel::takeOutputValues() {
    // Nothing is taken while the host reports no output rate.
    if (host_->outputRate() > 0)
        setOutputValues(host_->outputRate(), host_->outputCorrection());
}

void GeneratorModel::samplingRateChanged(int fs, double correction) {
    // Frequencies above half the new rate are put down to it before anything is recalculated.
    // Example: at 44100 Hz, halfRate is 22050, so a start frequency of "24000" becomes "22050".
    // The integer division also gives 22050 for 44101 Hz.
    setOutputValues(fs, correction);
    const int halfRate = fs / 2;
    for (Channel ch : kChannels) {
        for (Field field : {Field::FInit, Field::FFinal, Field::TwinToneF1, Field::TwinToneF2}) {
            const auto value = number(*textField({field, ch}));
            if (value && *value > halfRate)
                setText({field, ch}, std::to_string(halfRate));
        }
    }
    recalculateFrequencies(Channel::Left);
    recalculateFrequencies(Channel::Right);
    // periodRequest carries the sampling rate, so every period is remade for the new one.
    periodsFollow();
}

bool GeneratorModel::phaseAllowed() const {
    // Neither noise nor a period made beforehand has a phase to shift.
    const auto shifts = [](int wave) {
        // The phase offset needs an independent right channel, and both wave forms must allow a
        // shift.
        return !isNoise(wave) && !isPeriodic(static_cast<WaveFunction>(wave));
    };
    return rightChannelIndependent() && shifts(channels_[0].waveForm) &&
           shifts(channels_[1].waveForm);
}

bool GeneratorModel::stopIfActive() {
    // Returns whether an output was running and has been stopped.
    if (!host_->outputActive())
        return false;
    host_->stopAtOnce();
    return true;
}

void GeneratorModel::recalculateFrequencies(Channel ch) {
    // The output's current rate and correction are taken first, so the derivation works with the
    // rate the device plays at.
    takeOutputValues();
    const ChannelValues& c = channel(ch);
    const auto start = number(c.fInit);
    const auto end = number(c.fFinal);
    const auto duration = number(wide_.duration);
    // The twin tone's values are brought up to date on every recalculation, whatever the wave
    // form.
    twinToneValuesChange(ch);
    if (!start || !end || !duration) {
        // Unreadable text: nothing is derived, and a running signal must not go on with
        // frequencies that no longer match what the window shows.
        host_->stopAtOnce();
    } else {
        const FrequencyRequest request{*start,      *end,          *duration,
                                       !c.constant, c.logarithmic, c.syncSweep};
        if (quelmar::recalculateFrequencies(generator_.channel(ch), generator_.values(), request) ==
            RecalcStatus::Ok) {
            host_->announceStartFrequency(ch, *start);
            host_->announceFrequencies();
        } else {
            // A failed derivation stops the output only when one is running.
            stopIfActive();
        }
    }
    // The sweep pass depends on the new frequencies and lengths, so it is laid out again.
    sweepPassChange();
    if (ch == Channel::Left)
        copyToRightIfSameAsLeft();
}

void GeneratorModel::logarithmicClick(Channel ch) {
    // The sweep law of the running channel state is switched first. A synchronised sweep then
    // needs its whole length worked out again.
    restartSweepLaw(generator_.channel(ch), generator_.values(), channel(ch).logarithmic);
    // Only a logarithmic sweep is synchronised: its length and law are worked out anew.
    if (channel(ch).syncSweep)
        recalculateFrequencies(ch);
    if (ch == Channel::Left)
        copyToRightIfSameAsLeft();
}

void GeneratorModel::crestFactorChange(Channel ch) {
    const ChannelValues& c = channel(ch);
    // The exponent is set only when crestExponent yields one for this wave and item; otherwise the
    // channel keeps its previous one.
    if (const auto exponent = crestExponent(static_cast<WaveFunction>(c.waveForm), c.crestFactor))
        generator_.channel(ch).CrestExponent = *exponent;
}

void GeneratorModel::copyToRightIfSameAsLeft() {
    if (wide_.asLeft)
        copyChannel(Channel::Left, Channel::Right);
}

void GeneratorModel::frequencyExit(Channel ch, bool start) {
    // A constant tone hides its end frequency: the user can neither see nor fix it, so it is
    // neither questioned nor changed. It is checked once the channel sweeps.
    // A periodic wave's band shows both.
    const bool band = isPeriodic(static_cast<WaveFunction>(channel(ch).waveForm));
    if (!start && channel(ch).constant && !band)
        return;
    const Param param{start ? Field::FInit : Field::FFinal, ch};
    // An empty field becomes "0" first, so the checks and the clean-up below work on a number.
    if (textField(param)->empty())
        setText(param, "0");
    const std::string text = *textField(param);
    const auto value = number(text);
    if (!value) {
        // Said first, then the standard value goes in, so the field never stays unreadable.
        host_->invalidFrequency(ch, start, text, general(kStandardFrequency));
    } else if (*value > nyquist()) {
        host_->aboveNyquist();
    }
    // The rule's maximum is nyquist(), so a value above it is clamped here after the host has been
    // told.
    setText(param, cleaned(*textField(param), ruleFor(param.field)));
    // A periodic wave's band runs from start to end frequency, so its period is remade.
    if (band)
        periodValuesChange(ch);
}

void GeneratorModel::durationExit() {
    // After cleaning the duration, both start frequencies are checked and cleaned again.
    setText({Field::Duration}, cleaned(wide_.duration, ruleFor(Field::Duration)));
    frequencyExit(Channel::Left, true);
    frequencyExit(Channel::Right, true);
}

void GeneratorModel::amplitudeChange(Channel ch) {
    // The amplitude is in dB, and the gain is 10^(dB/20): -6 dB gives about 0.501. An unreadable
    // text leaves the gain as it was.
    if (const auto level = number(channel(ch).amplitude))
        generator_.channel(ch).Gain = std::pow(10.0, *level / 20.0);
    // With asLeft set, the whole left channel is copied again and the right amplitude is cleaned
    // as well.
    if (ch == Channel::Left && wide_.asLeft) {
        copyChannel(Channel::Left, Channel::Right);
        amplitudeExit(Channel::Right);
    }
}

void GeneratorModel::amplitudeExit(Channel ch) {
    const std::string clean = cleaned(channel(ch).amplitude, ruleFor(Field::Amplitude));
    setText({Field::Amplitude, ch}, clean);
    // The bar position is the level in hundredths of a dB below 0: -12.5 dB gives 1250. An
    // unreadable text puts the bar at 0.
    setBar(ch, Round(number(clean).value_or(0) * -100));
}

void GeneratorModel::barAmplitudeChange(Channel ch) {
    // Back from the bar: 1250 gives -12.5 dB. Writing a text equal to what is there ends at
    // setText's equality check, so bar and text settle.
    setText({Field::Amplitude, ch}, general(channel(ch).barAmplitude * -0.01));
}

void GeneratorModel::phaseChange() {
    // Only the right channel carries a phase offset. Degrees become radians: 90° gives about
    // 1.5708.
    if (const auto degrees = number(wide_.phaseOffset))
        generator_.channel(Channel::Right).PhaseOffset = *degrees * kDegreesToRadians;
}

void GeneratorModel::phaseExit() {
    double& offset = generator_.channel(Channel::Right).PhaseOffset;
    const auto degrees = number(wide_.phaseOffset);
    offset = degrees ? *degrees * kDegreesToRadians : 0.0;
    // Writing the rounded text runs phaseChange again, so the offset ends up matching the text:
    // 45.678° becomes 45.68°. An unreadable text sets both to 0.
    setText({Field::PhaseOffset},
            degrees ? general(roundedTo(offset * 180 / std::numbers::pi, 2)) : "0");
}

void GeneratorModel::modDepthChange(Channel ch) {
    // Percent becomes a fraction: 50 gives 0.5. An unreadable text keeps the depth.
    if (const auto percent = number(channel(ch).modDepth))
        generator_.channel(ch).ModDepth = *percent * 0.01;
}

void GeneratorModel::modPeriodChange(Channel ch) {
    double& period = generator_.channel(ch).ModPeriod;
    // An unreadable text keeps the previous period.
    if (const auto seconds = number(channel(ch).modPeriod))
        period = *seconds;
    // A period of 0 has no modulation frequency. A running output is stopped, and the text is set
    // to "1", whose own change sets the period to 1 s.
    if (period == 0 && host_->outputActive()) {
        host_->stopAtOnce();
        setText({Field::ModPeriod, ch}, "1");
    }
}

void GeneratorModel::modPeriodExit(Channel ch) {
    double& period = generator_.channel(ch).ModPeriod;
    const auto seconds = number(channel(ch).modPeriod);
    // An unreadable text gives 1 s. A readable one is written back rounded to 3 decimals, so
    // 0.12345 becomes "0.123", and that text's change sets the period to the rounded value.
    period = seconds.value_or(1.0);
    setText({Field::ModPeriod, ch}, seconds ? general(roundedTo(period, 3)) : "1");
}

void GeneratorModel::modPhaseChange(Channel ch) {
    if (const auto degrees = number(channel(ch).modPhase))
        generator_.channel(ch).ModPhase = *degrees * kDegreesToRadians;
}

void GeneratorModel::modulationOnClick(Channel ch) {
    // The layout follows the switch. The right amplitude is always cleaned again; the left one
    // only when the left channel changed. The modulation gain starts over at 1.
    host_->modulationLayout(ch);
    if (ch == Channel::Left) {
        if (wide_.asLeft)
            setCheck({Field::ModulationOn, Channel::Right}, channel(Channel::Left).modulationOn);
        amplitudeExit(Channel::Left);
    }
    amplitudeExit(Channel::Right);
    generator_.channel(ch).ModGain = 1.0;
}

void GeneratorModel::semitone(Channel ch, bool up) {
    const auto frequency = number(channel(ch).fInit);
    if (!frequency)
        return;
    // One equal-tempered semitone is a factor of 2^(1/12), about 1.05946, so 440 Hz up gives about
    // 466.16 Hz. A step that would reach nyquist() or beyond is left out.
    const double step = std::pow(2.0, 1.0 / 12.0);
    const double stepped = up ? *frequency * step : *frequency / step;
    if (nyquist() > stepped) {
        setText({Field::FInit, ch}, general(stepped));
        // Only the left start frequency is cleaned up here; the right one keeps every digit.
        if (ch == Channel::Left)
            frequencyExit(Channel::Left, true);
    }
}

void GeneratorModel::stepStartFrequency(Channel ch, int step) {
    const auto frequency = number(channel(ch).fInit);
    if (!frequency)
        return;
    // The step is in Hz and is added as it is. Stepping up needs a frequency below nyquist();
    // stepping down needs one above 0.
    if ((step > 0 && *frequency < nyquist()) || (step < 0 && *frequency > 0))
        setText({Field::FInit, ch}, general(*frequency + step));
}

void GeneratorModel::mlsLengthLeftChange() {
    const Param param{Field::MlsLength, Channel::Left};
    if (channel(Channel::Left).mlsLength.empty())
        return;
    setText(param, cleaned(channel(Channel::Left).mlsLength, ruleFor(Field::MlsLength)));
    // The duration becomes one MLS period of 2^bits - 1 samples: 16 bits at 48000 Hz give
    // 65535/48000, about 1.365 s. An unreadable length counts as 16 bits.
    const int bits = Round(number(channel(Channel::Left).mlsLength).value_or(16));
    const double period = (std::ldexp(1.0, bits) - 1) / samplingRate();
    setText({Field::Duration}, general(period));
    durationExit();
}

void GeneratorModel::tickClick() {
    const bool leftOn = channel(Channel::Left).tick;
    const bool rightOn = channel(Channel::Right).tick;
    generator_.channel(Channel::Left).ChannelOn = leftOn ? 1 : 0;
    generator_.channel(Channel::Right).ChannelOn = rightOn ? 1 : 0;
    // With both channels off there is nothing to play, so the output stops.
    if (!leftOn && !rightOn)
        host_->stopAtOnce();
    host_->channelOnLayout(leftOn || rightOn);
}

void GeneratorModel::loopClick() {
    host_->loopLayout();
}

void GeneratorModel::constantSweepLayout(Channel ch) {
    host_->constantSweepLayout(ch);
    // Whether looping applies depends on tone or sweep, so the loop layout follows.
    loopClick();
    if (ch == Channel::Left)
        copyToRightIfSameAsLeft();
}

void GeneratorModel::waveFormChange(Channel ch) {
    constantSweepLayout(ch);
    const int selected = channel(ch).waveForm;
    switch (static_cast<WaveFunction>(selected)) {
    case WaveFunction::WhiteNoise:
    case WaveFunction::PinkNoise:
        crestFactorChange(ch);
        break;
    case WaveFunction::SinePulse:
    case WaveFunction::DiracPulse:
    case WaveFunction::TwinTone: // two constant tones; there is no sweep of them
        // Pulses and the twin tone are constant tones. setConstant does nothing when the flag is
        // already set, but the layout runs again either way.
        setConstant(ch, true);
        constantSweepLayout(ch);
        break;
    default:
        break;
    }
    host_->waveFormLayout(ch);
    loopClick();
    // The right channel takes the left's wave form and runs its own handler. That call is for the
    // right channel, so it copies nothing further.
    if (ch == Channel::Left && wide_.asLeft) {
        selectItem({Field::WaveForm, Channel::Right}, selected);
        waveFormChange(Channel::Right);
    }
    // A change to or from a periodic wave makes or drops the channel's period.
    periodsFollow();
    // Whether the channel has a frequency to show at all depends on its wave function.
    host_->announceFrequencies();
}

void GeneratorModel::channelsChange() {
    // A mono output forces both channels on and the phase to 0.
    if (!isStereo())
        checkBothChannelsOn();
    host_->announceRightChannelIndependence(rightChannelIndependent());
    host_->channelsLayout();
    // For the right channel, this also cleans the right amplitude and resets its modulation gain.
    modulationOnClick(Channel::Right);
    loopClick();
    recalculateFrequencies(Channel::Left);
    recalculateFrequencies(Channel::Right);
    host_->announceFrequencies();
}

void GeneratorModel::checkBothChannelsOn() {
    setCheck({Field::Tick, Channel::Left}, true);
    setCheck({Field::Tick, Channel::Right}, true);
    tickClick();
    // A mono output has no phase between its channels, so the offset text goes back to 0.
    setText({Field::PhaseOffset}, "0");
}

void GeneratorModel::asLeftClick() {
    if (wide_.asLeft)
        copyChannel(Channel::Left, Channel::Right);
    channelsChange();
    // With asLeft set, the right channel's noise requests seed 1 like the left, so the two can
    // share a period.
    periodsFollow(); // the right channel's noise is its own again, or the left one's
}

void GeneratorModel::monoClick() {
    const bool stereo = isStereo();
    if (!stereo)
        checkBothChannelsOn();
    // The host learns whether the right channel is independent: in stereo it is, in mono it is
    // not.
    host_->announceRightChannelIndependence(stereo);
    host_->monoLayout();
    loopClick();
}

void GeneratorModel::copyChannel(Channel from, Channel to) {
    // The source is read at each step: a copy to the left runs the left's handlers, which may
    // copy back to the right.
    const auto source = [this, from]() -> const ChannelValues& { return channel(from); };
    setCheck({Field::Tick, to}, source().tick);
    // The wave form goes before the constant flag, since waveFormChange can force the target to
    // constant; the source's flag is then set over it.
    selectItem({Field::WaveForm, to}, source().waveForm);
    waveFormChange(to);
    // The phase offset only makes sense between independent channels, so a copy clears it.
    setText({Field::PhaseOffset}, "0");
    setConstant(to, source().constant);
    setText({Field::FInit, to}, source().fInit);
    setText({Field::FFinal, to}, source().fFinal);
    setCheck({Field::Logarithmic, to}, source().logarithmic);
    setCheck({Field::Bidirectional, to}, source().bidirectional);
    setCheck({Field::ModulationOn, to}, source().modulationOn);
    setText({Field::Amplitude, to}, source().amplitude);
    setText({Field::ModPeriod, to}, source().modPeriod);
    setText({Field::ModDepth, to}, source().modDepth);
    selectItem({Field::ModFunction, to}, source().modFunction);
    setText({Field::ModPhase, to}, source().modPhase);
    selectItem({Field::CrestFactor, to}, source().crestFactor);
    selectItem({Field::TwinTone, to}, source().twinTone);
    setText({Field::TwinToneF1, to}, source().twinToneF1);
    setText({Field::TwinToneF2, to}, source().twinToneF2);
    setText({Field::TwinToneRatio, to}, source().twinToneRatio);
    setCheck({Field::BandLimited, to}, source().bandLimited);
    // While the hold lasts, periodsFollow returns at once, so no period is made from a half-copied
    // set of period values.
    PeriodHold hold(*this);
    setText({Field::TonesPerOctave, to}, source().tonesPerOctave);
    setText({Field::PeriodLength, to}, source().periodLength);
    selectItem({Field::MultitoneSlope, to}, source().multitoneSlope);
    setCheck({Field::ExcludeProducts, to}, source().excludeProducts);
    hold.release();
    // The synchronised sweep is copied after the hold ends; its check handler recalculates the
    // target's frequencies.
    setCheck({Field::SyncSweep, to}, source().syncSweep);
}

void GeneratorModel::multitoneSlopeChange(Channel ch) {
    periodValuesChange(ch);
}

void GeneratorModel::periodValuesChange(Channel ch) {
    // Remakes whatever period no longer matches its fields, then passes a left change on to the
    // right.
    periodsFollow();
    if (ch == Channel::Left)
        copyToRightIfSameAsLeft();
}

PeriodRequest GeneratorModel::periodRequest(Channel ch) const {
    const ChannelValues& c = channel(ch);
    PeriodRequest request;
    switch (static_cast<WaveFunction>(c.waveForm)) {
    // Periodic white and pink noise ask for their own kind; every other wave form asks for a
    // multitone.
    case WaveFunction::PeriodicWhiteNoise:
        request.kind = PeriodicKind::WhiteNoise;
        break;
    case WaveFunction::PeriodicPinkNoise:
        request.kind = PeriodicKind::PinkNoise;
        break;
    default:
        request.kind = PeriodicKind::Multitone;
        break;
    }
    request.fs = samplingRate();
    request.startHz = number(c.fInit).value_or(0.0);
    request.endHz = number(c.fFinal).value_or(0.0);
    // The length is cleaned to a power of two, as the field's exit does; an unreadable text gives
    // 16384.
    request.length = cleanPeriodLength(number(c.periodLength).value_or(16384));
    if (request.kind == PeriodicKind::Multitone) {
        const CleanupRule rule = ruleFor(Field::TonesPerOctave);
        // Tones per octave are kept within the field's rule; an unreadable text gives the rule's
        // standard value.
        request.tonesPerOctave = std::clamp(number(c.tonesPerOctave).value_or(rule.standard),
                                            rule.minimum, rule.maximum);
        request.excludeProducts = c.excludeProducts;
        // Slope item 1 is the falling slope. Every multitone uses seed 1.
        request.falling = c.multitoneSlope == 1;
        request.seed = 1;
    } else {
        // What only the multitone reads stays out, so that the requests of two noises compare
        // by what they make.
        request.tonesPerOctave = 0;
        // The two channels' noises are independent, unless the right one follows the left.
        request.seed = ch == Channel::Right && !wide_.asLeft ? 2 : 1;
    }
    return request;
}

void GeneratorModel::periodsFollow() {
    // While a PeriodHold is active, nothing is made; the values are taken once the hold ends.
    if (periodHolds_ > 0)
        return;
    for (Channel ch : kChannels) {
        const bool periodic = isPeriodic(static_cast<WaveFunction>(channel(ch).waveForm));
        const std::shared_ptr<const Period>& current = generator_.period(ch);
        std::shared_ptr<const Period> next;
        if (periodic) {
            const PeriodRequest request = periodRequest(ch);
            // The same request keeps the same period: nothing is made and the host is not told.
            if (current && current->request == request)
                continue;
            // The right channel asking for the left one's period shares it.
            const std::shared_ptr<const Period>& left = generator_.period(Channel::Left);
            // Example: both channels playing periodic white noise with asLeft set ask with seed 1,
            // so the right channel shares the left one's period instead of making its own.
            next = ch == Channel::Right && left && left->request == request ? left
                                                                            : makePeriod(request);
        } else if (!current) {
            // A channel that is not periodic drops its period, since next stays empty. A channel
            // with no period has nothing to drop.
            continue;
        }
        generator_.setPeriod(ch, std::move(next));
        host_->periodChanged(ch);
    }
}

std::optional<double> GeneratorModel::crestFactorOf(Channel ch) const {
    // Gives the crest factor (peak over rms) of a period made beforehand, of the twin tone, or of
    // a constant band-limited square, triangle or sawtooth. Otherwise it gives the list's value.
    // It is empty while a periodic channel has no period yet.
    const ChannelValues& c = channel(ch);
    const auto wave = static_cast<WaveFunction>(c.waveForm);
    if (isPeriodic(wave)) {
        const std::shared_ptr<const Period>& period = generator_.period(ch);
        if (period && period->crestFactor > 0)
            return period->crestFactor;
        return std::nullopt;
    }
    if (wave == WaveFunction::TwinTone) {
        // The shares' peaks add up to the level; the rms is that of two sines of those shares.
        const ChannelState& s = generator_.channel(ch);
        // Example: shares of 0.5 and 0.5 give power 0.5 × (0.25 + 0.25) = 0.25 and an rms of 0.5.
        // Their peaks add up to 1, so the crest factor is 2.
        const double power =
            0.5 * (s.TwinShare[0] * s.TwinShare[0] + s.TwinShare[1] * s.TwinShare[1]);
        return power > 0 ? std::optional<double>(1.0 / std::sqrt(power)) : std::nullopt;
    }
    if (c.bandLimited && c.constant &&
        (wave == WaveFunction::Square || wave == WaveFunction::Triangular ||
         wave == WaveFunction::Sawtooth)) {
        // A constant tone's series: its peak is the level, its rms that of its harmonics.
        const ChannelState& s = generator_.channel(ch);
        // The series takes the harmonics below the band limit for the channel's normalised start
        // frequency. Without a result, the list's value is used.
        if (const auto crest = bandSeriesCrestFactor(wave, bandHarmonics(s.StartNorm)))
            return crest;
    }
    return crestFactor(c.waveForm, c.crestFactor);
}

void GeneratorModel::twinToneChange(Channel ch) {
    const int standard = channel(ch).twinTone;
    // Items below kTwinToneOwn are standards from kTwinToneTable; the own item leaves the values
    // as they are.
    if (standard >= 0 && standard < kTwinToneOwn) {
        const TwinToneStandard& row = kTwinToneTable[std::size_t(standard)];
        const std::pair<Field, double> values[] = {{Field::TwinToneF1, row.f1},
                                                   {Field::TwinToneF2, row.f2},
                                                   {Field::TwinToneRatio, row.ratio}};
        // All three values are written before any is cleaned, so each clean-up sees the complete
        // standard pair.
        for (const auto& [field, value] : values)
            setText({field, ch}, general(value));
        // A tone above half the sampling rate is put down to it, and the pair is then the
        // user's own.
        for (const auto& [field, value] : values)
            setText({field, ch}, cleaned(*textField({field, ch}), ruleFor(field)));
        // If the clean-up changed any value, the item becomes the user's own.
        ownTwinToneIfChanged(ch);
    }
    if (ch == Channel::Left)
        copyToRightIfSameAsLeft();
}

void GeneratorModel::twinToneValuesChange(Channel ch) {
    const ChannelValues& c = channel(ch);
    // Unreadable frequencies count as 0, and an unreadable ratio as 1.
    setTwinTone(generator_.channel(ch), generator_.values(), number(c.twinToneF1).value_or(0.0),
                number(c.twinToneF2).value_or(0.0), number(c.twinToneRatio).value_or(1.0));
}

void GeneratorModel::twinToneValuesExit(Param param) {
    setText(param, cleaned(*textField(param), ruleFor(param.field)));
    ownTwinToneIfChanged(param.channel);
    if (param.channel == Channel::Left)
        copyToRightIfSameAsLeft();
}

void GeneratorModel::ownTwinToneIfChanged(Channel ch) {
    // Values that are no longer the standard's make the pair the user's own.
    const ChannelValues& c = channel(ch);
    if (c.twinTone >= 0 && c.twinTone < kTwinToneOwn) {
        const TwinToneStandard& row = kTwinToneTable[std::size_t(c.twinTone)];
        const auto is = [&](const std::string& text, double value) {
            // A value counts as the standard's only when its text reads as exactly the table's
            // number; an unreadable text never does.
            return number(text) == std::optional<double>(value);
        };
        if (!is(c.twinToneF1, row.f1) || !is(c.twinToneF2, row.f2) ||
            !is(c.twinToneRatio, row.ratio))
            selectItem({Field::TwinTone, ch}, kTwinToneOwn);
    }
}

void GeneratorModel::prepareSignal() {
    // Everything is derived from the fields once more. generator_ then gets the per-signal set-up:
    // right phase in degrees, cleaned MLS seeds and lengths, bits, stereo and dither.
    recalculateFrequencies(Channel::Left);
    recalculateFrequencies(Channel::Right);
    periodsFollow();
    SignalSetup setup;
    setup.rightPhaseDegrees = number(wide_.phaseOffset).value_or(0.0);
    for (Channel ch : kChannels) {
        const int at = index(ch);
        setup.mlsSeeds[std::size_t(at)] = mlsSeedValue(number(channel(ch).mlsSeed), ch);
        setup.mlsLengths[std::size_t(at)] = cleanMlsLength(number(channel(ch).mlsLength));
    }
    setup.bits = bits_;
    setup.stereo = isStereo();
    setup.dither = ditherSetup();
    const PrepareReport report = generator_.prepareSignal(setup);
    for (Channel ch : kChannels) {
        // A channel whose modulation period generator_ had to reset shows "1" again.
        if (report.modPeriodReset[std::size_t(index(ch))])
            setText({Field::ModPeriod, ch}, "1");
    }
    // Both amplitudes are cleaned, which also puts the bars in line with them.
    amplitudeExit(Channel::Left);
    amplitudeExit(Channel::Right);
}

DitherSetup GeneratorModel::ditherSetup() const {
    DitherSetup setup;
    // Dither item 0, or an index outside the list, keeps the set-up's own mode.
    if (wide_.dither > 0 && wide_.dither < kDitherModeCount)
        setup.mode = static_cast<DitherMode>(wide_.dither);
    // A bit width other than 24 dithers for 16 bits, as in the field's exit.
    setup.bits = number(wide_.ditherBits).value_or(16) >= 24 ? 24 : 16;
    const double seed = number(wide_.ditherSeed).value_or(1.0);
    // Seeds from 0 to 4294967295 are cut to whole numbers, so 12.7 gives 12. Any other value, or
    // an unreadable text, gives 1.
    setup.seed = seed >= 0 && seed <= 4294967295.0 ? static_cast<std::uint64_t>(seed) : 1u;
    return setup;
}

// --- memories
// ---------------------------------------------------------------------------------------

void GeneratorModel::store(int number) {
    // A memory number the bank does not have is ignored.
    MemoryPreset* memory = bank_.memory(number);
    if (!memory)
        return;
    storeInto(*memory);
    // The bank is now marked as changed.
    presetsChanged_ = true;
}

void GeneratorModel::storeInto(MemoryPreset& record) const {
    MemoryPreset* memory = &record;
    // Each parameter goes into the slot that the parameter table assigns it for its channel;
    // fields without a slot are skipped.
    for (const Param& param : allParams()) {
        const ParameterRow& row = parameterRow(param.field);
        const std::uint16_t slot =
            param.channel == Channel::Right ? row.preset.right : row.preset.left;
        const ParamValue v = value(param);
        switch (row.preset.kind) {
        case PresetSlotKind::None:
            break;
        case PresetSlotKind::Text:
            memory->setText(PresetText(slot), v.text);
            break;
        case PresetSlotKind::Flag:
            // The channel list is stored as "mono": item 0.
            memory->setFlag(PresetFlag(slot),
                            param.field == Field::Mono ? v.number == 0 : v.number != 0);
            break;
        case PresetSlotKind::Item:
            memory->setItem(PresetItem(slot), v.number);
            break;
        case PresetSlotKind::Extension: {
            // Kept only when it is not the reset value, so a memory that uses nothing added
            // is the record it always was.
            const std::string text = valueText(param);
            memory->setExtensionValue(storedName(param), text == row.resetValue
                                                             ? std::nullopt
                                                             : std::optional<std::string>(text));
            break;
        }
        }
    }
}

void GeneratorModel::recallRecord(const MemoryPreset& record, bool wholeRecord) {
    // Recalls in a fixed order: each channel's sweep, amplitude, wave form and switches first.
    // Then come duration, loop, channel mode, ticks and phase, then modulation values and
    // amplitudes, and finally each channel's frequencies, recalculated. With wholeRecord false,
    // the crest factor, asLeft and the values added later are not taken.
    stopIfActive();
    // The period is made once, from the values the record ends with.
    PeriodHold hold(*this);
    const auto textOf = [&record](PresetText field) { return record.text(field); };
    const auto selectRecordItem = [this, &record](Param param, PresetItem field) {
        // A list item the record does not hold leaves the selection as it is.
        if (const auto item = record.listItem(field))
            selectItem(param, *item);
    };
    for (Channel ch : kChannels) {
        const PresetChannelFields& field = presetFields(ch);
        setConstant(ch, record.flag(field.constant));
        constantSweepLayout(ch);
        setText({Field::Amplitude, ch}, textOf(field.amplitude));
        selectRecordItem({Field::WaveForm, ch}, field.waveForm);
        waveFormChange(ch);
        setCheck({Field::Logarithmic, ch}, record.flag(field.logarithmic));
        setCheck({Field::Bidirectional, ch}, record.flag(field.bidirectional));
        setCheck({Field::ModulationOn, ch}, record.flag(field.modulationOn));
    }
    setText({Field::Duration}, textOf(PresetText::Duration));
    durationExit();
    setCheck({Field::Loop}, record.flag(PresetFlag::Loop));
    // The record stores a "mono" flag, and item 0 of the channel list is mono.
    selectItem({Field::Mono}, record.flag(PresetFlag::Mono) ? 0 : 1);
    channelsChange();
    setCheck({Field::Tick, Channel::Left}, record.flag(PresetFlag::LeftTick));
    setCheck({Field::Tick, Channel::Right}, record.flag(PresetFlag::RightTick));
    setText({Field::PhaseOffset}, textOf(PresetText::PhaseEdit));
    for (Channel ch : kChannels)
        setText({Field::ModPeriod, ch}, textOf(presetFields(ch).modPeriod));
    for (Channel ch : kChannels)
        setText({Field::ModDepth, ch}, textOf(presetFields(ch).modDepth));
    for (Channel ch : kChannels)
        selectRecordItem({Field::ModFunction, ch}, presetFields(ch).modFunction);
    for (Channel ch : kChannels)
        setText({Field::ModPhase, ch}, textOf(presetFields(ch).modPhase));
    amplitudeExit(Channel::Left);
    amplitudeExit(Channel::Right);
    for (Channel ch : kChannels) {
        setText({Field::FInit, ch}, textOf(presetFields(ch).fInit));
        setText({Field::FFinal, ch}, textOf(presetFields(ch).fFinal));
        // The frequencies come last, so they are derived with the duration, channel mode and wave
        // form already recalled.
        recalculateFrequencies(ch);
    }
    if (wholeRecord) {
        for (Channel ch : kChannels) {
            selectRecordItem({Field::CrestFactor, ch}, presetFields(ch).peakRms);
            crestFactorChange(ch);
        }
        setCheck({Field::AsLeft}, record.flag(PresetFlag::AsLeft));
        recallExtension(record);
    }
    hold.release();
}

void GeneratorModel::recallExtension(const MemoryPreset& record) {
    // Goes over every parameter whose row marks it as added later, and only those.
    for (const Param& param : allParams()) {
        const ParameterRow& row = parameterRow(param.field);
        if (row.preset.kind != PresetSlotKind::Extension)
            continue;
        // What the memory does not hold, or holds in a form this program refuses, has its
        // reset value: a memory made before the value existed plays as it did then.
        const std::string stored =
            record.extensionValue(storedName(param)).value_or(row.resetValue);
        // A stored value that setByName refuses is replaced by the reset value.
        if (!setByName(storedName(param), stored).ok)
            setByName(storedName(param), row.resetValue);
    }
}

bool GeneratorModel::recall(int number) {
    // An unknown memory number recalls nothing and returns false.
    const MemoryPreset* memory = bank_.memory(number);
    if (!memory)
        return false;
    // A copy: the handlers the recall runs may store into the bank.
    recallRecord(MemoryPreset(*memory), true);
    return true;
}

void GeneratorModel::takePresetFile(const PresetFileContents& contents) {
    using Kind = PresetFileContents::Kind;
    if (contents.kind == Kind::Current) {
        bank_ = contents.bank;
        presetsChanged_ = false;
    } else if (contents.kind == Kind::Old) {
        // Old memories hold no crest factor and no asLeft, and a partial recall takes neither, so
        // both are set beforehand and stored with every converted memory.
        for (Channel ch : kChannels)
            selectItem({Field::CrestFactor, ch}, kConvertedCrestFactorItem);
        setCheck({Field::AsLeft}, false);
        for (int number = 1; number <= MemoryBank::kMemoryCount; ++number) {
            const MemoryPreset& record = contents.bank.memories()[std::size_t(number - 1)];
            recallRecord(record, false);
            bank_.memory(number)->setText(PresetText::Name, record.text(PresetText::Name));
            store(number);
        }
        presetsChanged_ = false;
    }
}

void GeneratorModel::reset() {
    // The standard values include 0 dBFS: the output stops first, as for a recalled preset, so
    // a playing tone never jumps to full level.
    stopIfActive();
    PeriodHold hold(*this);
    const auto resetText = [](Field field) { return parameterRow(field).resetValue; };
    // The reset text is read with atoi, which gives 0 for a text that does not start with a
    // number.
    const auto resetNumber = [](Field field) { return std::atoi(parameterRow(field).resetValue); };
    for (Channel ch : kChannels) {
        setConstant(ch, resetNumber(Field::Constant) != 0);
        setCheck({Field::Logarithmic, ch}, resetNumber(Field::Logarithmic) != 0);
        setCheck({Field::Bidirectional, ch}, resetNumber(Field::Bidirectional) != 0);
        setBar(ch, resetNumber(Field::BarAmplitude));
        setCheck({Field::ModulationOn, ch}, resetNumber(Field::ModulationOn) != 0);
        selectItem({Field::WaveForm, ch}, resetNumber(Field::WaveForm));
        waveFormChange(ch);
    }
    setText({Field::Duration}, resetText(Field::Duration));
    durationExit();
    setCheck({Field::Loop}, resetNumber(Field::Loop) != 0);
    selectItem({Field::Mono}, resetNumber(Field::Mono));
    channelsChange();
    for (Channel ch : kChannels) {
        setText({Field::ModPeriod, ch}, resetText(Field::ModPeriod));
        setText({Field::ModDepth, ch}, resetText(Field::ModDepth));
        selectItem({Field::ModFunction, ch}, resetNumber(Field::ModFunction));
        setText({Field::ModPhase, ch}, resetText(Field::ModPhase));
    }
    // The reset device item is selected only when the device list has entries.
    if (host_->deviceListCount() > 0)
        selectItem({Field::WaveDevice}, resetNumber(Field::WaveDevice));
    for (const Param& param : allParams()) {
        const ParameterRow& row = parameterRow(param.field);
        // Values added later are reset through setByName, so they get its checks and handlers; a
        // row without a reset text is skipped.
        if (row.preset.kind == PresetSlotKind::Extension && row.resetValue)
            setByName(storedName(param), row.resetValue);
    }
    host_->sliderRangeReset();
    // Each start frequency is cleaned both before and after its end frequency; then the channel's
    // frequencies and modulation are derived.
    for (Channel ch : kChannels) {
        setText({Field::FInit, ch}, resetText(Field::FInit));
        frequencyExit(ch, true);
        setText({Field::FFinal, ch}, resetText(Field::FFinal));
        frequencyExit(ch, false);
        frequencyExit(ch, true);
        recalculateFrequencies(ch);
        modulationOnClick(ch);
    }
    hold.release();
}

// --- settings store
// ---------------------------------------------------------------------------------

bool GeneratorModel::loadSettings(const SettingsSource& source) {
    // Reads the stored parameters in the order of allParams() and applies each with the handlers
    // the window would run. A missing value that is not one added later ends the reading and makes
    // the result false. Afterwards every memory holds the loaded settings and is named "Memory n".
    PeriodHold hold(*this);
    bool complete = true;
    for (const Param& param : allParams()) {
        const std::string name = storedName(param);
        // Parameters without a stored name are not kept in the store.
        if (name.empty())
            continue;
        const ParameterRow& row = parameterRow(param.field);
        std::optional<ParamValue> read;
        const bool addedLater = row.preset.kind == PresetSlotKind::Extension;
        if (row.kind == ValueKind::Text) {
            // A missing text reads as the empty text and is applied like any other; one added
            // later is not there in a store written before it.
            const auto text = source.readString(name);
            if (text || !addedLater)
                read = ParamValue{text.value_or(std::string()), 0};
        } else if (row.kind == ValueKind::Check || param.field == Field::Mono) {
            if (const auto flag = source.readBoolean(name))
                read = ParamValue{{}, param.field == Field::Mono ? (*flag ? 0 : 1) : int(*flag)};
        } else if (const auto item = source.readInteger(name)) {
            read = ParamValue{{}, *item};
        }
        if (!read && addedLater)
            continue; // added later: a store written before it keeps the value as it is
        if (!read) {
            // An older or damaged store: what was applied stays, the rest is the reset's.
            reset();
            complete = false;
            break;
        }
        const Channel ch = param.channel;
        switch (param.field) {
        case Field::Duration:
            setText(param, read->text);
            // The duration's exit also cleans both start frequencies read so far.
            durationExit();
            break;
        case Field::Mono:
            selectItem(param, read->number);
            channelsChange();
            monoClick();
            break;
        case Field::WaveForm:
        case Field::ModFunction:
        case Field::CrestFactor:
        case Field::Dither:
        case Field::LevelUnit:
        case Field::TwinTone:
        case Field::MultitoneSlope:
        case Field::SweepMarker:
        case Field::WaveDevice: {
            // A stored index outside the list (a device that is gone, a damaged store) selects
            // nothing new.
            const int length = param.field == Field::WaveDevice ? host_->deviceListCount()
                                                                : listLengthOf(param.field);
            if (read->number >= 0 && read->number < length)
                selectItem(param, read->number);
            // The wave form's handler runs even when the stored index was refused, so the layout
            // matches the wave form kept.
            if (param.field == Field::WaveForm)
                waveFormChange(ch);
            break;
        }
        case Field::Constant:
            setConstant(ch, read->number != 0);
            constantSweepLayout(ch);
            break;
        case Field::FInit:
        case Field::FFinal:
            setText(param, read->text);
            frequencyExit(ch, param.field == Field::FInit);
            break;
        case Field::AsLeft:
            setCheck(param, read->number != 0);
            asLeftClick();
            break;
        default:
            setValue(param, *read);
            break;
        }
    }
    // With everything read, both channels' frequencies and modulation are derived once more.
    recalculateFrequencies(Channel::Left);
    recalculateFrequencies(Channel::Right);
    modulationOnClick(Channel::Left);
    modulationOnClick(Channel::Right);
    // Every memory is overwritten with the settings just loaded.
    for (int number = 1; number <= MemoryBank::kMemoryCount; ++number) {
        store(number);
        bank_.memory(number)->setText(PresetText::Name, "Memory " + std::to_string(number));
    }
    presetsChanged_ = false;
    hold.release();
    return complete;
}

void GeneratorModel::saveSettings(SettingsSink& sink) const {
    for (const Param& param : allParams()) {
        std::string name = storedName(param);
        if (name.empty())
            continue;
        const ParamValue v = value(param);
        switch (parameterRow(param.field).kind) {
        case ValueKind::Text:
            sink.writeString(name, v.text);
            break;
        case ValueKind::Check:
            sink.writeBoolean(name, v.number != 0);
            break;
        case ValueKind::Item:
            // The channel mode is written as the flag "mono", true for item 0.
            if (param.field == Field::Mono)
                sink.writeBoolean("mono", v.number == 0);
            else
                sink.writeInteger(name, v.number);
            break;
        }
    }
}

// --- from outside
// -------------------------------------------------------------------------------------

SetResult GeneratorModel::setByName(std::string_view name, std::string_view text) {
    // Sets a parameter from outside by its stored name and a text, with the window's clean-up and
    // handlers. A refusal comes back with a message naming the parameter, the text and the reason.
    const auto found = paramByStoredName(name);
    if (!found)
        return {false, "unknown parameter \"" + std::string(name) + "\""};
    const Param param = *found;
    const ParameterRow& row = parameterRow(param.field);
    const std::string shown = parameterName(param);
    const auto refuse = [&](const std::string& why) {
        return SetResult{false, shown + "=" + std::string(text) + ": " + why};
    };
    switch (row.kind) {
    case ValueKind::Text: {
        const auto value = number(text);
        if (!value)
            return refuse("not a number");
        if (row.cleanup) {
            // Refused when the clean-up would put another value in (a clamp to the field's
            // bounds); its rounding to the field's decimals is what the window does too. A
            // bound such as the modulation phase's 1e-98 shows as its rounded value.
            const CleanupRule rule = ruleFor(param.field);
            // CleanupValue gives the number the clean-up would keep. The value is accepted only
            // when that equals the typed value rounded to the field's decimals. Example: with 2
            // decimals, 12.3456 is kept as 12.35 both ways and accepted, while a value above the
            // maximum comes back clamped and is refused.
            const double kept = CleanupValue(text, rule.minimum, rule.maximum, rule.decimals,
                                             rule.standard, separator_);
            if (kept != roundedTo(*value, rule.decimals))
                return refuse("outside " + general(roundedTo(rule.minimum, rule.decimals)) +
                              " to " + general(roundedTo(rule.maximum, rule.decimals)));
        }
        if (param.field == Field::ModPeriod && *value == 0)
            return refuse("a modulation period of 0 has no modulation frequency");
        if (param.field == Field::DitherBits && *value != 16 && *value != 24)
            return refuse("not 16 or 24");
        // A length must already be a power of two in range: 16384 is accepted, while 10000 is
        // refused.
        if (param.field == Field::PeriodLength && *value != cleanPeriodLength(*value))
            return refuse("not a power of two from 4096 to 1048576");
        // The text goes in as typed, and exit() then cleans it and derives from it, as leaving the
        // field would.
        setText(param, text);
        exit(param);
        return {};
    }
    case ValueKind::Check: {
        const auto checked = checkText(text);
        if (!checked)
            return refuse("not 0 or 1");
        setCheck(param, *checked);
        return {};
    }
    case ValueKind::Item: {
        const auto value = number(text);
        // An item must be a whole number within its list, so 2.5 and -1 are refused. Lists without
        // a fixed length accept any index from 0 up, and the message caps the top it names at
        // 99999.
        if (!value || *value != std::floor(*value) || *value < 0 ||
            *value >= listLengthOf(param.field))
            return refuse("not an item of its list (0 to " +
                          std::to_string(std::min(listLengthOf(param.field), 100000) - 1) + ")");
        selectItem(param, int(*value));
        // After the item is stored, the handler the window runs for that list follows; a
        // modulation function runs the wave form's handler.
        switch (param.field) {
        case Field::WaveForm:
            waveFormChange(param.channel);
            break;
        case Field::CrestFactor:
            crestFactorChange(param.channel);
            break;
        case Field::Mono:
            channelsChange();
            break;
        case Field::ModFunction:
            waveFormChange(param.channel);
            break;
        case Field::TwinTone:
            twinToneChange(param.channel);
            break;
        case Field::MultitoneSlope:
            multitoneSlopeChange(param.channel);
            break;
        case Field::SweepMarker:
            sweepPassChange();
            break;
        default:
            break;
        }
        return {};
    }
    }
    return {};
}

bool GeneratorModel::message(std::uint32_t msg, std::uint32_t wParam, std::int32_t lParam) {
    // Which row the number addresses, and for which channel.
    const ParameterRow* found = nullptr;
    Channel ch = Channel::Left;
    std::uint32_t number = msg;
    if (number == 1032) // the start frequency's second number
        number = 1031;
    for (const ParameterRow& row : parameterTable()) {
        const MessageRule& rule = row.message;
        if (rule.shape == MessageShape::None)
            continue;
        if (rule.number == number) {
            found = &row;
            break;
        }
        // A per-channel row also answers for the right channel, at its number plus
        // kRightChannelMessageOffset.
        if (rule.shape == MessageShape::PerChannel &&
            rule.number + kRightChannelMessageOffset == number) {
            found = &row;
            ch = Channel::Right;
            break;
        }
    }
    if (number == 1038) { // channel mode and channel-on boxes in one
        selectItem({Field::Mono}, wParam == 0 ? 0 : 1);
        channelsChange();
        // wParam 0 means mono with both channels on. Otherwise the output is stereo, with bit 0
        // switching the left channel and bit 1 the right, so 2 plays only the right channel.
        setCheck({Field::Tick, Channel::Left}, wParam == 0 || (wParam & 1u) != 0);
        setCheck({Field::Tick, Channel::Right}, wParam == 0 || (wParam & 2u) != 0);
        return true;
    }
    if (!found)
        return false;
    const MessageRule& rule = found->message;
    const auto apply = [&](Param param, std::int64_t raw) {
        // Refused: what the field's own clean-up would not keep, or what would stop a running
        // output (a frequency of 0 or above half the rate, a duration or period of 0).
        if (raw < rule.lowest || raw > rule.highest)
            return;
        switch (param.field) {
        case Field::FInit:
        case Field::FFinal: {
            // Frequencies arrive as integers times the row's scale and are dropped above
            // nyquist(). They are set as text without exit(), so no clean-up follows.
            const double hertz = double(raw) * rule.scale;
            if (hertz > nyquist())
                return;
            setText(param, general(hertz));
            return;
        }
        case Field::Duration:
            // A duration of 0 is dropped; any other is scaled, set and cleaned through
            // durationExit.
            if (raw == 0)
                return;
            setText(param, general(double(raw) * rule.scale));
            durationExit();
            return;
        case Field::ModPeriod:
            if (raw == 0)
                return;
            break;
        case Field::PhaseOffset:
            // The phase is taken only when both channels are on and the output is stereo.
            if (!(channel(Channel::Left).tick && channel(Channel::Right).tick && isStereo()))
                return;
            break;
        case Field::Constant: // the message says "sweep"
            setConstant(param.channel, raw == 0);
            return;
        default:
            break;
        }
        switch (found->kind) {
        case ValueKind::Text:
            // Other text fields get the raw integer as text, unscaled.
            setText(param, std::to_string(raw));
            break;
        case ValueKind::Check:
            setCheck(param, raw != 0);
            break;
        case ValueKind::Item:
            // An index the list does not have is refused, so no list is left without a choice.
            if (raw >= 0 && raw < listLengthOf(param.field))
                selectItem(param, int(raw));
            break;
        }
    };
    const auto wValue = [&] {
        // A signed row reads wParam as a 32-bit signed number, so 0xFFFFFFFF gives -1 and not
        // 4294967295.
        return rule.signedValue ? std::int64_t(std::int32_t(wParam)) : std::int64_t(wParam);
    };
    switch (rule.shape) {
    case MessageShape::PerChannel:
        apply({found->field, ch}, wValue());
        break;
    // A pair sets the left channel from wParam and the right one from lParam, which is always read
    // as signed.
    case MessageShape::Pair:
        apply({found->field, Channel::Left}, wValue());
        apply({found->field, Channel::Right}, lParam);
        break;
    case MessageShape::Single:
        apply({found->field}, wValue());
        break;
    case MessageShape::None:
        return false;
    }
    return true;
}

WaveNameSettings
GeneratorModel::waveNameSettings(const std::array<std::string, 2>& captions,
                                 const std::array<std::string, 2>& crestTexts) const {
    // Collects the texts from which a file or signal name is built; the captions and crest texts
    // come from the caller per channel.
    WaveNameSettings settings;
    settings.duration = wide_.duration;
    settings.mono = !isStereo();
    settings.sameAsLeft = wide_.asLeft;
    settings.phase = wide_.phaseOffset;
    for (Channel ch : kChannels) {
        const ChannelValues& c = channel(ch);
        WaveNameChannel& named = settings.channels[std::size_t(index(ch))];
        named.caption = captions[std::size_t(index(ch))];
        named.startFrequency = c.fInit;
        named.endFrequency = c.fFinal;
        named.amplitude = c.amplitude;
        named.crestFactor = crestTexts[std::size_t(index(ch))];
        named.constant = c.constant;
        named.on = c.tick;
        if (c.waveForm == int(WaveFunction::TwinTone))
            named.startFrequency = c.twinToneF1 + "+" + c.twinToneF2; // "Zweiton 60+7000Hz"
        if (isPeriodic(static_cast<WaveFunction>(c.waveForm)))
            named.constant = false; // named by its band, as a sweep
    }
    return settings;
}

GeneratorModel::ExportProblem GeneratorModel::exportProblem() const {
    // The recalculation keeps the previous pass length when a frequency or the duration is not
    // valid, so the file would hold another number of frames than its header promises. Each
    // channel that is heard is tried on a copy of its state.
    const auto duration = number(wide_.duration);
    for (Channel ch : kChannels) {
        // In mono only the left channel is heard, so only it is tried.
        if (ch == Channel::Right && !isStereo())
            break;
        const ChannelValues& c = channel(ch);
        const auto start = number(c.fInit);
        const auto end = number(c.fFinal);
        RecalcStatus status = RecalcStatus::InvalidFrequency;
        if (!duration) {
            status = RecalcStatus::InvalidDuration;
        } else if (start && end) {
            // The recalculation runs on copies, so generator_ is not changed by the check.
            ChannelState state = generator_.channel(ch);
            GeneratorValues values = generator_.values();
            status = quelmar::recalculateFrequencies(
                state, values, {*start, *end, *duration, !c.constant, c.logarithmic});
        }
        // An invalid duration is reported before any frequency, since it makes every channel fail
        // alike.
        if (status == RecalcStatus::InvalidDuration)
            return ExportProblem::InvalidDuration;
        if (status != RecalcStatus::Ok)
            return ch == Channel::Left ? ExportProblem::InvalidFrequencyLeft
                                       : ExportProblem::InvalidFrequencyRight;
    }
    return ExportProblem::None;
}

} // namespace quelmar
