/*
 * A text command interpreter in the IEEE 488.2/SCPI style for the generator. Instrument::execute
 * splits a line into program units, resolves each header against the command table (compiled
 * once), picks the row's set or query handler and runs it with a Call holding the instrument, the
 * session, the header's suffixes and the unit's parameters. Most setters turn the value into the
 * text a user would type and pass it to the model's setByName, so the model's own clean-up and
 * refusals apply. A handler's error code goes through Session::fail into the error queue and the
 * event status register. Successful queries' answers are joined by ";" into one response line.
 */
#include "model/ScpiInstrument.h"

#include "synthesis/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace quelmar::scpi {

// Every error is queued, but only codes from -100 to -499 set a status bit. The bit follows the
// class of the standard event status register: -222 falls in -200..-299 and sets 0x10 (execution
// error). A code of 0 or above sets no bit.
void Session::fail(int code, std::string_view detail) {
    errors.push(code, detail);
    // The event status bit of the error's class.
    if (code <= -100 && code > -200)
        eventStatus |= 0x20;
    else if (code <= -200 && code > -300)
        eventStatus |= 0x10;
    else if (code <= -300 && code > -400)
        eventStatus |= 0x08;
    else if (code <= -400 && code > -500)
        eventStatus |= 0x04;
}

namespace {

// The SCPI standard's version that SYSTem:VERSion? answers.
constexpr const char* kScpiVersion = "1999.0";

// One command being run: its header's suffixes, its parameters, and the answer of a query.
struct Call {
    Instrument& instrument;
    Session& session;
    std::vector<int> suffixes;
    // A reference to the program unit's parameters, valid for that unit's turn of the loop in
    // execute; a Call must not outlive it.
    const std::vector<std::string>& parameters;
    // A query's answer; execute adds it to the response only when the handler returns NoError.
    std::string answer;
    // Extra words for the error queue, appended after the header text when the handler fails.
    std::string detail;
    // The channel a "#" header names (1 left, 2 right); left where the header has none.
    Channel channel = Channel::Left;

    GeneratorModel& model() { return instrument.model(); }
    // The value of a field on the call's channel (a generator-wide field has no side).
    Param param(Field field) const { return {field, channel}; }
    InstrumentHost& host() { return instrument.host(); }
};
using Handler = int (*)(Call&);

// One header of the command set. A leading "*" marks a common command. A "#" marks a numeric
// suffix that names the channel. The first row in table order whose pattern matches a header wins.
struct CommandRow {
    const char* pattern;
    Handler set;   // nullptr: the header has no command form
    Handler query; // nullptr: the header has no query form
};

// --- helpers -------------------------------------------------------------------------------------

int channelOf(std::span<const int> suffixes, Channel& channel) {
    // Only the first suffix counts, and a header with none means channel 1. SOUR2 gives {2} and so
    // Right. SOUR3 is refused, and `channel` keeps its value.
    const int suffix = suffixes.empty() ? 1 : suffixes.front();
    if (suffix != 1 && suffix != 2)
        return HeaderSuffixOutOfRange;
    channel = suffix == 1 ? Channel::Left : Channel::Right;
    return NoError;
}

// Exactly `count` parameters. Too few and too many give different codes.
int expectParameters(const Call& call, std::size_t count) {
    if (call.parameters.size() < count)
        return MissingParameter;
    if (call.parameters.size() > count)
        return ParameterNotAllowed;
    return NoError;
}

// Reads the field's text as typed, with the model's decimal separator. Text that does not parse,
// such as an empty field, reads as 0.
double numberIn(const GeneratorModel& model, Param param) {
    return IntlStrToFloat(model.value(param).text, model.decimalSeparator()).value_or(0.0);
}

// Written with the model's decimal separator, so setByName reads it the same as a typed value.
std::string textOf(const GeneratorModel& model, double value) {
    return FloatToGeneralText(value, model.decimalSeparator());
}

// Sets a value by its row as the user would type and leave it; a refusal is out of range.
int setParameter(Call& call, Param param, const std::string& text) {
    // Goes through the name the command line knows the value by, so the model checks and cleans it
    // exactly as for --set. Any refusal is reported as DataOutOfRange, with the model's reason as
    // the detail.
    const SetResult result = call.model().setByName(parameterName(param), text);
    if (result.ok)
        return NoError;
    call.detail = result.problem;
    return DataOutOfRange;
}

// A number for a text field: MIN, MAX and DEF from its clean-up and reset value; a suffix must
// be the field's unit.
int numberFor(Call& call, Param param, Unit unit, double& value) {
    // Gives a plain number, MIN, MAX or DEF as a double. The caller formats it and sets it, so the
    // model still applies its own clean-up.
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto numeric = parseNumeric(call.parameters.front(), error);
    if (!numeric)
        return error;
    const ParameterRow& row = parameterRow(param.field);
    switch (numeric->kind) {
    case Numeric::Kind::Value:
        // No suffix is accepted as the field's unit. A different suffix, such as "1 kHz" for a
        // field in seconds, is refused.
        if (numeric->unit != Unit::None && numeric->unit != unit)
            return SuffixNotAllowed;
        value = numeric->value;
        return NoError;
    case Numeric::Kind::Minimum:
    case Numeric::Kind::Maximum: {
        // Only the row's presence of a clean-up is checked here. The limits themselves come from
        // the model's ruleFor.
        if (!row.cleanup)
            return IllegalParameterValue;
        const CleanupRule rule = call.model().ruleFor(param.field);
        value = numeric->kind == Numeric::Kind::Minimum ? rule.minimum : rule.maximum;
        return NoError;
    }
    case Numeric::Kind::Default:
        if (row.resetValue == nullptr)
            return IllegalParameterValue;
        // The reset value is parsed with strtod, so a reset text of "0.5" gives 0.5. A field the
        // reset leaves alone has no default.
        value = std::strtod(row.resetValue, nullptr);
        return NoError;
    }
    // Reached only for a numeric kind the switch does not handle.
    return NumericDataError;
}

// The commands that set or read one field of the call's channel, written once for every
// header that names a field.
template <Field F, Unit U> int setNumberField(Call& call) {
    // A value such as "2.5e3" is parsed, reformatted as text and set as if typed. The field's side
    // comes from the header's suffix, and a generator-wide field ignores it.
    double value = 0;
    if (int error = numberFor(call, call.param(F), U, value))
        return error;
    return setParameter(call, call.param(F), textOf(call.model(), value));
}

template <Field F> int queryNumberField(Call& call) {
    call.answer = formatNumber(numberIn(call.model(), call.param(F)));
    return NoError;
}

template <Field F> int setCheckField(Call& call) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto on = parseBoolean(call.parameters.front(), error);
    if (!on)
        return error;
    // Checks travel as the text "1" or "0", the same form the reset values use for a check.
    return setParameter(call, call.param(F), *on ? "1" : "0");
}

