/*
 * Grabs Ctrl+Insert on the X server's root window through xcb, so that the press reaches this
 * process whichever window has the focus, and then runs the `pressed` callback. grab looks up the
 * Insert keycode and the NumLock modifier bit. It grabs Control with each combination of Lock and
 * NumLock, and installs itself once as a native event filter. release ungrabs every modifier set
 * recorded. nativeEventFilter consumes the matching key events and defers the callback to the
 * event loop. Without an X11 connection, grab fails.
 */
#include "app/GlobalHotKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr xcb_keysym_t KeysymInsert = 0xff63;
constexpr xcb_keysym_t KeysymNumLock = 0xff7f;

// xcb allocates its replies with malloc, so they must be released with free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Null when there is no QGuiApplication or the platform is not X11.
xcb_connection_t* x11Connection() {
    auto* app = qGuiApp;
    if (app == nullptr)
        return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The first key code that produces the key symbol, or 0.
xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The number of keycodes the server uses; for example, min 8 and max 255 give 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(count)), nullptr));
    if (!mapping)
        return 0;
    // A flat table with one row of `perCode` symbols per keycode, so a row index plus min_keycode
    // gives the keycode.
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int column = 0; column < perCode; ++column) {
            if (symbols[code * perCode + column] == symbol)
                return xcb_keycode_t(setup->min_keycode + code);
        }
    }
    return 0;
}

// The modifier bit NumLock sets on this server (Mod2 on almost every keyboard map).
std::uint16_t numLockMask(xcb_connection_t* c) {
    const xcb_keycode_t numLock = keycodeOf(c, KeysymNumLock);
    XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (numLock != 0 && mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        // The modifier map has eight rows (Shift, Lock, Control, Mod1 to Mod5), so the row index
        // is the mask's bit position; NumLock found in row 4 gives 1 << 4, which is Mod2.
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                if (codes[modifier * perModifier + i] == numLock)
                    return std::uint16_t(1u << modifier);
            }
        }
    }
    // The fallback when NumLock has no keycode, the map could not be read, or NumLock sits in no
    // row.
    return XCB_MOD_MASK_2;
}

} // namespace

GlobalHotKey::GlobalHotKey(std::function<void()> pressed) : pressed_(std::move(pressed)) {}

GlobalHotKey::~GlobalHotKey() {
    release();
    if (filterInstalled_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GlobalHotKey::grab() {
    if (held())
        return true;
    connection_ = x11Connection();
    if (connection_ == nullptr)
        return false;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    keycode_ = keycodeOf(connection_, KeysymInsert);
    if (keycode_ == 0)
        return false;
    const std::uint16_t numLock = numLockMask(connection_);
    // X matches a grab's modifiers exactly, so a separate grab is needed for each Lock and NumLock
    // state; these four cover all of them.
    const std::uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, numLock,
                                      std::uint16_t(XCB_MOD_MASK_LOCK | numLock)};
    for (std::uint16_t variant : variants) {
        const std::uint16_t modifiers = XCB_MOD_MASK_CONTROL | variant;
        // Reported to the root window whichever window has the focus, this one's included, so
        // the key toggles once and never reaches the menu's shortcut as well.
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection_, 0, root_, modifiers, keycode_, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The checked request and its check wait for the server's answer, which is the only way to
        // learn that the grab was refused.
        if (XcbReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)}) {
            // Another client holds it: give back what was taken, and say nothing.
            release();
            return false;
        }
        grabbedModifiers_.push_back(modifiers);
    }
    // Installed once and kept across release and grab cycles; only the destructor removes it.
    if (!filterInstalled_) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filterInstalled_ = true;
    }
    return true;
}

void GlobalHotKey::release() {
    if (connection_ == nullptr)
        return;
    for (std::uint16_t modifiers : grabbedModifiers_)
        xcb_ungrab_key(connection_, keycode_, root_, modifiers);
    // The ungrab requests are only queued, so the flush sends them now.
    if (!grabbedModifiers_.empty())
        xcb_flush(connection_);
    grabbedModifiers_.clear();
}

bool GlobalHotKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!held() || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking clears the bit X sets on events delivered through SendEvent, so those events are
    // matched too.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Control must be down; any other modifiers are ignored here.
    if (key->event != root_ || key->detail != keycode_ || !(key->state & XCB_MOD_MASK_CONTROL))
        return false;
    // Acted on from the event loop, not inside the window system's event handling: the toggle
    // may wait for other generators.
    if (type == XCB_KEY_PRESS && pressed_)
        QTimer::singleShot(0, QCoreApplication::instance(), pressed_);
    // Both the press and the release are consumed, so Qt never delivers them to a window or a
    // shortcut.
    return true;
}
