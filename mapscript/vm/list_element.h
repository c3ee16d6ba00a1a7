// list_element.h - numbered access into the VM's lists, as saving sees them:
// element 0 is the head (the newest record), element n the record n places
// after it.
#pragma once

#include <cstdint>
#include <list>

// Null when the list ends before the numbered record; 0 or below is the head.
template <typename Record>
const Record *list_element(const std::list<Record> &records, int32_t number) {
    auto it = records.begin();
    for (int32_t i = 0; i < number && it != records.end(); ++i)
        ++it;
    return it == records.end() ? nullptr : &*it;
}