template <Field F> int queryCheckField(Call& call) {
    // Answers from the stored number, not the text, so any non-zero state reads "1".
    call.answer = call.model().value(call.param(F)).number != 0 ? "1" : "0";
    return NoError;
}

// A list item chosen by a mnemonic; the first form of each choice is what queries answer.
struct Choice {
    // The list index, or the check state for fields such as Constant and Logarithmic, that is set
    // as text.
    int item;
    // The mnemonics accepted for this item. The second is an optional alternative name (nullptr if
    // none); queries answer only with the first.
    const char* forms[2];
};

int chooseItem(Call& call, Param param, std::span<const Choice> choices) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto word = parseCharacterData(call.parameters.front(), error);
    if (!word)
        return error;
    // Choices are tried in table order, both forms of each, and the first match sets the item's
    // index as text.
    for (const Choice& choice : choices) {
        for (const char* form : choice.forms) {
            if (form != nullptr && matchesChoice(*word, form))
                return setParameter(call, param, std::to_string(choice.item));
        }
    }
    // A word that matches no choice is reported back as the detail.
    call.detail = *word;
    return IllegalParameterValue;
}

std::string shortForm(std::string_view form) {
    std::string result;
    // Keeps the upper-case letters and digits: "SINusoid" gives "SIN", "MTONe" gives "MTON", "MLS"
    // stays "MLS".
    for (char c : form) {
        if (std::isupper(static_cast<unsigned char>(c)) ||
            std::isdigit(static_cast<unsigned char>(c)))
            result += c;
    }
    return result;
}

int answerItem(Call& call, Param param, std::span<const Choice> choices) {
    // The first choice with the stored item answers with its short form. For
    // kFrequencyModeChoices, a checked Constant (1) answers "CW".
    const int item = call.model().value(param).number;
    for (const Choice& choice : choices) {
        if (choice.item == item) {
            call.answer = shortForm(choice.forms[0]);
            return NoError;
        }
    }
    // An item no choice lists is answered as its bare number rather than refused.
    call.answer = std::to_string(item);
    return NoError;
}

// Choices is a reference to one of the constexpr arrays below, bound at compile time and passed on
// as a span.
template <Field F, const auto& Choices> int setItemField(Call& call) {
    return chooseItem(call, call.param(F), Choices);
}

