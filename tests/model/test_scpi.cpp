// The remote-control grammar and the instrument tree on a bare model: lines as a bench script
// sends them, the answers and the error queue that follow, and the model's values afterwards.
#include "model/GeneratorModel.h"
#include "model/ScpiInstrument.h"
#include "model/ScpiParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace quelmar;
using namespace quelmar::scpi;

// The line holds five units. A leading colon marks a unit absolute, so VOLT, without one, is
// relative. The asterisk makes *OPC? a common query. The spaces before PAR are dropped from its
// path.
TEST(ScpiGrammar, SplitsUnitsAtSemicolonsOutsideQuotes) {
    const auto units = splitLine(":SOUR1:FREQ 1kHz;VOLT -6;*OPC?;:OUTP ON;  PAR:SET 'a;b',\"c,d\"");
    ASSERT_EQ(units.size(), 5u);
    EXPECT_EQ(units[0].path, (std::vector<std::string>{"SOUR1", "FREQ"}));
    EXPECT_EQ(units[0].parameters, (std::vector<std::string>{"1kHz"}));
    EXPECT_EQ(units[1].path, (std::vector<std::string>{"VOLT"}));
    EXPECT_TRUE(units[0].absolute);
    EXPECT_FALSE(units[1].absolute);
    EXPECT_TRUE(units[2].common);
    EXPECT_TRUE(units[2].query);
    EXPECT_EQ(units[3].path, (std::vector<std::string>{"OUTP"}));
    // Quotes keep ";" and ",".
    EXPECT_EQ(units[4].path, (std::vector<std::string>{"PAR", "SET"}));
    EXPECT_EQ(units[4].parameters, (std::vector<std::string>{"'a;b'", "\"c,d\""}));
}

// A malformed header still gives exactly one unit, carrying the error code instead of being
// dropped. The non-printing bytes are checked only for that code.
TEST(ScpiGrammar, MalformedHeadersAreSyntaxErrors) {
    const std::pair<const char*, int> cases[] = {
        {"SOUR1::FREQ 1", SyntaxError},      {"SOUR1:FR-EQ 1", InvalidCharacter},
        {"*IDN:X?", InvalidCharacter},       {"ABCDEFGHIJKLMN 1", ProgramMnemonicTooLong},
        {"PAR:SET \"open", StringDataError}, {"\x01\x02", InvalidCharacter},
    };
    for (const auto& [line, error] : cases) {
        const auto units = splitLine(line);
        ASSERT_EQ(units.size(), 1u) << line;
        EXPECT_EQ(units[0].error, error) << line;
    }
}

TEST(ScpiGrammar, HeadersMatchShortAndLongFormsWithSuffixes) {
    // Brackets mark optional nodes, the upper-case part is the short form, and "#" is the only
    // place a numeric suffix may stand. So a match yields one suffix, and SOURCE without a number
    // counts as 1.
    const auto pattern = parsePattern("[SOURce#]:VOLTage[:LEVel][:IMMediate][:AMPLitude]");
    struct Case {
        std::vector<std::string> path;
        bool matches;
        int suffix;
    };
    const Case cases[] = {
        {{"SOUR2", "VOLT"}, true, 2},
        {{"source1", "voltage", "level", "immediate", "amplitude"}, true, 1},
        {{"volt", "ampl"}, true, 1},
        {{"SOURCE", "VOLT"}, true, 1},
        {{"SOU", "VOLT"}, false, 0},    // neither form
        {{"VOLTA"}, false, 0},          // neither form
        {{"SOUR1", "VOLT3"}, false, 0}, // a suffix where none belongs
        {{"SOUR1", "VOLT", "UNIT"}, false, 0},
    };
    // matchHeader fills suffixes only on a match, so the suffix is checked only for matching
    // cases.
    for (const Case& c : cases) {
        std::vector<int> suffixes;
        EXPECT_EQ(matchHeader(pattern, c.path, suffixes), c.matches) << c.path.front();
        if (c.matches) {
            ASSERT_EQ(suffixes.size(), 1u);
            EXPECT_EQ(suffixes[0], c.suffix);
        }
    }
}

