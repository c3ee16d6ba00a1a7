// legend_store.h - the game flags store as the dialog library reaches it:
// a table of plain functions over flag_store (see dialog/legend_table.h).
#pragma once

#include "gameflags/dialog/legend_table.h"

// The table VM_Legend hands the dialog library; valid for the process.
const legend_store_table &legend_store();
