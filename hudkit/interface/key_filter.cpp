// key_filter.cpp - the key filter.
#include "key_filter.h"

#include "host_calls.h"
#include "viewport_link.h"

#include <cstring>
#include <strings.h>

namespace hudkit {

// The order decides: binding exemptions come before the capture test. "toggleconsole" matches in
// any case, "menu_" only in lower case, and a null binding matches neither.
int key_filter(int down, int keynum, const char *binding) {
    if (host_keys_active())
        return 1;
    if (binding && (strcasecmp(binding, "toggleconsole") == 0 || std::strstr(binding, "menu_")))
        return 1;
    ViewportLink *link = viewport_link();
    if (link && link->input_captured() && down)
        return 0;
    return 1;
}

} // namespace hudkit
