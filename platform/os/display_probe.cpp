// display_probe.cpp - an X display probe over libxcb, loaded at run time so
// that nothing here links against X.
#include "os/display_probe.h"

#include <dlfcn.h>

#include <cstdlib>

namespace os {

namespace {

// The libxcb entry points the probe needs, with their C signatures.
struct xcb_entries {
    void *(*connect)(const char *display, int *screen);
    int (*has_error)(void *connection);
    void (*disconnect)(void *connection);
};

// Releases the library handle however the probe ends.
class library_handle {
public:
    explicit library_handle(const char *soname) : handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}
    ~library_handle() {
        if (handle)
            dlclose(handle);
    }
    library_handle(const library_handle &) = delete;
    library_handle &operator=(const library_handle &) = delete;
    void *get() const { return handle; }

private:
    void *handle;
};

template <typename Fn>
bool look_up(void *library, const char *name, Fn &slot) {
    slot = reinterpret_cast<Fn>(dlsym(library, name));
    return slot != nullptr;
}

} // namespace

bool x_display_available(std::string &why) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !display[0]) {
        why = "no display: DISPLAY is not set";
        return false;
    }
    library_handle xcb("libxcb.so.1");
    xcb_entries entries{};
    if (!xcb.get() || !look_up(xcb.get(), "xcb_connect", entries.connect) ||
        !look_up(xcb.get(), "xcb_connection_has_error", entries.has_error) ||
        !look_up(xcb.get(), "xcb_disconnect", entries.disconnect)) {
        why = "no display: the X client library (libxcb.so.1) is missing";
        return false;
    }
    // xcb_connect never returns null; a failed connection reports an error
    // and must still be disconnected to be freed.
    void *connection = entries.connect(display, nullptr);
    bool ok = entries.has_error(connection) == 0;
    entries.disconnect(connection);
    if (!ok)
        why = std::string("no display: cannot open X display \"") + display + "\"";
    return ok;
}

} // namespace os
