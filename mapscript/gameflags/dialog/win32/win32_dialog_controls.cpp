// win32_dialog_controls.cpp - the controls over the dialog's child windows.
#include "win32_dialog_controls.h"

namespace {
// The enumerators' values double as the child windows' ids in the dialog resource, so renumbering
// one side breaks the lookup.
int id(flags_dialog_control control) { return static_cast<int>(control); }
} // namespace

HWND win32_dialog_controls::item(flags_dialog_control control) const { return GetDlgItem(dialog, id(control)); }

LRESULT win32_dialog_controls::send_to_list(UINT message, WPARAM wparam, LPARAM lparam) const {
    return SendDlgItemMessageA(dialog, id(flags_dialog_control::list), message, wparam, lparam);
}

std::string win32_dialog_controls::text(flags_dialog_control field) const {
    HWND window = item(field);
    const int length = GetWindowTextLengthA(window);
    // Covers an empty field as well as a missing control.
    if (length <= 0)
        return "";
    // One more than the length, for the terminator the call writes: "keys" needs 5 bytes, and the
    // resize cuts the text back to the 4 reported as copied.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), length + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// WM_SETTEXT makes a one-line edit control send EN_CHANGE at once, also for
// the text it already holds, which the procedure relies on.
void win32_dialog_controls::set_text(flags_dialog_control field, std::string_view text) {
    // A string_view need not end in a null, so a terminated copy is passed; it lives until the
    // call returns.
    SetWindowTextA(item(field), std::string(text).c_str());
}

check_state win32_dialog_controls::check(flags_dialog_control radio) const {
    return IsDlgButtonChecked(dialog, id(radio)) == BST_CHECKED ? check_state::on : check_state::off;
}

void win32_dialog_controls::set_check(flags_dialog_control radio, check_state state) {
    // Changes this one button only; the other radio button keeps its state until it is set too.
    CheckDlgButton(dialog, id(radio), state == check_state::on ? BST_CHECKED : BST_UNCHECKED);
}

void win32_dialog_controls::list_clear() { send_to_list(LB_RESETCONTENT, 0, 0); }

void win32_dialog_controls::list_add(std::string_view row) {
    // The named copy supplies the terminator and outlives the send, which returns after the list
    // has handled the row.
    const std::string text(row);
    send_to_list(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int win32_dialog_controls::list_count() const {
    const LRESULT count = send_to_list(LB_GETCOUNT, 0, 0);
    // LB_ERR is -1, so a failed query counts as an empty list.
    return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::string win32_dialog_controls::list_row(int row) const {
    const LRESULT length = send_to_list(LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    // A row out of range gives "", the same as an empty row.
    if (length == LB_ERR || length <= 0)
        return "";
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = send_to_list(LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == LB_ERR ? 0 : static_cast<std::size_t>(got));
    return text;
}

int win32_dialog_controls::list_selection() const {
    const LRESULT row = send_to_list(LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

// LB_SETCURSEL with -1 (or a row out of range) leaves no row selected; it
// sends no notification, as the procedure expects of selections from code.
void win32_dialog_controls::list_select(int row) {
    // With 3 rows, 2 is selected while 3 turns into -1; a negative row passes through as it is.
    send_to_list(LB_SETCURSEL, static_cast<WPARAM>(row < list_count() ? row : -1), 0);
}

void win32_dialog_controls::beep() { MessageBeep(MB_OK); }

void win32_dialog_controls::repaint() {
    // Invalidating only marks the window as dirty; UpdateWindow then paints it at once instead of
    // when the message queue runs empty.
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
}

// The result becomes DialogBoxParam's return value, where VM_Legend takes -1 as a failure to open;
// the window goes only after the dialog procedure has returned.
void win32_dialog_controls::close(int result) { EndDialog(dialog, result); }
