// create_interface.h - the table swap behind the CreateInterface export.
#pragma once

#include "hudkit.h"

namespace hudkit {

// CreateInterface's rules: a version other than HUDKIT_INTERFACE_VERSION or
// a wrong ops size zeroes the whole ops table and gives 0; a wrong host size
// (or no host table) sets only ops->size to 0 and gives 1; otherwise the host
// table is copied, the operations are filled in and 1 is returned.
int32_t create_interface(int32_t version, hudkit_ops *ops, const hudkit_host_table *host);

} // namespace hudkit