template <Field F, const auto& Choices> int queryItemField(Call& call) {
    return answerItem(call, call.param(F), Choices);
}

// Maps each wave mnemonic to its WaveFunction value. Where two forms are given, either one sets
// the wave.
constexpr Choice kWaveChoices[] = {
    {int(WaveFunction::Sine), {"SINusoid", nullptr}},
    {int(WaveFunction::Square), {"SQUare", nullptr}},
    {int(WaveFunction::Triangular), {"TRIangle", nullptr}},
    {int(WaveFunction::Sawtooth), {"RAMP", "SAWtooth"}},
    {int(WaveFunction::WhiteNoise), {"NOISe", "WHITe"}},
    {int(WaveFunction::PinkNoise), {"PINK", nullptr}},
    {int(WaveFunction::SinePulse), {"SPULse", nullptr}},
    {int(WaveFunction::DiracPulse), {"DIRac", "PULSe"}},
    {int(WaveFunction::Silence), {"SILence", nullptr}},
    {int(WaveFunction::Mls), {"MLS", nullptr}},
    {int(WaveFunction::TwinTone), {"TWINtone", nullptr}},
    {int(WaveFunction::Multitone), {"MTONe", "MULTitone"}},
    {int(WaveFunction::PeriodicWhiteNoise), {"PWHite", nullptr}},
    {int(WaveFunction::PeriodicPinkNoise), {"PPINk", nullptr}},
};
constexpr Choice kModulationChoices[] = {
    {0, {"SINusoid", nullptr}},
    {1, {"COSine", nullptr}},
    {2, {"SQUare", nullptr}},
    {3, {"TRIangle", nullptr}},
};
constexpr Choice kSpacingChoices[] = {{0, {"LINear", nullptr}}, {1, {"LOGarithmic", nullptr}}};
constexpr Choice kChannelModeChoices[] = {{0, {"MONO", nullptr}}, {1, {"STEReo", nullptr}}};
// Item 1 is the Constant check's checked state, so CW or FIXed sets a fixed frequency and SWEep
// clears it.
constexpr Choice kFrequencyModeChoices[] = {{1, {"CW", "FIXed"}}, {0, {"SWEep", nullptr}}};

struct UnitChoice {
    LevelUnit unit;
    const char* form;
};
// The exact words VOLT:UNIT accepts. setLevelUnit compares them with ==, so only these spellings
// match.
constexpr UnitChoice kLevelUnits[] = {
    {LevelUnit::DbFs, "DBFS"},
    {LevelUnit::DbU, "DBU"},
    {LevelUnit::DbV, "DBV"},
    {LevelUnit::VoltsRms, "VRMS"},
    {LevelUnit::VoltsPeakToPeak, "VPP"},
};

std::string_view unitName(LevelUnit unit) {
    for (const UnitChoice& choice : kLevelUnits) {
        if (choice.unit == unit)
            return choice.form;
    }
    // A unit missing from the table is named as dBFS.
    return "DBFS";
}

// --- the commands ------------------------------------------------------------------------------

int identify(Call& call) {
    call.answer = call.host().identity();
    return NoError;
}

// Stops the output, resets the model's values, then resets the per-channel level units. The error
// queue and status registers are left as they are.
int resetInstrument(Call& call) {
    call.host().switchOff();
    call.model().reset();
    call.instrument.resetUnits();
    return NoError;
}

// Clears the error queue and the event status register. Both enable masks keep their values.
int clearStatus(Call& call) {
    call.session.errors.clear();
    call.session.eventStatus = 0;
    return NoError;
}

int operationComplete(Call& call) {
    // Bit 0 of the event status register, Operation Complete, is set at once because every command
    // has already finished.
    call.session.eventStatus |= 0x01;
    return NoError;
}

int answerOne(Call& call) {
    // Every command has been carried out before the next is read.
    call.answer = "1";
    return NoError;
}

int answerZero(Call& call) {
    call.answer = "0";
    return NoError;
}

// *WAI has nothing to wait for, because commands run one after another.
int nothing(Call&) {
    return NoError;
}

int readEventStatus(Call& call) {
    call.answer = std::to_string(call.session.eventStatus);
    // Reading the event status register clears it, so a second *ESR? answers 0 unless new events
    // occurred.
    call.session.eventStatus = 0;
    return NoError;
}

int setMask(Call& call, int& mask) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto numeric = parseNumeric(call.parameters.front(), error);
    if (!numeric)
        return error;
    // Only a plain number from 0 to 255 with no suffix is accepted. MIN, MAX and DEF are refused.
    // A value such as 32.4 is rounded to 32.
    if (numeric->kind != Numeric::Kind::Value || numeric->unit != Unit::None ||
        numeric->value < 0 || numeric->value > 255)
        return DataOutOfRange;
    mask = int(std::lround(numeric->value));
    return NoError;
}

