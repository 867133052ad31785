#pragma once

// What the application adds to its generator window, for as long as the window lives: the
// session-bus interface with the broadcast to all generators, the system-wide hot key
// Ctrl+Insert (taken when the window is shown or activated, and while it is active, given back
// when it closes) and the screen-saver inhibit while the output plays.

#include <QObject>
#include <QTimer>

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
    static constexpr int HotKeyRetryMs = 500;
    void takeHotKey();

    TfrmGenerator& generator_;
    // The hot key first: the bus reports whether it is held.
    std::unique_ptr<GlobalHotKey> hotKey_;
    std::unique_ptr<GeneratorBusService> bus_;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver_;
    QTimer hotKeyRetry_;
};
