// flags_dialog_window.h - the game flags dialog as a Qt window: the controls
// of the template, kept to the rules of flags_dialog_controls, driving a
// flags_dialog_procedure over the store it is given.
//
// Use: construct (needs a QApplication), then run(), which shows the dialog
// modally and returns when OK closes it. Esc and the window manager's close
// request do not close it. Tests may instead show() it and drive the controls
// found by widget_of() without a nested event loop.
#pragma once

#include "flags_dialog_controls.h"
#include "flags_dialog_procedure.h"
#include "flags_dialog_store.h"

#include <QDialog>

#include <map>

class QLineEdit;
class QListWidget;
class QRadioButton;

class flags_dialog_window : public QDialog, public flags_dialog_controls {
public:
    flags_dialog_window(flags_dialog_store &store, QWidget *owner);

    int run();

    // The widget of a control identifier (null for none), for tests.
    QWidget *widget_of(flags_dialog_control id) const;

    // ---- flags_dialog_controls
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

    void reject() override; // Esc and close requests: ignored

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void connect_notices();
    void radio_clicked(flags_dialog_control id);
    QLineEdit *edit(flags_dialog_control id) const;
    QRadioButton *radio(flags_dialog_control id) const;

    std::map<flags_dialog_control, QWidget *> controls_by_id;
    QListWidget *list = nullptr;
    flags_dialog_procedure procedure;
    bool initialized = false;
};
