// viewport_state.cpp - what the host's set_state does: the game state with
// its notices, the message line and the HUD values.
#include "viewport/viewport.h"

#include "hud/fading_panel_ui.h"
#include "hud/panel_ammo_ui.h"
#include "hud/panel_energy_ui.h"
#include "hud/panel_secret_ui.h"
#include "hud/panel_ui.h"
#include "interface/frame_globals.h"
#include "interface/host_calls.h"
#include "panels/message_box.h"
#include "resources/text_lookup.h"

#include <cstdint>
#include <string>

namespace hudkit {

namespace {

// The saving notice starts to fade this long after it was shown.
constexpr float saving_notice_seconds = 2.0f;
// The host's state 14 packs the vehicle's threshold base into the high half.
constexpr double vehicle_warning_share = 0.2;
constexpr int first_message = 1;
// The load confirmation asks with the question icon, Yes and No.
constexpr int load_confirm_flags = CHudkit_MessageBox::flag_question | CHudkit_MessageBox::flag_yes_no;

// Message line texts by id (1 to 7).
constexpr const char *message_keys[] = {"UI_TankStart",   "UI_TankStop",      "UI_TrainStart",  "UI_TrainStop",
                                        "UI_VerminRemove", "UI_VehicleStart", "UI_VehicleStop"};
// Taken from the table's size, so a key added at the end becomes a valid id without any other
// change.
constexpr int message_count = static_cast<int>(sizeof message_keys / sizeof message_keys[0]);

int low_half(int value) { return value & 0xFFFF; }
// The unsigned cast keeps the shift from copying the sign bit: -1 gives 65535, not -1.
int high_half(int value) { return static_cast<int>(static_cast<uint32_t>(value) >> 16); }

} // namespace

// Panel values are passed on even while the hud_enable command has the HUD off, so the panels are
// current when it returns. Only states 9, 10 and 11 are dropped meanwhile, and they are not
// replayed later.
void CHudkit_Viewport::SetState(int state, int value) {
    switch (state) {
    case 0:
        con_print("CHudkit_Viewport::SetState - VSTATE_ANY\n");
        break;
    case 1:
        SetGameState(value);
        break;
    case 2:
        health_panel_->setValue(value);
        break;
    case 3:
        armor_panel_->setValue(value);
        break;
    case 4:
        energy_panel_->setSecondValue(value);
        break;
    case 5:
        energy_panel_->setValue(value);
        break;
    case 6:
        ammo_panel_->setFirstExtraValue(value);
        break;
    case 7:
        ammo_panel_->setSecondExtraValue(value);
        break;
    case 8:
        ammo_panel_->setValue(value);
        break;
    case 9:
        if (hud_disabled_by_command_)
            break;
        hud_enabled_ = value > 0;
        hud_container_->setVisible(hud_enabled_);
        break;
    case 10:
        if (!hud_disabled_by_command_ && value != state10_value_)
            state10_value_ = value; // kept for the host; nothing depends on it
        break;
    case 11:
        // A repeated id stops here, so the line does not start its fade-in again.
        if (!hud_disabled_by_command_ && value != message_id_)
            SetMessage(value);
        break;
    case 12:
        // Both counts arrive in one int: 0x000A0003 passes 3 and 10.
        secret_panel_->setSecrets(low_half(value), high_half(value));
        break;
    case 13:
        // The sense is inverted: zero shows the panel, and any other value hides it.
        ammo_panel_->setVisible(value == 0);
        break;
    case 14:
        vehicle_panel_->setValue(low_half(value));
        // The product is cut to a whole number: a high half of 100 gives 20, and 7 gives 1.
        vehicle_panel_->setWarningThreshold(static_cast<int>(high_half(value) * vehicle_warning_share));
        break;
    case 15: {
        const bool p = value > 0;
        // The command carries no on or off word, so it is sent only when the wanted state differs.
        // Recording the new state at once keeps a repeated value from sending it again.
        if (p != paused) {
            server_cmd("pause\n");
            paused = p;
        }
        break;
    }
    default:
        con_dprintf("CHudkit_Viewport::SetState - unknown state %d (value = %d)\n", state, value);
        break;
    }
}

void CHudkit_Viewport::showNotice(const char *key) {
    game_state_panel_->setText(lookup(key));
    game_state_panel_->showNow();
}

void CHudkit_Viewport::SetGameState(int value) {
    // The alias skips the repeat check below, so 4 hides the notice and the box even when the
    // state is already 0. Any other repeated value returns early: a second 2 does not extend the
    // saving notice, and a second 255 opens no second box.
    if (value == game_none_alias)
        value = game_none;
    else if (value == game_state_)
        return;
    save_notice_ = false;
    game_state_ = value; // recorded before it is checked
    if (value == game_load_confirm) {
        game_state_panel_->setVisible(false);
        notice_end_ = -1.0f;
        // Both texts are copied because a later lookup may reuse the buffer behind an earlier
        // result.
        const std::string text = lookup("GameLoadingConfirm");
        const std::string title = lookup("GameLoadingConfirmTitle");
        load_confirm_box_ = showMessageBox(text.c_str(), title.c_str(), "quickload2", load_confirm_flags);
        return;
    }
    // The box is only hidden here; message_boxes_ still owns it.
    if (load_confirm_box_)
        load_confirm_box_->setVisible(false);
    switch (value) {
    case game_none:
        game_state_panel_->setVisible(false);
        notice_end_ = -1.0f;
        break;
    case game_loading:
        showNotice("GameLoading");
        break;
    case game_saving:
        save_notice_ = true;
        notice_end_ = current_time + saving_notice_seconds;
        showNotice("GameSaving");
        break;
    case game_paused:
        showNotice("GamePaused");
        break;
    default:
        con_dprintf("HUDKIT: SetGameState - unknown gamestate (%d)\n", value);
        break;
    }
}

void CHudkit_Viewport::SetMessage(int id) {
    message_id_ = id; // recorded before it is checked
    if (id == 0) {
        message_line_->fadeOut();
    } else if (id >= first_message && id < first_message + message_count) {
        // Ids start at 1 and the table at 0: id 3 reads element 2, "UI_TrainStart".
        message_line_->setText(lookup(message_keys[id - first_message]));
        message_line_->fadeIn();
    } else {
        con_dprintf("HUDKIT: SetMessage - unknown message (%d)\n", id);
    }
}

void CHudkit_Viewport::set_hud_enabled(bool on) {
    if (on == hud_enabled_)
        return;
    // While this is set, SetState ignores the host's own HUD switch, so only the command can bring
    // the HUD back.
    hud_disabled_by_command_ = !on;
    hud_enabled_ = on;
    hud_container_->setVisible(hud_enabled_);
    // The line returns only if a message id is still recorded, so enabling the HUD after id 0
    // leaves it hidden.
    message_line_->setVisible(hud_enabled_ && message_id_ > 0);
}

} // namespace hudkit
