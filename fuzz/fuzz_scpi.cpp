// Remote-control lines as any client on the network may send them: the instrument on a plain
// model takes a few lines of any bytes without a fault, a leak or undefined behaviour; every
// answer is one line, the error queue stays within its bound, and a refused value never leaves
// the level outside its field's range.
#include "FuzzCheck.h"
#include "model/GeneratorModel.h"
#include "model/ScpiInstrument.h"
#include "synthesis/Numbers.h"

#include <cmath>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <string>

namespace {

using namespace quelmar;

class Host : public scpi::InstrumentHost {
public:
    std::string identity() const override { return "Harwick,Quelmar,1-5025,0"; }
    bool outputActive() const override { return on; }
    bool switchOn() override { return on = true; }
    void switchOff() override { on = false; }
    void trigger() override { on = true; }
    void recall(int) override {}
    std::optional<double> fullScaleVolts(Channel channel) const override {
        const auto found = volts.find(channel);
        return found == volts.end() ? std::nullopt : std::optional(found->second);
    }
    bool setFullScaleVolts(Channel channel, double value, std::string&) override {
        volts[channel] = value;
        return true;
    }
    bool on = false;
    std::map<Channel, double> volts;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    GeneratorModel model('.', 1);
    model.setOutputValues(48000, 1.0);
    model.reset();
    Host host;
    if (input.ConsumeBool())
        host.volts[Channel::Left] = 1.228;
    scpi::Instrument instrument(model, host);
    scpi::Session session;
    for (int lines = 0; lines < 8 && input.remaining_bytes() > 0; ++lines) {
        const std::string line = input.ConsumeRandomLengthString(4096);
        const std::string answer = instrument.execute(session, line);
        FUZZ_CHECK(answer.find('\n') == std::string::npos);
        FUZZ_CHECK(session.errors.size() <= scpi::ErrorQueue::kCapacity);
        for (Channel channel : {Channel::Left, Channel::Right}) {
            const std::string& level = model.channel(channel).amplitude;
            // Only cleaned values get in from outside, and the reset's "0" is one.
            const auto value = IntlStrToFloat(level, '.');
            FUZZ_CHECK(value && *value <= 0 && *value >= -100);
        }
    }
    while (!session.errors.empty())
        FUZZ_CHECK(!session.errors.pop().empty());
    return 0;
}
