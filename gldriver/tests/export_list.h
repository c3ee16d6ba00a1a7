// export_list.h - exports.list as the tests read it, independently of the
// build's generator, so that a generator fault cannot hide itself; and the
// tests' own copy of the names, so that a fault in the list cannot either.
#pragma once

#include <string>
#include <vector>

struct ExportLine {
    std::string name;
    std::string role; // entry, nothing, forward or override
};

// The lines of the source tree's exports.list, in file order.
std::vector<ExportLine> read_export_list();

// The names whose role is one of `roles` ("forward", "override" ...).
std::vector<std::string> export_names(const std::vector<std::string> &roles);

// The tests' own copy of the export set (data/export_names.txt), written
// apart from exports.list; in file order.
std::vector<std::string> reference_export_names();
