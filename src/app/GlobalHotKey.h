#pragma once

// The system-wide hot key Ctrl+Insert. On X11 it is a passive grab of the key on the root
// window, taken for every combination of NumLock and CapsLock, so the key reaches this process
// whichever window has the focus. Only one client can hold a grab: when another process holds
// it, or where Qt does not run on xcb (a Wayland session, offscreen), grab() fails silently and
// the key stays with whoever has it.

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <vector>

struct xcb_connection_t;

class GlobalHotKey : public QAbstractNativeEventFilter {
public:
    explicit GlobalHotKey(std::function<void()> pressed);
    ~GlobalHotKey() override;
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    // Takes the key unless this process holds it already; false when it cannot be had.
    bool grab();
    void release();
    bool held() const { return !grabbedModifiers_.empty(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void()> pressed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t keycode_ = 0;
    std::vector<std::uint16_t> grabbedModifiers_;
    bool filterInstalled_ = false;
};