int setEventEnable(Call& call) {
    return setMask(call, call.session.eventStatusEnable);
}
int queryEventEnable(Call& call) {
    call.answer = std::to_string(call.session.eventStatusEnable);
    return NoError;
}
int setServiceEnable(Call& call) {
    return setMask(call, call.session.serviceEnable);
}
int queryServiceEnable(Call& call) {
    call.answer = std::to_string(call.session.serviceEnable);
    return NoError;
}

int readStatusByte(Call& call) {
    int status = 0;
    // Built fresh on every read and clears nothing. Bit 2 is set while errors are queued. Bit 5 is
    // set when an enabled event bit is set. Bit 6 is set when any status bit is enabled for
    // service. With eventStatus 0x20, *ESE 32 and *SRE 32, this answers 96.
    if (!call.session.errors.empty())
        status |= 0x04;
    if ((call.session.eventStatus & call.session.eventStatusEnable) != 0)
        status |= 0x20;
    if ((status & call.session.serviceEnable) != 0)
        status |= 0x40;
    call.answer = std::to_string(status);
    return NoError;
}

int memoryNumber(Call& call, int& number) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto numeric = parseNumeric(call.parameters.front(), error);
    if (!numeric)
        return error;
    // The number must be a whole value that MemoryBank accepts, so 2.5 is refused as well as 7.
    if (numeric->kind != Numeric::Kind::Value || numeric->unit != Unit::None ||
        numeric->value != std::floor(numeric->value) ||
        !MemoryBank::isMemoryNumber(int(numeric->value))) {
        call.detail = "memories 1 to 4";
        return DataOutOfRange;
    }
    number = int(numeric->value);
    return NoError;
}

int saveMemory(Call& call) {
    int number = 0;
    if (int error = memoryNumber(call, number))
        return error;
    // Saving goes to the model, while recalling goes through the host.
    call.model().store(number);
    return NoError;
}

int recallMemory(Call& call) {
    int number = 0;
    if (int error = memoryNumber(call, number))
        return error;
    call.host().recall(number);
    return NoError;
}

int triggerStart(Call& call) {
    call.host().trigger();
    return NoError;
}

int nextError(Call& call) {
    // Takes the oldest queued error off the queue.
    call.answer = call.session.errors.pop();
    return NoError;
}

int errorCount(Call& call) {
    call.answer = std::to_string(call.session.errors.size());
    return NoError;
}

int version(Call& call) {
    call.answer = kScpiVersion;
    return NoError;
}

// The level in a unit other than dBFS needs the calibration and a wave whose rms is known.
int levelConversionProblem(Call& call, Channel channel, std::optional<double>& fullScale) {
    // Looks up the calibration for the channel. Without one there is no way to convert between
    // volts or dBu/dBV and dBFS.
    fullScale = call.host().fullScaleVolts(channel);
    if (!fullScale) {
        call.detail = "no calibration (CAL:VFS) for this output device, channel and rate";
        return SettingsConflict;
    }
    return NoError;
}

int setLevel(Call& call) {
    const Channel channel = call.channel;
    const Param param{Field::Amplitude, channel};
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto numeric = parseNumeric(call.parameters.front(), error);
    if (!numeric)
        return error;
    // MIN, MAX and DEF always mean dBFS values from the Amplitude field's rule, whatever VOLT:UNIT
    // is set to.
    if (numeric->kind != Numeric::Kind::Value) {
        double value = 0;
        if (int problem = numberFor(call, param, Unit::DbFs, value))
            return problem;
        return setParameter(call, param, textOf(call.model(), value));
    }
    // A suffix says the unit of this value; otherwise the channel's VOLT:UNIT does.
    LevelUnit unit = call.instrument.levelUnit(channel);
    switch (numeric->unit) {
    case Unit::None:
        break;
    case Unit::DbFs:
        unit = LevelUnit::DbFs;
        break;
    case Unit::DbU:
        unit = LevelUnit::DbU;
        break;
    case Unit::DbV:
        unit = LevelUnit::DbV;
        break;
    case Unit::Volt:
        // A "V" suffix means volts peak-to-peak only when the channel's unit is already VPP.
        // Otherwise it means volts rms, so "1V" under DBU is taken as 1 Vrms.
        unit = unit == LevelUnit::VoltsPeakToPeak ? unit : LevelUnit::VoltsRms;
        break;
    // Any other suffix, such as Hz, does not name a level.
    default:
        return SuffixNotAllowed;
    }
    double dbfs = numeric->value;
    if (unit != LevelUnit::DbFs) {
        std::optional<double> fullScale;
        if (int problem = levelConversionProblem(call, channel, fullScale))
            return problem;
        const ChannelValues& values = call.model().channel(channel);
        // The conversion needs both the wave and its crest factor. A wave with no known rms gives
        // no value.
        const auto converted = dbfsFrom(unit, numeric->value, *fullScale, values.waveForm,
                                        values.crestFactor, call.model().crestFactorOf(channel));
        if (!converted) {
            call.detail = "this wave function has no level in " + std::string(unitName(unit));
            return SettingsConflict;
        }
        // The level field holds hundredths of a dB; beyond that the value is the field's.
        dbfs = std::round(*converted * 100) / 100;
        if (!std::isfinite(dbfs) || dbfs > 0 || dbfs < -100) {
            call.detail = "the level would be " + formatNumber(dbfs) + " dBFS (-100 to 0)";
            return DataOutOfRange;
        }
    }
    return setParameter(call, param, textOf(call.model(), dbfs));
}

