/*
 * Handles volume, mute and brightness keys on X11 in two independent ways over Qt's own
 * connection. install() grabs the wanted key combinations on the root window, so their events come
 * here instead of to the focused program, while watchBrightnessKeys() only listens to raw XInput
 * events and takes nothing. Both feed from one native event filter, which is installed once and
 * stays until destruction. A failed install() leaves no grab and no handler behind.
 */
#include "Linux/KeyTapXcb.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

namespace vanto {

namespace {

constexpr std::uint32_t kRaiseVolume = 0x1008FF13, kLowerVolume = 0x1008FF11, kMute = 0x1008FF12;
constexpr std::uint32_t kBrightnessUp = 0x1008FF02, kBrightnessDown = 0x1008FF03, kNumLock = 0xFF7F;

// Option is Alt (Mod1) and Command the Super key (Mod4), as desktops map them.
KeyTap::Modifiers modifiersOf(std::uint16_t state) {
    // Lock bits are left out, so the handler sees the same modifiers whatever Caps Lock and Num
    // Lock say.
    return {.option = (state & XCB_MOD_MASK_1) != 0,
            .shift = (state & XCB_MOD_MASK_SHIFT) != 0,
            .control = (state & XCB_MOD_MASK_CONTROL) != 0,
            .command = (state & XCB_MOD_MASK_4) != 0};
}

// The connection belongs to Qt and is only borrowed; nothing here closes it. On other platforms
// the result is null, which makes available() false.
xcb_connection_t* qtConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

KeyTapXcb::KeyTapXcb() : m_conn(qtConnection()) {
    if (!m_conn) return;
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    if (it.rem > 0) m_root = it.data->root;
    // Without the XInput extension the opcode keeps its initial value; install() does not need it,
    // but watchBrightnessKeys() refuses to run. The extension data belongs to xcb and is not
    // freed.
    if (const auto* ext = xcb_get_extension_data(m_conn, &xcb_input_id); ext && ext->present)
        m_xiOpcode = ext->major_opcode;
}

KeyTapXcb::~KeyTapXcb() {
    uninstall();
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyTapXcb::available() const {
    return m_conn != nullptr && m_root != 0;
}

void KeyTapXcb::ensureFilter() {
    if (m_filtering) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_filtering = true;
}

// One keysym can sit on several keys, so all its codes are returned; the list from xcb ends with
// XCB_NO_SYMBOL. Empty means the current layout has no such key.
std::vector<std::uint8_t> KeyTapXcb::keycodes(std::uint32_t keysym) const {
    std::vector<std::uint8_t> out;
    xcb_key_symbols_t* syms = xcb_key_symbols_alloc(m_conn);
    if (!syms) return out;
    if (xcb_keycode_t* codes = xcb_key_symbols_get_keycode(syms, keysym)) {
        for (xcb_keycode_t* c = codes; *c != XCB_NO_SYMBOL; ++c)
            out.push_back(*c);
        std::free(codes);
    }
    xcb_key_symbols_free(syms);
    return out;
}

// The server's table has eight rows, one per modifier bit, each with `per` key codes. With four
// per row, Num Lock at index 17 is in row 4, giving 1 << 4, which is Mod2. Mod2 is also the answer
// when the key is found in no row.
std::uint16_t KeyTapXcb::numLockMask() const {
    const auto numLock = keycodes(kNumLock);
    std::uint16_t mask = 0;
    auto* reply = xcb_get_modifier_mapping_reply(m_conn, xcb_get_modifier_mapping(m_conn), nullptr);
    if (reply) {
        const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
        const int per = reply->keycodes_per_modifier;
        for (int mod = 0; mod < 8; ++mod)
            for (int i = 0; i < per; ++i)
                for (auto code : numLock)
                    if (map[mod * per + i] == code) mask |= std::uint16_t(1u << mod);
        std::free(reply);
    }
    return mask ? mask : std::uint16_t(XCB_MOD_MASK_2);
}

bool KeyTapXcb::install(Takes takes, Handler handler) {
    // A second install() is refused until uninstall() has run, so existing grabs are never
    // overwritten and lost.
    if (!available() || !m_grabs.empty()) return false;
    const std::pair<std::uint32_t, Key> keys[] = {{kRaiseVolume, Key::soundUp},
                                                  {kLowerVolume, Key::soundDown},
                                                  {kBrightnessUp, Key::brightnessUp},
                                                  {kBrightnessDown, Key::brightnessDown},
                                                  {kMute, Key::mute}};
    const std::uint16_t numLock = numLockMask();
    // A grab matches the exact modifier state, so every wanted combination is grabbed once for
    // each state of the two locks.
    const std::uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, numLock, std::uint16_t(numLock | XCB_MOD_MASK_LOCK)};
    const std::uint16_t modBits[] = {XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_1,
                                     XCB_MOD_MASK_4};

    std::vector<Grab> grabs;
    std::vector<xcb_void_cookie_t> cookies;
    std::map<std::uint8_t, Key> taken;
    for (const auto& [keysym, key] : keys) {
        for (std::uint8_t code : keycodes(keysym)) {
            bool any = false;
            // Each bit of combo picks an entry of modBits: 5 is bits 0 and 2, so Shift and Alt. A
            // key taken with all 16 combinations needs 64 grabs per key code.
            for (unsigned combo = 0; combo < 16; ++combo) {
                std::uint16_t mods = 0;
                for (unsigned b = 0; b < 4; ++b)
                    if (combo & (1u << b)) mods |= modBits[b];
                if (!takes(key, modifiersOf(mods))) continue;
                any = true;
                for (std::uint16_t lock : locks) {
                    const std::uint16_t m = std::uint16_t(mods | lock);
                    grabs.push_back({code, m});
                    // Requests are all sent before any is checked, which saves a round trip per
                    // grab. The 0 (owner_events) has events reported against the root window, as
                    // the filter's event test expects.
                    cookies.push_back(xcb_grab_key_checked(m_conn, 0, m_root, m, code, XCB_GRAB_MODE_ASYNC,
                                                           XCB_GRAB_MODE_ASYNC));
                }
            }
            if (any) taken[code] = key;
        }
    }
    bool refused = false;
    // The loop goes on after a refusal so that every reply is collected and every error freed.
    for (auto cookie : cookies) {
        if (xcb_generic_error_t* err = xcb_request_check(m_conn, cookie)) {
            refused = true; // another program holds the key (BadAccess)
            std::free(err);
        }
    }
    // An empty `taken` means the layout has none of the keys or `takes` wanted none of them.
    if (refused || taken.empty()) {
        // Releasing a combination that another program holds leaves its grab alone.
        ungrab(grabs);
        return false;
    }
    m_grabs = std::move(grabs);
    m_taken = std::move(taken);
    m_handler = std::move(handler);
    ensureFilter();
    return true;
}

void KeyTapXcb::ungrab(const std::vector<Grab>& grabs) {
    for (const auto& g : grabs)
        xcb_ungrab_key(m_conn, g.code, m_root, g.mods);
    // A round trip, so the keys are free by the time this returns (another program may grab them next).
    std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
}

void KeyTapXcb::uninstall() {
    // Brightness watching is not touched here and goes on after the tap is gone.
    if (m_grabs.empty()) return;
    ungrab(m_grabs);
    m_grabs.clear();
    m_taken.clear();
    m_handler = nullptr;
}

bool KeyTapXcb::watchBrightnessKeys(std::function<void()> fn) {
    if (!available() || !m_xiOpcode) return false;
    // Codes are looked up once, so a later change of layout counts only after another call.
    m_brightnessCodes = keycodes(kBrightnessUp);
    for (auto c : keycodes(kBrightnessDown))
        m_brightnessCodes.push_back(c);
    if (m_brightnessCodes.empty()) return false;
    // Raw events come to the root window whoever holds the key; all master devices, so the masks
    // the toolkit sets for all devices stay as they are.
    struct {
        // xcb sends the mask words from directly behind the head, so `bits` must follow it; the 1
        // below is the number of those words.
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    auto cookie = xcb_input_xi_select_events_checked(m_conn, m_root, 1, &mask.head);
    if (xcb_generic_error_t* err = xcb_request_check(m_conn, cookie)) {
        std::free(err);
        return false;
    }
    m_onBrightnessKey = std::move(fn);
    ensureFilter();
    return true;
}

bool KeyTapXcb::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* ev = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    const std::uint8_t type = ev->response_type & 0x7f;
    if ((type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) && m_handler) {
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(ev);
        // Press and release events share one layout, so a single cast serves both.
        auto it = m_taken.find(key->detail);
        if (key->event != m_root || it == m_taken.end()) return false;
        m_lastKeyAt = std::chrono::steady_clock::now();
        auto handler = m_handler; // the handler may uninstall the tap
        handler(it->second, type == XCB_KEY_PRESS, modifiersOf(key->state));
        // Returning true keeps Qt from handling the key as well.
        return true;
    }
    if (type == XCB_GE_GENERIC && m_onBrightnessKey && m_xiOpcode) {
        auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(ev);
        // Generic events of all extensions share one type, so the opcode must match before
        // event_type means anything.
        if (ge->extension != m_xiOpcode) return false;
        if (ge->event_type != XCB_INPUT_RAW_KEY_PRESS && ge->event_type != XCB_INPUT_RAW_KEY_RELEASE)
            return false;
        auto* raw = reinterpret_cast<xcb_input_raw_key_press_event_t*>(ev);
        for (auto c : m_brightnessCodes)
            if (raw->detail == c) {
                // Called on press and on release alike, but once per event even if a code is
                // listed twice. The event still goes on to Qt.
                m_onBrightnessKey();
                break;
            }
    }
    return false;
}

} // namespace vanto
