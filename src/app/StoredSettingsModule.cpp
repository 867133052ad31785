// The module that reads the settings store for an export from the command line (see
// StoredSettings.h). It links Qt Core only: no window system, no sound library.
#include "app/StoredSettings.h"
#include "audio/OutputSettings.h"
#include "storage/SettingsKey.h"

namespace {

// The generator window reads its own place, FormX and FormY, between the auto-start flag and the
// Constant boxes; a store that lacks either (or holds another kind) makes the start reset there.
// The model does not know the window's place, so the first value it reads after that point is
// reported missing, which makes it reset at the same step.
constexpr const char* kWindowPlaceValues[] = {"FormX", "FormY"};
constexpr const char* kFirstValueAfterWindowPlace = "chkConstantLeft";

} // namespace

extern "C" __attribute__((visibility("default"))) void
quelmarReadStoredSettings(const std::vector<std::string>& names,
                          quelmar::StoredSettingsSnapshot& snapshot) {
    const SettingsKey key;
    bool windowPlaceComplete = true;
    for (const char* name : kWindowPlaceValues)
        windowPlaceComplete = windowPlaceComplete && key.readInteger(QString::fromLatin1(name));
    for (const std::string& name : names) {
        const QString stored = QString::fromStdString(name);
        quelmar::StoredValueReadings& readings = snapshot.values[name];
        if (!windowPlaceComplete && name == kFirstValueAfterWindowPlace)
            continue;
        if (const auto text = key.readString(stored))
            readings.text = text->toStdString();
        readings.integer = key.readInteger(stored);
        readings.flag = key.readBoolean(stored);
    }
    const OutputSettings output = loadOutputSettings(key);
    snapshot.fs = output.fs;
    snapshot.bits = output.quantisation();
    snapshot.correction = output.c;
}