int queryLevel(Call& call) {
    const Channel channel = call.channel;
    // The level is always stored in dBFS; only the answer is converted into the channel's unit.
    const double dbfs = numberIn(call.model(), {Field::Amplitude, channel});
    const LevelUnit unit = call.instrument.levelUnit(channel);
    if (unit == LevelUnit::DbFs) {
        call.answer = formatNumber(dbfs);
        return NoError;
    }
    std::optional<double> fullScale;
    if (int problem = levelConversionProblem(call, channel, fullScale))
        return problem;
    const ChannelValues& values = call.model().channel(channel);
    const auto level = levelIn(unit, dbfs, *fullScale, values.waveForm, values.crestFactor,
                               call.model().crestFactorOf(channel));
    if (!level) {
        call.detail = "this wave function has no level in " + std::string(unitName(unit));
        return SettingsConflict;
    }
    // The answer is rounded to six decimals, so 0.7745967 is answered as 0.774597.
    call.answer = formatNumber(std::round(*level * 1e6) / 1e6);
    return NoError;
}

int setLevelUnit(Call& call) {
    const Channel channel = call.channel;
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto word = parseCharacterData(call.parameters.front(), error);
    if (!word)
        return error;
    for (const UnitChoice& choice : kLevelUnits) {
        if (*word == choice.form) {
            std::optional<double> fullScale;
            // A unit other than dBFS is refused until the channel is calibrated, so later level
            // commands in that unit can always convert. dBFS never needs a calibration.
            if (choice.unit != LevelUnit::DbFs) {
                if (int problem = levelConversionProblem(call, channel, fullScale))
                    return problem;
            }
            call.instrument.setLevelUnit(channel, choice.unit);
            return NoError;
        }
    }
    call.detail = *word;
    return IllegalParameterValue;
}
int queryLevelUnit(Call& call) {
    const Channel channel = call.channel;
    call.answer = unitName(call.instrument.levelUnit(channel));
    return NoError;
}

int phaseChannel(Call& call) {
    const Channel channel = call.channel;
    // The phase offset is generator-wide and means the right channel relative to the left. It is
    // addressed only through suffix 2; SOUR and SOUR1 are refused.
    if (channel != Channel::Right) {
        call.detail = "the phase is the right channel's (SOUR2), relative to the left";
        return SettingsConflict;
    }
    return NoError;
}
int setPhase(Call& call) {
    if (int error = phaseChannel(call))
        return error;
    // Checked before the parameter is parsed, so in mono even a malformed value reports this
    // conflict.
    if (!call.model().phaseAllowed()) {
        call.detail = "a phase needs stereo with both channels on";
        return SettingsConflict;
    }
    double value = 0;
    // PhaseOffset is generator-wide, so the Param's default side is ignored.
    if (int error = numberFor(call, {Field::PhaseOffset}, Unit::Degree, value))
        return error;
    return setParameter(call, {Field::PhaseOffset}, textOf(call.model(), value));
}
int queryPhase(Call& call) {
    if (int error = phaseChannel(call))
        return error;
    call.answer = formatNumber(numberIn(call.model(), {Field::PhaseOffset}));
    return NoError;
}

