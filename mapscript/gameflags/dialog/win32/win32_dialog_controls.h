// win32_dialog_controls.h - the game flags dialog's controls as the Windows
// dialog manager gives them: the child windows of dialog 101.
//
// Texts go to and come from the controls' ANSI interface unchanged, byte for
// byte, so Windows-1251 names show as the game writes them.
#pragma once

#include "flags_dialog_controls.h"

#include <windows.h>

class win32_dialog_controls : public flags_dialog_controls {
public:
    explicit win32_dialog_controls(HWND dialog_in) : dialog(dialog_in) {}

    std::string text(flags_dialog_control field) const override;
    void set_text(flags_dialog_control field, std::string_view text) override;
    check_state check(flags_dialog_control radio) const override;
    void set_check(flags_dialog_control radio, check_state state) override;
    void list_clear() override;
    void list_add(std::string_view row) override;
    int list_count() const override;
    std::string list_row(int row) const override;
    int list_selection() const override;
    void list_select(int row) override;
    void beep() override;
    void repaint() override;
    void close(int result) override;

private:
    HWND item(flags_dialog_control control) const;
    LRESULT send_to_list(UINT message, WPARAM wparam, LPARAM lparam) const;

    HWND dialog;
};
