// legend_win32.cpp - VM_Legend on Windows: dialog 101 from this library's own
// resources, shown modally over the window that was active, driven by the
// same procedure as the dialog on other systems.
//
// The Windows dialog manager owns the message loop; the procedure below only
// turns its initialisation and command notices into the procedure's calls.
// It answers every message "not handled" (FALSE), also those it acts on, so
// the system sets no initial focus and handles everything else by default.
#include "mapscript.h"

#include "flags_dialog_procedure.h"
#include "table_store.h"
#include "win32_dialog_controls.h"

#include "gameflags/legend_store.h"
#include "vm/vm_state.h"

#include <windows.h>
#include <commctrl.h>

namespace {

constexpr const char *own_module_name = "mapscript.dll";
constexpr WORD flags_dialog_resource = 101;

// Everything one open dialog needs, alive for the DialogBoxParam call.
struct open_dialog {
    table_store store{legend_store()};
    win32_dialog_controls *controls = nullptr;
    flags_dialog_procedure *procedure = nullptr;
};

bool is_radio(flags_dialog_control control) {
    return control == flags_dialog_control::radio_true || control == flags_dialog_control::radio_false;
}

// The procedure's notice for a WM_COMMAND from `control` with `code`, or
// false for notices the procedure never acts on.
bool notice_for(flags_dialog_control control, WORD code, flags_dialog_notice &notice) {
    switch (control) {
    case flags_dialog_control::list:
        notice = flags_dialog_notice::selection; // every list notice loads the row
        return true;
    case flags_dialog_control::value:
    case flags_dialog_control::name:
    case flags_dialog_control::expiration:
        notice = flags_dialog_notice::changed;
        return code == EN_CHANGE;
    default:
        // A radio button counts only when clicked; the push buttons act on
        // any notice they send.
        notice = flags_dialog_notice::clicked;
        return code == BN_CLICKED || !is_radio(control);
    }
}

bool known_control(int id) {
    switch (static_cast<flags_dialog_control>(id)) {
    case flags_dialog_control::ok:
    case flags_dialog_control::list:
    case flags_dialog_control::value:
    case flags_dialog_control::radio_true:
    case flags_dialog_control::radio_false:
    case flags_dialog_control::name:
    case flags_dialog_control::set_flag:
    case flags_dialog_control::expiration:
    case flags_dialog_control::delete_flag:
        return true;
    }
    return false;
}

void on_command(HWND dialog, WPARAM wparam) {
    auto *state = reinterpret_cast<open_dialog *>(GetWindowLongPtrA(dialog, DWLP_USER));
    const int id = LOWORD(wparam);
    if (!state || !state->procedure || !known_control(id))
        return;
    const auto control = static_cast<flags_dialog_control>(id);
    flags_dialog_notice notice{};
    if (notice_for(control, HIWORD(wparam), notice))
        state->procedure->command(control, notice);
}

INT_PTR CALLBACK flags_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto *state = reinterpret_cast<open_dialog *>(lparam);
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        // The controls and the procedure live as long as the window: they
        // are deleted when it is destroyed.
        state->controls = new win32_dialog_controls(dialog);
        state->procedure = new flags_dialog_procedure(*state->controls, state->store);
        state->procedure->initialize();
        return FALSE;
    }
    case WM_COMMAND:
        on_command(dialog, wparam);
        return FALSE;
    case WM_DESTROY: {
        auto *state = reinterpret_cast<open_dialog *>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (state) {
            delete state->procedure;
            delete state->controls;
            state->procedure = nullptr;
            state->controls = nullptr;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

void report(const char *text, DWORD error) {
    if (vm.table_given && vm.host.con_printf)
        vm.host.con_printf("VM_Legend: %s (error %lu)\n", text, static_cast<unsigned long>(error));
}

} // namespace

extern "C" MAPSCRIPT_API int32_t VM_Legend(void) {
    InitCommonControls();
    HWND owner = GetActiveWindow();
    open_dialog state;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(own_module_name), MAKEINTRESOURCEA(flags_dialog_resource),
                                           owner, flags_dialog_proc, reinterpret_cast<LPARAM>(&state));
    // -1: the window could not be made (no desktop to show it on, or the
    // resource missing); the host goes on either way.
    if (result == -1)
        report("cannot show the game flags dialog", GetLastError());
    SetFocus(owner);
    return 1;
}