// The modulation is set by its period in the window; the instrument speaks of its frequency.
int setModulationFrequency(Call& call) {
    const Channel channel = call.channel;
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto numeric = parseNumeric(call.parameters.front(), error);
    if (!numeric)
        return error;
    // MIN, MAX and DEF are refused: the field's limits are on the period, not on the frequency.
    if (numeric->kind != Numeric::Kind::Value)
        return IllegalParameterValue;
    if (numeric->unit != Unit::None && numeric->unit != Unit::Hertz)
        return SuffixNotAllowed;
    // Written as a negation so that NaN is refused too.
    if (!(numeric->value > 0)) {
        call.detail = "a modulation frequency above 0 Hz";
        return DataOutOfRange;
    }
    // For example, 4 Hz is stored as the period 0.25.
    return setParameter(call, {Field::ModPeriod, channel},
                        textOf(call.model(), 1.0 / numeric->value));
}
int queryModulationFrequency(Call& call) {
    const Channel channel = call.channel;
    const double period = numberIn(call.model(), {Field::ModPeriod, channel});
    // A period of 0 answers 0 instead of dividing by zero.
    call.answer = formatNumber(period != 0 ? 1.0 / period : 0.0);
    return NoError;
}

int setOutput(Call& call) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto on = parseBoolean(call.parameters.front(), error);
    if (!on)
        return error;
    if (*on) {
        // A failure to start is an execution error. Switching off cannot fail.
        if (!call.host().switchOn()) {
            call.detail = "the output could not start";
            return ExecutionError;
        }
    } else {
        call.host().switchOff();
    }
    return NoError;
}
int queryOutput(Call& call) {
    call.answer = call.host().outputActive() ? "1" : "0";
    return NoError;
}

int storeFullScale(Call& call, Channel channel, double volts) {
    // Valid values are above 0 and up to 1000 V. The first test also refuses NaN and the last
    // refuses infinity.
    if (!(volts > 0) || volts > 1000 || !std::isfinite(volts)) {
        call.detail = "a full-scale voltage above 0 V and up to 1000 V";
        return DataOutOfRange;
    }
    std::string problem;
    // The host keeps the calibration and may refuse it; its reason becomes the detail.
    if (!call.host().setFullScaleVolts(channel, volts, problem)) {
        call.detail = problem;
        return ExecutionError;
    }
    return NoError;
}

int voltsParameter(Call& call, double& volts) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto numeric = parseNumeric(call.parameters.front(), error);
    if (!numeric)
        return error;
    // Only a plain number, in volts or with no suffix; MIN, MAX and DEF have no meaning for a
    // reading.
    if (numeric->kind != Numeric::Kind::Value)
        return IllegalParameterValue;
    if (numeric->unit != Unit::None && numeric->unit != Unit::Volt)
        return SuffixNotAllowed;
    volts = numeric->value;
    return NoError;
}

int setFullScale(Call& call) {
    const Channel channel = call.channel;
    double volts = 0;
    if (int error = voltsParameter(call, volts))
        return error;
    return storeFullScale(call, channel, volts);
}
int queryFullScale(Call& call) {
    const Channel channel = call.channel;
    const auto volts = call.host().fullScaleVolts(channel);
    // An uncalibrated channel answers 0 rather than an error.
    call.answer = volts ? formatNumber(*volts) : "0";
    return NoError;
}

// A meter's rms reading of the wave the channel plays now gives the full-scale voltage.
int measureFullScale(Call& call) {
    const Channel channel = call.channel;
    double reading = 0;
    if (int error = voltsParameter(call, reading))
        return error;
    const ChannelValues& values = call.model().channel(channel);
    // Combines the meter reading with the channel's present dBFS level and wave to get the
    // full-scale voltage. The calibration therefore depends on what the channel is playing when
    // the command arrives.
    const auto volts = fullScaleFromReading(
        reading, numberIn(call.model(), {Field::Amplitude, channel}), values.waveForm,
        values.crestFactor, call.model().crestFactorOf(channel));
    if (!volts) {
        call.detail = "calibrate with a sine, square, triangle, sawtooth, noise or MLS";
        return SettingsConflict;
    }
    return storeFullScale(call, channel, *volts);
}

int setByName(Call& call) {
    if (int error = expectParameters(call, 2))
        return error;
    int error = NoError;
    const auto name = parseString(call.parameters[0], error);
    if (!name)
        return error;
    std::string value;
    // A quoted value is passed on unchanged. An unquoted one must be a plain number, and it is
    // reformatted with the model's decimal separator.
    if (const auto text = parseString(call.parameters[1], error)) {
        value = *text;
    } else {
        // An unquoted number is taken as written.
        error = NoError;
        const auto numeric = parseNumeric(call.parameters[1], error);
        if (!numeric || numeric->kind != Numeric::Kind::Value || numeric->unit != Unit::None)
            return error != NoError ? error : DataTypeError;
        value = textOf(call.model(), numeric->value);
    }
    // An unknown name is refused as an illegal value before the model sees it. Only a known name
    // that the model refuses counts as out of range.
    if (!paramByStoredName(*name)) {
        call.detail = "no parameter \"" + *name + "\"";
        return IllegalParameterValue;
    }
    const SetResult result = call.model().setByName(*name, value);
    if (result.ok)
        return NoError;
    call.detail = result.problem;
    return DataOutOfRange;
}