// A suffix scales the number: "1kHz" gives 1 × 1000 Hz and "100mV" gives 0.001 × 100 V. Suffixes
// match in any case, after an optional space. MAX, MIN and DEF carry value 0 and only their kind,
// so the caller looks up the bound.
TEST(ScpiGrammar, NumbersTakeSuffixesAndKeywords) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        Unit unit;
        Numeric::Kind kind;
        int error;
    };
    using K = Numeric::Kind;
    const Case cases[] = {
        {"1kHz", true, 1000, Unit::Hertz, K::Value, 0},
        {"1 KHZ", true, 1000, Unit::Hertz, K::Value, 0},
        {"2.5MHz", true, 2.5e6, Unit::Hertz, K::Value, 0},
        {"100mV", true, 0.1, Unit::Volt, K::Value, 0},
        {"-20dBFS", true, -20, Unit::DbFs, K::Value, 0},
        {"+4 dBu", true, 4, Unit::DbU, K::Value, 0},
        {"1.5E3", true, 1500, Unit::None, K::Value, 0},
        {"-.5e-1", true, -0.05, Unit::None, K::Value, 0},
        {"20ms", true, 0.02, Unit::Second, K::Value, 0},
        {"max", true, 0, Unit::None, K::Maximum, 0},
        {"MINimum", true, 0, Unit::None, K::Minimum, 0},
        {"DEF", true, 0, Unit::None, K::Default, 0},
        {"1kOhm", false, 0, Unit::None, K::Value, InvalidSuffix},
        {"1e999", false, 0, Unit::None, K::Value, NumericDataError},
        {"-", false, 0, Unit::None, K::Value, NumericDataError},
        {"LOG", false, 0, Unit::None, K::Value, DataTypeError},
        {"'1'", false, 0, Unit::None, K::Value, DataTypeError},
        {"nan", false, 0, Unit::None, K::Value, DataTypeError},
    };
    // The error is only read when parsing fails; value, unit and kind are only compared when it
    // succeeds.
    for (const Case& c : cases) {
        int error = NoError;
        const auto numeric = parseNumeric(c.text, error);
        ASSERT_EQ(numeric.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(numeric->value, c.value) << c.text;
            EXPECT_EQ(numeric->unit, c.unit) << c.text;
            EXPECT_EQ(numeric->kind, c.kind) << c.text;
        } else {
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
}

// A doubled quote of the enclosing kind is one literal quote. Unquoted text, and a lone quote
// inside, are refused.
TEST(ScpiGrammar, StringsAndTheErrorQueue) {
    int error = NoError;
    EXPECT_EQ(parseString("'it''s'", error), "it's");
    EXPECT_EQ(parseString("\"a\"\"b\"", error), "a\"b");
    EXPECT_FALSE(parseString("abc", error).has_value());
    EXPECT_FALSE(parseString("'a'b'", error).has_value());

    ErrorQueue queue;
    // An empty queue answers with the "0" entry instead of failing.
    EXPECT_EQ(queue.pop(), "0,\"No error\"");
    queue.push(UndefinedHeader, "FOO \"bar\"\n");
    EXPECT_EQ(queue.pop(), "-113,\"Undefined header; FOO 'bar''\"");
    // Forty pushes overflow the queue. Its size stays at kCapacity, and its last slot becomes the
    // overflow entry, so kCapacity - 1 real errors come out first, then the overflow, then the
    // empty answer.
    for (int i = 0; i < 40; ++i)
        queue.push(DataOutOfRange);
    EXPECT_EQ(queue.size(), ErrorQueue::kCapacity);
    for (std::size_t i = 0; i + 1 < ErrorQueue::kCapacity; ++i)
        EXPECT_EQ(queue.pop(), "-222,\"Data out of range\"");
    EXPECT_EQ(queue.pop(), "-350,\"Queue overflow\"");
    EXPECT_EQ(queue.pop(), "0,\"No error\"");
}

// The program around the model, as the tests need it: an output switch, memories recalled
// straight into the model, and a calibration store in memory.
class FakeHost : public InstrumentHost {
public:
    // The model is held by reference, so recall through the host changes the very model the
    // instrument reads.
    explicit FakeHost(GeneratorModel& model) : model_(model) {}
    std::string identity() const override { return "Harwick,Quelmar,1-5025,9.9"; }
    bool outputActive() const override { return on; }
    bool switchOn() override {
        on = true;
        return true;
    }
    void switchOff() override { on = false; }
    void trigger() override { ++triggers; }
    void recall(int number) override { model_.recall(number); }
    // A channel never calibrated has no full-scale voltage. The tests see that as "0" from
    // CAL2:VFS? and as a refusal of volt units.
    std::optional<double> fullScaleVolts(Channel channel) const override {
        const auto found = calibration.find(channel);
        return found == calibration.end() ? std::nullopt : std::optional(found->second);
    }
    // Every value is accepted and the message is left untouched.
    bool setFullScaleVolts(Channel channel, double volts, std::string&) override {
        calibration[channel] = volts;
        return true;
    }

    // Public so the tests can check the switch, the trigger count and the stored calibration
    // directly.
    bool on = false;
    int triggers = 0;
    std::map<Channel, double> calibration;

private:
    GeneratorModel& model_;
};

class ScpiInstrumentTest : public ::testing::Test {
protected:
    // The output values are set before the reset, so the field bounds follow 48000: FREQ MAX later
    // gives half of it, 24000.
    ScpiInstrumentTest() {
        model.setOutputValues(48000, 1.0);
        model.reset();
    }
    // Each line runs in the same session, so the error queue and the status registers carry over
    // between calls.
    std::string run(const std::string& line) { return instrument.execute(session, line); }
    // Pops in queue order until empty. The tests use it both to assert that a line caused no error
    // and to clear the queue between cases.
    std::vector<std::string> drainErrors() {
        std::vector<std::string> errors;
        while (!session.errors.empty())
            errors.push_back(session.errors.pop());
        return errors;
    }
    std::string text(Field field, Channel channel = Channel::Left) {
        return model.value({field, channel}).text;
    }

    // Members are initialised in declaration order, and host and instrument take references to
    // model, so model must stay first.
    GeneratorModel model{'.', 1};
    FakeHost host{model};
    Instrument instrument{model, host};
    Session session;
};

// Answers to several queries on one line are joined with ";".
TEST_F(ScpiInstrumentTest, CommonCommandsAnswerOneLine) {
    EXPECT_EQ(run("*IDN?"), "Harwick,Quelmar,1-5025,9.9");
    EXPECT_EQ(run("*idn?;*OPC?;SYST:VERS?"), "Harwick,Quelmar,1-5025,9.9;1;1999.0");
    EXPECT_EQ(run("*CLS;*ESE 32;*OPC"), "");
    // *OPC set operation complete, so *ESR? reads 1. Reading clears the register, so the next read
    // gives 0.
    EXPECT_EQ(run("*ESR?"), "1");
    EXPECT_EQ(run("*ESR?"), "0");
    run("BOGUS");
    // 36 is 32 + 4: the queue holds an error (4), and BOGUS set the command-error event, which
    // *ESE 32 lets through to the summary bit (32).
    EXPECT_EQ(run("*STB?"), "36"); // error queue not empty, a command error enabled by *ESE
    EXPECT_EQ(run("SYST:ERR:COUN?"), "1");
    EXPECT_EQ(run("SYST:ERR?"), "-113,\"Undefined header; BOGUS\"");
    EXPECT_EQ(run("SYSTem:ERRor:NEXT?"), "0,\"No error\"");
    // *TRG only forwards to the host's trigger.
    run("*TRG");
    EXPECT_EQ(host.triggers, 1);
}

TEST_F(ScpiInstrumentTest, TheTreeSetsTheModelAsTheWindowWould) {
    // Each unit starts at the root with a colon, and long forms in lower case match as well as
    // short ones.
    EXPECT_EQ(run("SOUR1:FREQ 1kHz;:source2:frequency 997;:SOUR1:FUNC SQU;:SOUR2:FUNC RAMP"), "");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
    EXPECT_EQ(text(Field::FInit), "1000");
    EXPECT_EQ(text(Field::FInit, Channel::Right), "997");
    EXPECT_EQ(model.channel(Channel::Left).waveForm, int(WaveFunction::Square));
    EXPECT_EQ(model.channel(Channel::Right).waveForm, int(WaveFunction::Sawtooth));
    // FUNC? without a suffix is channel 1. The bare FREQ? follows SOUR2:FUNC? and stays on the
    // SOUR2 branch, so it answers 997, while :FREQ? returns to the root and channel 1.
    EXPECT_EQ(run("FUNC?;SOUR2:FUNC?;FREQ?;:FREQ?"), "SQU;RAMP;997;1000");
    // The twin tone by its mnemonic, its standard by the parameter's stored name.
    EXPECT_EQ(run("SOUR2:FUNC TWIN;:PAR:SET \"TwinToneRight\",\"2\";:SOUR2:FUNC?"), "TWIN");
    EXPECT_EQ(model.channel(Channel::Right).twinToneF2, "20000");
    // The multitone and the periodic noises, and the multitone's values by their names.
    EXPECT_EQ(run("SOUR2:FUNC MULTITONE;:PAR:SET \"PeriodLengthRight\",\"65536\";:SOUR2:FUNC?"),
              "MTON");
    EXPECT_EQ(model.period(Channel::Right)->samples.size(), 65536u);
    EXPECT_EQ(run("SOUR2:FUNC PWH;:SOUR2:FUNC?"), "PWH");
    EXPECT_EQ(run("SOUR2:FUNC PPINK;:SOUR2:FUNC?"), "PPIN");
    // PAR:GET? answers with the stored text as a quoted string.
    EXPECT_EQ(run("PAR:GET? \"PeriodLengthRight\""), "\"65536\"");
    run("SOUR2:FUNC RAMP");

    // STOP follows FREQ:STAR on the FREQ branch, and TIME follows :SWE:SPAC on the SWE branch.
    // FREQ:MODE SWE clears the Constant flag.
    run("FREQ:MODE SWE;FREQ:STAR 20;STOP 20kHz;:SWE:SPAC LIN;TIME 2.5");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
    EXPECT_FALSE(model.channel(Channel::Left).constant);
    EXPECT_EQ(text(Field::FFinal), "20000");
    EXPECT_FALSE(model.channel(Channel::Left).logarithmic);
    EXPECT_EQ(text(Field::Duration), "2.5");
    EXPECT_EQ(run("FREQ:MODE?;SWE:SPAC?;SWE:TIME?"), "SWE;LIN;2.5");

    // AM:INT:FREQ 4 is stored as a modulation period of 1/4 = 0.25 s, yet AM:INT:FREQ? answers 4
    // again. TRI is stored as modFunction 3.
    run("AM ON;AM:DEPT 50;AM:INT:FREQ 4;AM:INT:FUNC TRI;VOLT -6.5");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
    EXPECT_TRUE(model.channel(Channel::Left).modulationOn);
    EXPECT_EQ(text(Field::ModDepth), "50");
    EXPECT_EQ(text(Field::ModPeriod), "0.25");
    EXPECT_EQ(model.channel(Channel::Left).modFunction, 3);
    EXPECT_EQ(text(Field::Amplitude), "-6.5");
    EXPECT_EQ(run("AM?;AM:INT:FREQ?;AM:INT:FUNC?;VOLT?"), "1;4;TRI;-6.5");

    // Phase is only accepted on channel 2 and only in stereo; SOUR1:PHAS is refused in the next
    // test.
    run("CHAN:MODE STER;:SOUR2:PHAS 90");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
    EXPECT_EQ(text(Field::PhaseOffset), "90");
    run("OUTP ON");
    EXPECT_EQ(run("OUTP?"), "1");
    // The memories: stored, changed, recalled.
    run("*SAV 2;:FREQ 440;*RCL 2");
    EXPECT_EQ(text(Field::FInit), "20");
    // *RST switches the host's output off as well as resetting the model.
    run("*RST");
    EXPECT_FALSE(host.on);
    EXPECT_EQ(text(Field::FInit), "1000");
    EXPECT_EQ(text(Field::Amplitude), "0");
    EXPECT_EQ(run("FUNC?"), "SIN");
}

// Each line must answer nothing, queue exactly one error with the expected code, and leave every
// parameter as it was.
TEST_F(ScpiInstrumentTest, RefusedValuesAreErrorsAndChangeNothing) {
    struct Case {
        const char* line;
        const char* errorStart;
    };
    const Case cases[] = {
        {"FREQ 30kHz", "-222,"}, // above half the sampling rate
        {"FREQ 0.01", "-222,"},
        {"VOLT 3", "-222,"},
        {"VOLT -101", "-222,"},
        {"AM:DEPT 101", "-222,"},
        {"AM:INT:FREQ 0", "-222,"},
        {"FREQ 1mV", "-138,"},
        {"FREQ 1kOhm", "-131,"},
        {"FREQ", "-109,"},
        {"FREQ 1,2", "-108,"},
        {"FREQ LOG", "-104,"},
        {"FUNC TRIANGULAR", "-224,"},
        {"SOUR3:FREQ 100", "-114,"},
        {"SOUR3:FUNC?", "-114,"},
        {"SOUR0:AM ON", "-114,"},
        {"CAL3:VFS 1", "-114,"},
        {"SOUR1:PHAS 10", "-221,"},
        {"VOLT 0.5V", "-221,"}, // no calibration
        {"VOLT:UNIT VRMS", "-221,"},
        {"*SAV 5", "-222,"},
        {"*IDN", "-113,"},
        {"SYST:ERR 1", "-113,"},
        {"FREQ? 1", "-108,"},
        {"PAR:SET \"nothing\",\"1\"", "-224,"},
        {"PAR:SET \"WaveFormLeft\",\"14\"", "-222,"},
        {"PAR:SET \"fInitLeft\",\"x\"", "-222,"},
        {"PAR:GET? fInitLeft", "-104,"},
    };
    // Takes the text of every parameter. Comparing this after each case with the snapshot taken
    // first catches partial changes too.
    const auto before = [this] {
        std::vector<std::string> values;
        for (const Param& param : allParams())
            values.push_back(model.valueText(param));
        return values;
    };
    const auto original = before();
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        const auto errors = drainErrors();
        ASSERT_EQ(errors.size(), 1u) << c.line;
        // rfind with position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(errors[0].rfind(c.errorStart, 0), 0u) << c.line << " gave " << errors[0];
        EXPECT_EQ(before(), original) << c.line;
    }
    // A bad unit in the middle of a line leaves the others to run.
    EXPECT_EQ(run("FREQ 500;BOGUS;FREQ?"), "500");
    EXPECT_EQ(drainErrors().size(), 1u);
}

