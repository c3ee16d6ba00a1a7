// pf_print.cpp - console, centre and message texts.
#include "api/pf_print.h"

#include "api/host_access.h"
#include "vm/vm_debugger.h"
#include "vm/vm_state.h"

void pf_con_print(const char *text) {
    // Through "%s": a script's '%' signs are printed, never read as directives.
    if (host_has(vm.host.con_printf, "con_printf"))
        vm.host.con_printf("%s\n", text_or_empty(text));
    vm_debugger().script_print(text_or_empty(text));
}

void pf_center_print(const char *text) {
    if (host_has(vm.host.center_print_all, "center_print_all"))
        vm.host.center_print_all(text_or_empty(text));
}

void pf_show_message(const char *text) { pf_show_message_to(text, nullptr); }

void pf_show_message_to(const char *text, const vm_entity_struct *recipient) {
    if (host_has(vm.host.show_message, "show_message"))
        vm.host.show_message(handle_or_null(recipient), text_or_empty(text));
}
