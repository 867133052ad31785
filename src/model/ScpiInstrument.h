#pragma once
// The generator as a bench instrument: the command tree a remote-control line is run against.
// Every command acts on the generator model, through the same clean-up and refusals as the
// window's fields and the bus messages (GeneratorModel::setByName): a value the model would not
// keep is an error in the queue, never a silently different value. What only the program around
// the model can do (switch the output, the synchronised start, the calibration store) the host
// does.
//
// Common commands: *IDN? *RST *CLS *OPC *OPC? *ESR? *ESE *ESE? *STB? *SRE *SRE? *WAI *SAV n
// *RCL n *TRG *TST?. The tree (channel 1 left, 2 right; "[SOURce#]" may be left out for 1):
//   [SOURce#]:FUNCtion[:SHAPe] SIN|SQU|TRI|RAMP|NOIS|PINK|SPUL|DIR|SIL|MLS
//   [SOURce#]:FREQuency[:CW] | :FREQuency:STARt | :FREQuency:STOP   (Hz)
//   [SOURce#]:FREQuency:MODE CW|SWEep
//   [SOURce#]:SWEep:SPACing LINear|LOGarithmic, [SOURce#]:SWEep:TIME (s, the duration)
//   [SOURce#]:VOLTage[:LEVel][:IMMediate][:AMPLitude], [SOURce#]:VOLTage:UNIT DBFS|DBU|DBV|VRMS|VPP
//   [SOURce2]:PHASe[:ADJust] (degrees)
//   [SOURce#]:AM:STATe, :AM:DEPTh (%), :AM:INTernal:FREQuency (Hz), :AM:INTernal:FUNCtion
//   OUTPut[:STATe] ON|OFF, CHANnel:MODE MONO|STEReo
//   CALibration#:VFS (V rms at full scale), CALibration#:VFS:MEASure (a meter's V rms reading)
//   PARameter:SET "name","value", PARameter:GET? "name"   (every row of the parameter table)
//   SYSTem:ERRor[:NEXT]?, SYSTem:ERRor:COUNt?, SYSTem:VERSion?

#include "model/GeneratorModel.h"
#include "model/Levels.h"
#include "model/ScpiParser.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quelmar::scpi {

class InstrumentHost {
public:
    virtual ~InstrumentHost() = default;
    // *IDN?'s answer: maker, model, serial, version.
    virtual std::string identity() const = 0;
    virtual bool outputActive() const = 0;
    // False when the output could not start.
    virtual bool switchOn() = 0;
    virtual void switchOff() = 0;
    // *TRG: the ON button, which starts every generator together where Synchronstart is checked.
    virtual void trigger() = 0;
    // A memory recalled as the window's memory button does (with its autostart).
    virtual void recall(int number) = 0;
    // The rms voltage of a full-scale sine on the output device, channel and rate in use;
    // nothing when they have no calibration.
    virtual std::optional<double> fullScaleVolts(Channel channel) const = 0;
    // Stores it; false with the reason when the store cannot be written.
    virtual bool setFullScaleVolts(Channel channel, double volts, std::string& problem) = 0;
};

// What belongs to one client: its error queue and event status.
struct Session {
    ErrorQueue errors;
    int eventStatus = 0;       // *ESR
    int eventStatusEnable = 0; // *ESE
    int serviceEnable = 0;     // *SRE
    void fail(int code, std::string_view detail = {});
};

class Instrument {
public:
    Instrument(GeneratorModel& model, InstrumentHost& host) : model_(model), host_(host) {}

    // Runs one line (without its line feed). Returns the answers of its queries joined by ";",
    // empty when it held none.
    std::string execute(Session& session, std::string_view line);

    LevelUnit levelUnit(Channel channel) const { return units_[std::size_t(index(channel))]; }

    // Used by the command table.
    GeneratorModel& model() { return model_; }
    InstrumentHost& host() { return host_; }
    void setLevelUnit(Channel channel, LevelUnit unit) {
        units_[std::size_t(index(channel))] = unit;
    }
    void resetUnits() { units_.fill(LevelUnit::DbFs); }

private:
    GeneratorModel& model_;
    InstrumentHost& host_;
    std::array<LevelUnit, 2> units_{LevelUnit::DbFs, LevelUnit::DbFs};
};

} // namespace quelmar::scpi
