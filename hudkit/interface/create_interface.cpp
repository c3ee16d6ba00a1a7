// create_interface.cpp - the version and size checks of the table swap.
#include "create_interface.h"

#include "host_calls.h"
#include "operations.h"

#include <cstring>

namespace hudkit {

int32_t create_interface(int32_t version, hudkit_ops *ops, const hudkit_host_table *host) {
    if (!ops)
        return 0;
    if (version != HUDKIT_INTERFACE_VERSION || ops->size != static_cast<intptr_t>(sizeof(hudkit_ops))) {
        std::memset(ops, 0, sizeof(hudkit_ops));
        return 0;
    }
    if (!host || host->size != static_cast<intptr_t>(sizeof(hudkit_host_table))) {
        ops->size = 0; // the host reads this as failure; the other words stay
        return 1;
    }
    set_host_table(*host);
    fill_operations(*ops);
    return 1;
}

} // namespace hudkit