TEST_F(ScpiInstrumentTest, MinMaxDefComeFromTheFieldsBounds) {
    // The bounds come from the fields: the maximum is half of the 48000 set in the fixture, and
    // DEF gives the reset value.
    run("FREQ MAX");
    EXPECT_EQ(text(Field::FInit), "24000");
    run("FREQ MIN");
    EXPECT_EQ(text(Field::FInit), "0.1");
    run("FREQ DEF");
    EXPECT_EQ(text(Field::FInit), "1000");
    run("VOLT MIN");
    EXPECT_EQ(text(Field::Amplitude), "-100");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
}

TEST_F(ScpiInstrumentTest, EveryParameterIsReachableByItsStoredName) {
    // Stored names match in any case and in either quote kind. PAR:SET takes an unquoted number as
    // the value, and GET? stays on the PAR branch.
    EXPECT_EQ(run("PAR:SET \"fInitLeft\",\"997\""), "");
    EXPECT_EQ(run("PAR:GET? 'FINITLEFT'"), "\"997\"");
    EXPECT_EQ(run("PAR:SET 'Loop',1;GET? 'Loop'"), "\"1\"");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
    // Every parameter's name from parameterName is accepted, and the answer is the model's text,
    // quoted.
    for (const Param& param : allParams()) {
        const std::string answer = run("PAR:GET? \"" + parameterName(param) + "\"");
        EXPECT_EQ(answer, quotedString(model.valueText(param))) << parameterName(param);
    }
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
}

