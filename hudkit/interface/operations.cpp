// operations.cpp - the nine operations: thin C entry points that forward to
// the hook, the start-up sequence, the key filter and the viewport link.
#include "operations.h"

#include "frame_globals.h"
#include "key_filter.h"
#include "key_hook.h"
#include "startup.h"
#include "viewport_link.h"

namespace hudkit {

namespace {

// Gives the host plain functions to call, each passing its arguments on to the hook, the start-up
// sequence, the key filter or the viewport link. Functions that use the viewport fetch the link on
// each call and test it, so without a viewport the setters do nothing and the queries answer
// false. fill_operations stores their addresses in the host's table.
void *op_install_key_hook(void *module) { return install_key_hook(module); }

void op_init() { init(); }

int32_t op_remove_key_hook() { return remove_key_hook(); }

void op_set_cursor_mode(int32_t on) {
    if (ViewportLink *link = viewport_link())
        link->set_cursor_mode(on != 0);
}

bool op_get_cursor_mode() {
    ViewportLink *link = viewport_link();
    return link && link->get_cursor_mode();
}

// The frame globals are stored before think() runs, so the pass sees this frame's values, and they
// are stored even while the link is null.
void op_frame(float time, float seconds, int32_t is_paused) {
    current_time = time;
    frame_time = seconds;
    paused = is_paused > 0;
    if (ViewportLink *link = viewport_link())
        link->think();
}

void op_set_state(int32_t state, int32_t value) {
    if (ViewportLink *link = viewport_link())
        link->set_state(state, value);
}

int32_t op_key_event(int32_t down, int32_t keynum, const char *binding) { return key_filter(down, keynum, binding); }

bool op_is_save_notice_active() {
    ViewportLink *link = viewport_link();
    return link && link->save_notice_active();
}

} // namespace

void fill_operations(hudkit_ops &ops) {
    ops.install_key_hook = op_install_key_hook;
    ops.init = op_init;
    ops.remove_key_hook = op_remove_key_hook;
    ops.set_cursor_mode = op_set_cursor_mode;
    ops.get_cursor_mode = op_get_cursor_mode;
    ops.frame = op_frame;
    ops.set_state = op_set_state;
    ops.key_event = op_key_event;
    ops.is_save_notice_active = op_is_save_notice_active;
}

} // namespace hudkit
