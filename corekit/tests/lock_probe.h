// lock_probe.h - the platform tests' critical-section probe, under the name
// the core services' tests use.
#pragma once

#include "os/tests/lock_probe.h"

namespace corekit_test {

using os_test::held_elsewhere;

} // namespace corekit_test