TEST_F(ScpiInstrumentTest, LevelsInVoltsFollowTheCalibration) {
    // 1.228 V rms at full scale (+4 dBu interfaces' 0 dBFS is often quoted near there).
    run("CAL1:VFS 1.228");
    // Channel 2 is uncalibrated and answers 0.
    EXPECT_EQ(run("CAL1:VFS?;CAL2:VFS?"), "1.228;0");
    // The branch rule: after SOUR2:FREQ:STAR, "STOP" is SOUR2:FREQ:STOP.
    run(":SOUR2:FREQ:STAR 100;STOP 200");
    EXPECT_EQ(text(Field::FFinal, Channel::Right), "200");
    // In VRMS, 0.5 V becomes 20 log10(0.5 / 1.228) = -7.8049 dBFS, kept as -7.8. VOLT? converts it
    // back to about 0.5.
    run("VOLT:UNIT VRMS;VOLT 0.5");
    EXPECT_EQ(drainErrors(), std::vector<std::string>{});
    EXPECT_EQ(text(Field::Amplitude), "-7.8"); // 20 log10(0.5 / 1.228) = -7.8049
    EXPECT_NEAR(std::stod(run("VOLT?")), 0.5, 0.0005);
    // Suffixes say the unit of one value: 775 mV rms is 0 dBu.
    run("VOLT 0dBu");
    EXPECT_EQ(text(Field::Amplitude), "-4"); // 20 log10(0.7746 / 1.228) = -4.003
    run("VOLT 775mV");
    EXPECT_EQ(text(Field::Amplitude), "-4");
    run("VOLT -3dBFS");
    EXPECT_EQ(text(Field::Amplitude), "-3");
    // A square's rms is its peak: the same rms needs 3 dB less peak level.
    run("FUNC SQU;VOLT 0.5");
    // A sine's full-scale peak is 1.228 × √2 = 1.7366 V. A square's rms equals its peak, so 20
    // log10(0.5 / 1.7366) = -10.81.
    EXPECT_EQ(text(Field::Amplitude), "-10.81");
    run("VOLT:UNIT VPP;VOLT 2");
    EXPECT_EQ(text(Field::Amplitude), "-4.79"); // 2 Vpp = 1 V peak; full scale 1.7366 V peak
    // 10 Vpp is a 5 V peak, beyond the 1.7366 V full scale, so it is out of range.
    run("VOLT 10");
    const auto errors = drainErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("-222,", 0), 0u);
    // A meter reading of the playing sine gives the full-scale voltage.
    run("FUNC SIN;VOLT:UNIT DBFS;VOLT -20;:CAL1:VFS:MEAS 0.1");
    EXPECT_EQ(run("CAL1:VFS?"), "1");
    // Pulses have no rms of their own.
    run("FUNC SPUL;VOLT:UNIT VRMS");
    // The query answers nothing and queues one error instead of a level.
    EXPECT_EQ(run("VOLT?"), "");
    EXPECT_EQ(drainErrors().size(), 1u);
}

} // namespace
