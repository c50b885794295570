#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vanto::test {

// Another X client. Whether it can grab a key with some modifiers says whether that combination is
// still the system's: a combination another client holds can't be grabbed again. (Key events that
// are not grabbed go to whatever window is under the pointer, which other tests move about.)
class OtherXClient {
public:
    static constexpr uint32_t kRaiseVolume = 0x1008FF13, kLowerVolume = 0x1008FF11, kMute = 0x1008FF12;

    OtherXClient() : m_conn(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    }
    ~OtherXClient() { xcb_disconnect(m_conn); }
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool grab(uint32_t keysym, uint16_t mods = XCB_MOD_MASK_ANY) {
        m_grabbed = keycode(keysym);
        m_mods = mods;
        return m_grabbed && tryGrab(m_grabbed, mods);
    }
    void ungrab() { release(m_grabbed, m_mods); }
    // Grabs and lets go at once: whether the combination is free.
    bool free(uint32_t keysym, uint16_t mods) {
        const xcb_keycode_t code = keycode(keysym);
        const bool ok = code && tryGrab(code, mods);
        if (ok) release(code, mods);
        return ok;
    }
    // Whether a press of the grabbed key reaches this client within the time.
    bool pressArrives(int timeoutMs = 5000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
                const bool press = (e->response_type & 0x7f) == XCB_KEY_PRESS &&
                                   reinterpret_cast<xcb_key_press_event_t*>(e)->detail == m_grabbed;
                std::free(e);
                if (press) return true;
            }
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return false;
    }

private:
    xcb_keycode_t keycode(uint32_t keysym) {
        xcb_key_symbols_t* syms = xcb_key_symbols_alloc(m_conn);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, keysym);
        const xcb_keycode_t code = codes ? *codes : 0;
        std::free(codes);
        xcb_key_symbols_free(syms);
        return code;
    }
    bool tryGrab(xcb_keycode_t code, uint16_t mods) {
        xcb_generic_error_t* err =
            xcb_request_check(m_conn, xcb_grab_key_checked(m_conn, 0, m_root, mods, code, XCB_GRAB_MODE_ASYNC,
                                                           XCB_GRAB_MODE_ASYNC));
        const bool ok = err == nullptr;
        std::free(err);
        return ok;
    }
    void release(xcb_keycode_t code, uint16_t mods) {
        xcb_ungrab_key(m_conn, code, m_root, mods);
        std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    }

    xcb_connection_t* m_conn;
    xcb_window_t m_root;
    xcb_keycode_t m_grabbed = 0;
    uint16_t m_mods = 0;
};

} // namespace vanto::test