int getByName(Call& call) {
    if (int error = expectParameters(call, 1))
        return error;
    int error = NoError;
    const auto name = parseString(call.parameters[0], error);
    if (!name)
        return error;
    const auto param = paramByStoredName(*name);
    if (!param) {
        call.detail = "no parameter \"" + *name + "\"";
        return IllegalParameterValue;
    }
    // The only query that takes a parameter; execute makes an exception for it. The value is
    // answered as a quoted string.
    call.answer = quotedString(call.model().valueText(*param));
    return NoError;
}

// Order matters: find takes the first row that matches. FREQuency[:CW] and FREQuency:STARt both
// address FInit. SWEep:TIME and CHANnel:MODE address generator-wide fields, so their suffix does
// not change the value they set.
constexpr CommandRow kCommands[] = {
    {"*IDN", nullptr, identify},
    {"*RST", resetInstrument, nullptr},
    {"*CLS", clearStatus, nullptr},
    {"*OPC", operationComplete, answerOne},
    {"*ESR", nullptr, readEventStatus},
    {"*ESE", setEventEnable, queryEventEnable},
    {"*SRE", setServiceEnable, queryServiceEnable},
    {"*STB", nullptr, readStatusByte},
    {"*WAI", nothing, nullptr},
    {"*SAV", saveMemory, nullptr},
    {"*RCL", recallMemory, nullptr},
    {"*TRG", triggerStart, nullptr},
    {"*TST", nullptr, answerZero},
    {"SYSTem:ERRor[:NEXT]", nullptr, nextError},
    {"SYSTem:ERRor:COUNt", nullptr, errorCount},
    {"SYSTem:VERSion", nullptr, version},
    {"[SOURce#]:FUNCtion[:SHAPe]", setItemField<Field::WaveForm, kWaveChoices>,
     queryItemField<Field::WaveForm, kWaveChoices>},
    {"[SOURce#]:FREQuency[:CW]", setNumberField<Field::FInit, Unit::Hertz>,
     queryNumberField<Field::FInit>},
    {"[SOURce#]:FREQuency:STARt", setNumberField<Field::FInit, Unit::Hertz>,
     queryNumberField<Field::FInit>},
    {"[SOURce#]:FREQuency:STOP", setNumberField<Field::FFinal, Unit::Hertz>,
     queryNumberField<Field::FFinal>},
    {"[SOURce#]:FREQuency:MODE", setItemField<Field::Constant, kFrequencyModeChoices>,
     queryItemField<Field::Constant, kFrequencyModeChoices>},
    {"[SOURce#]:SWEep:SPACing", setItemField<Field::Logarithmic, kSpacingChoices>,
     queryItemField<Field::Logarithmic, kSpacingChoices>},
    {"[SOURce#]:SWEep:TIME", setNumberField<Field::Duration, Unit::Second>,
     queryNumberField<Field::Duration>},
    {"[SOURce#]:VOLTage[:LEVel][:IMMediate][:AMPLitude]", setLevel, queryLevel},
    {"[SOURce#]:VOLTage:UNIT", setLevelUnit, queryLevelUnit},
    {"[SOURce#]:PHASe[:ADJust]", setPhase, queryPhase},
    {"[SOURce#]:AM[:STATe]", setCheckField<Field::ModulationOn>,
     queryCheckField<Field::ModulationOn>},
    {"[SOURce#]:AM:DEPTh", setNumberField<Field::ModDepth, Unit::Percent>,
     queryNumberField<Field::ModDepth>},
    {"[SOURce#]:AM:INTernal:FREQuency", setModulationFrequency, queryModulationFrequency},
    {"[SOURce#]:AM:INTernal:FUNCtion", setItemField<Field::ModFunction, kModulationChoices>,
     queryItemField<Field::ModFunction, kModulationChoices>},
    {"OUTPut[:STATe]", setOutput, queryOutput},
    {"CHANnel:MODE", setItemField<Field::Mono, kChannelModeChoices>,
     queryItemField<Field::Mono, kChannelModeChoices>},
    {"CALibration#:VFS", setFullScale, queryFullScale},
    {"CALibration#:VFS:MEASure", measureFullScale, nullptr},
    {"PARameter:SET", setByName, nullptr},
    {"PARameter:GET", nullptr, getByName},
};

