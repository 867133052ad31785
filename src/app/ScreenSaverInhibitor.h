#pragma once

// Keeps the screen saver away while a signal plays, through the desktop's
// org.freedesktop.ScreenSaver service on the session bus (Inhibit / UnInhibit). Where no such
// service answers, nothing happens. Playing is reported by the generator window; whether to
// inhibit is asked at each start (the output settings' "DisableSS" option).

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverInhibitor(std::function<bool()> wanted,
                                  QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void playingChanged(bool playing);
    bool inhibiting() const { return cookie_.has_value(); }
    bool asking() const { return asking_; } // an Inhibit call awaits its answer

private:
    void release();

    std::function<bool()> wanted_;
    QDBusConnection bus_;
    bool playing_ = false;
    bool asking_ = false; // an Inhibit call is on its way
    std::optional<uint> cookie_;
};
