#pragma once
// The settings store as the export from the command line sees it. Reading the store needs Qt
// Core (QSettings), which an export from a preset file must not load: the reading lives in a
// small module of its own (StoredSettingsModule.cpp, linked with Qt Core only) that the export
// loads with dlopen only when it starts from the stored settings. The module copies what was
// asked for into this plain snapshot, so no Qt type crosses between the two.

#include "model/GeneratorModel.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quelmar {

// One value read each way the model may ask for it; nothing where it is missing or of another
// kind (SettingsKey's rules).
struct StoredValueReadings {
    std::optional<std::string> text;
    std::optional<int> integer;
    std::optional<bool> flag;
};

struct StoredSettingsSnapshot {
    // By the name asked for, exactly as spelled in the request.
    std::map<std::string, StoredValueReadings> values;
    // The output settings a start loads (audio/OutputSettings.h): rate, quantisation, correction.
    int fs = 44100;
    int bits = 16;
    double correction = 1.0;
};

// The module's one entry point: reads `names` from the store into `snapshot`.
using ReadStoredSettingsFunction = void (*)(const std::vector<std::string>& names,
                                            StoredSettingsSnapshot& snapshot);
inline constexpr const char* kReadStoredSettingsSymbol = "quelmarReadStoredSettings";

// A snapshot (or a test's map) as the model's settings source.
class SnapshotSettingsSource : public SettingsSource {
public:
    explicit SnapshotSettingsSource(const StoredSettingsSnapshot& snapshot) : snapshot_(snapshot) {}
    std::optional<std::string> readString(const std::string& name) const override {
        const auto found = snapshot_.values.find(name);
        return found != snapshot_.values.end() ? found->second.text : std::nullopt;
    }
    std::optional<int> readInteger(const std::string& name) const override {
        const auto found = snapshot_.values.find(name);
        return found != snapshot_.values.end() ? found->second.integer : std::nullopt;
    }
    std::optional<bool> readBoolean(const std::string& name) const override {
        const auto found = snapshot_.values.find(name);
        return found != snapshot_.values.end() ? found->second.flag : std::nullopt;
    }

private:
    const StoredSettingsSnapshot& snapshot_;
};

// The names the model reads from the store, in table order.
std::vector<std::string> storedSettingNames();

} // namespace quelmar