struct CompiledRow {
    std::vector<PatternNode> pattern;
    // The pattern began with "*". It matches only units parsed as common commands.
    bool common;
    bool channelled; // its "#" suffix names the channel its handler acts on
    const CommandRow* row;
};

const std::vector<CompiledRow>& compiledCommands() {
    // Compiled once, on first use. A function-local static is initialised once even if several
    // threads call at the same time. The rows point into kCommands, which has static storage.
    static const std::vector<CompiledRow> rows = [] {
        std::vector<CompiledRow> compiled;
        for (const CommandRow& row : kCommands) {
            const std::string_view pattern = row.pattern;
            // The "*" is removed before the pattern is parsed; whether a row is common is kept in
            // this flag.
            const bool common = pattern.front() == '*';
            const bool channelled = pattern.find('#') != std::string_view::npos;
            compiled.push_back(
                {parsePattern(common ? pattern.substr(1) : pattern), common, channelled, &row});
        }
        return compiled;
    }();
    return rows;
}

std::string headerText(const ProgramUnit& unit) {
    // Rebuilds the header as written, for error messages, not as resolved against the branch. A
    // relative query with the path {"SOUR2", "FREQ"} gives "SOUR2:FREQ?".
    std::string text = unit.common ? "*" : unit.absolute ? ":" : "";
    for (std::size_t i = 0; i < unit.path.size(); ++i)
        text += (i > 0 ? ":" : "") + unit.path[i];
    return text + (unit.query ? "?" : "");
}

} // namespace

std::string Instrument::execute(Session& session, std::string_view line) {
    std::string response;
    bool answered = false;
    std::vector<std::string> branch;
    // `branch` is the header path that a relative header after ";" continues from. It is kept
    // across units of one line only.
    for (const ProgramUnit& unit : splitLine(line)) {
        if (unit.error != NoError) {
            // A unit that did not parse is reported. The branch is cleared, so the next header
            // starts from the root.
            session.fail(unit.error, unit.detail);
            branch.clear();
            continue;
        }
        const CompiledRow* found = nullptr;
        std::vector<int> suffixes;
        const auto find = [&](std::span<const std::string> path) {
            for (const CompiledRow& compiled : compiledCommands()) {
                if (compiled.common == unit.common && matchHeader(compiled.pattern, path, suffixes))
                    return &compiled;
            }
            return static_cast<const CompiledRow*>(nullptr);
        };
        // After ";" a header goes on from the last one's branch; one that names no command so
        // is taken from the root, as many instruments do.
        std::vector<std::string> path = unit.path;
        if (!unit.absolute && !branch.empty()) {
            path = branch;
            path.insert(path.end(), unit.path.begin(), unit.path.end());
            // After "FREQ:STAR 100;STOP 200", the branch is {FREQ}, so STOP is first tried as
            // FREQ:STOP.
            found = find(path);
        }
        if (found == nullptr) {
            path = unit.path;
            // Falling back to the root lets "FREQ 100;OUTP ON" find OUTPut even though FREQ:OUTP
            // does not exist.
            found = find(path);
        }
        if (!unit.common)
            branch.assign(path.begin(), path.end() - (found != nullptr ? 1 : int(path.size())));
        const Handler handler = found == nullptr ? nullptr
                                : unit.query     ? found->row->query
                                                 : found->row->set;
        if (handler == nullptr) {
            session.fail(UndefinedHeader, headerText(unit));
            continue;
        }
        Call call{*this, session, std::move(suffixes), unit.parameters, {}, {}};
        // Queries take no parameters, except PARameter:GET.
        if (unit.query && handler != getByName && !unit.parameters.empty()) {
            session.fail(ParameterNotAllowed, headerText(unit));
            continue;
        }
        if (found->channelled) {
            // The channel is checked before the handler runs, so SOUR3 fails here for every
            // channelled command.
            if (int error = channelOf(call.suffixes, call.channel)) {
                session.fail(error, headerText(unit));
                continue;
            }
        }
        const int error = handler(call);
        if (error != NoError) {
            // The error is queued and the unit contributes no answer. Later units on the line
            // still run.
            session.fail(error, call.detail.empty() ? headerText(unit)
                                                    : headerText(unit) + " " + call.detail);
            continue;
        }
        if (unit.query) {
            // Answers are separated by ";", so two queries give "1000;2000". A failed query leaves
            // no empty place between them.
            if (answered)
                response += ';';
            response += call.answer;
            answered = true;
        }
    }
    return response;
}

} // namespace quelmar::scpi
