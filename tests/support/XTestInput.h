#pragma once
// The user's hands on a real X server: keys and mouse buttons made by the server itself (the XTEST
// extension), so that they go where the server sends the user's own: a key to the window that has
// the input focus, a click to the window under the pointer. For tests that run on a real X server
// (run_x_test.sh).

#include "XWindowState.h"

#include <QPoint>
#include <QTest>

#include <xcb/xtest.h>

#include <cstdlib>

namespace xinput {

// The key that makes `keysym` (an X keysym, as X11/keysymdef.h names them); 0 when none does.
inline xcb_keycode_t keycodeOf(uint32_t keysym)
{
    xcb_connection_t *c = xwindow::connection();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *r =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    xcb_keycode_t found = 0;
    if (r) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        for (int i = 0; i < count * r->keysyms_per_keycode && !found; ++i) {
            if (syms[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / r->keysyms_per_keycode);
        }
    }
    std::free(r);
    return found;
}

inline void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0)
{
    xcb_connection_t *c = xwindow::connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE, x, y, 0);
    xcb_flush(c);
}

// Presses and lets go of the key that makes `keysym`.
inline void typeKey(uint32_t keysym)
{
    const xcb_keycode_t key = keycodeOf(keysym);
    QVERIFY2(key, "no key makes this keysym");
    fake(XCB_KEY_PRESS, key);
    fake(XCB_KEY_RELEASE, key);
}

// Takes the pointer to a point of the screen.
inline void movePointer(QPoint global)
{
    fake(XCB_MOTION_NOTIFY, 0, int16_t(global.x()), int16_t(global.y()));
}

// Presses and lets go of the left button where the pointer is, without moving it.
inline void clickHere()
{
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
}

} // namespace xinput
