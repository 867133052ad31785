#pragma once

// What the application adds to its generator window, for as long as the window lives: the
// session-bus interface with the broadcast to all generators, the system-wide hot key
// Ctrl+Insert (taken when the window is shown or activated, given back when it closes) and the
// screen-saver inhibit while the output plays.

#include <QObject>

#include <memory>

class GeneratorBusService;
class GlobalHotKey;
class ScreenSaverInhibitor;
class TfrmGenerator;

class GeneratorServices : public QObject {
public:
    explicit GeneratorServices(TfrmGenerator& generator);
    ~GeneratorServices() override;

    GeneratorBusService& bus() { return *bus_; }
    GlobalHotKey& hotKey() { return *hotKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmGenerator& generator_;
    std::unique_ptr<GeneratorBusService> bus_;
    std::unique_ptr<GlobalHotKey> hotKey_;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
};
