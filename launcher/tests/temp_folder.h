// temp_folder.h - the platform tests' temporary folder and whole-file helpers,
// under the names the launcher tests use.
#pragma once

#include "os/tests/temp_folder.h"

namespace launcher::testing {

using os_test::read_text;
using os_test::TempFolder;
using os_test::write_text;

} // namespace launcher::testing
