#pragma once
// A settings store held in a map, with the rules of the program's store (storage/SettingsKey.h):
// names without regard to case, booleans kept as the integers 1 and 0, an integer read from a
// text that is no whole number counts as missing.

#include "model/GeneratorModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quelmar::test {

class MapSettingsStore : public SettingsSource, public SettingsSink {
public:
    std::optional<std::string> readString(const std::string& name) const override {
        const auto found = values.find(key(name));
        return found != values.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<int> readInteger(const std::string& name) const override {
        const auto text = readString(name);
        int value = 0;
        if (!text || text->empty())
            return std::nullopt;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error != std::errc() || end != text->data() + text->size())
            return std::nullopt;
        return value;
    }
    std::optional<bool> readBoolean(const std::string& name) const override {
        const auto value = readInteger(name);
        return value ? std::optional(*value != 0) : std::nullopt;
    }
    void writeString(const std::string& name, const std::string& value) override {
        values[key(name)] = value;
    }
    void writeInteger(const std::string& name, int value) override {
        values[key(name)] = std::to_string(value);
    }
    void writeBoolean(const std::string& name, bool value) override {
        values[key(name)] = value ? "1" : "0";
    }

    std::map<std::string, std::string> values; // by lower-case name

private:
    static std::string key(std::string name) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return name;
    }
};

// Every value of the model as text, by parameter name.
inline std::map<std::string, std::string> allValues(const GeneratorModel& model) {
    std::map<std::string, std::string> values;
    for (const Param& param : allParams())
        values[parameterName(param)] = model.valueText(param);
    return values;
}

// One pass of the model's signal as the export renders it, the samples in file order.
inline std::vector<std::int32_t> exportSamples(GeneratorModel& model, int bits) {
    model.setBits(bits);
    model.prepareSignal();
    SignalGenerator& generator = model.generator();
    const std::int64_t frames = generator.values().TotalSamples;
    std::vector<std::uint8_t> bytes(std::size_t(frames * generator.values().BytesPerFrame));
    generator.renderExportFrames(bytes.data(), frames);
    std::vector<std::int32_t> samples;
    const std::size_t width = std::size_t(bits / 8);
    for (std::size_t at = 0; at + width <= bytes.size(); at += width) {
        std::int32_t value = 0;
        for (std::size_t b = width; b-- > 0;)
            value = value * 256 + bytes[at + b];
        if (value >= (1 << (bits - 1)))
            value -= 1 << bits;
        samples.push_back(value);
    }
    return samples;
}

// A model as a first start leaves it: the output at 44100 Hz and 16 bits, the reset values.
inline void firstStart(GeneratorModel& model) {
    model.setOutputValues(44100, 1.0);
    model.setBits(16);
    model.loadSettings(MapSettingsStore());
}

} // namespace quelmar::test
