// export.cpp - the library's one export.
#include "create_interface.h"

extern "C" HUDKIT_API int32_t CreateInterface(int32_t version, hudkit_ops *ops, const hudkit_host_table *host) {
    return hudkit::create_interface(version, ops, host);
}
