// global_functions.cpp - the order and forms of the global script functions.
// Functions with several forms are one name with overloads; the binder picks
// the form by argument count and kinds.
#include "api/global_functions.h"

#include "binder/binder.h"
#include "api/pf_bits.h"
#include "api/pf_entity.h"
#include "api/pf_msgbox.h"
#include "api/pf_print.h"
#include "api/pf_search.h"
#include "api/pf_targets.h"
#include "api/pf_trace.h"

// Fills the script's global table by chaining one registration after another onto a single module
// object for the Lua state, then reports the outcome of the whole chain through ok(). A name
// registered again adds a form instead of a new function: FireTargets, FireTargetsDelayed and
// ShowMessage have two forms, MessageBox three. The shorter forms are thin wrappers that supply
// default values and call the fuller ones or share their helper.
bool global_functions_register(lua_State *L) {
    // Forms of one name must differ in argument count or kinds. MessageBox with one argument
    // reaches pf_message_box_text, with three pf_message_box_styled and with four pf_message_box.
    return binder::module(L)
        .function("SetBits", pf_set_bits)
        .function("ClearBits", pf_clear_bits)
        .function("CheckBits", pf_check_bits)
        .function("ConPrint", pf_con_print)
        .function("CenterPrint", pf_center_print)
        .function("SetTimer", pf_set_timer)
        .function("IsNullEntity", pf_is_null_entity)
        .function("FindEntityByString", pf_find_by_string)
        .function("FindEntityByTargetname", pf_find_by_targetname)
        .function("FindEntityByClassname", pf_find_by_classname)
        .function("FindEntityInSphere", pf_find_in_sphere)
        .function("TraceLine", pf_trace_line)
        .function("TraceHull", pf_trace_hull)
        .function("AngleVectors", pf_angle_vectors)
        .function("GetAttachment", pf_get_attachment)
        .function("FireTargets", pf_fire_targets)
        .function("FireTargets", pf_fire_targets_plain)
        .function("FireTargetsDelayed", pf_fire_targets_delayed)
        .function("FireTargetsDelayed", pf_fire_targets_delayed_plain)
        .function("CallFunction", pf_call_function)
        .function("EntIsOnFloor", pf_is_on_floor)
        .function("DropToFloor", pf_drop_to_floor)
        .function("SetOrigin", pf_set_origin)
        .function("TraceTexture", pf_trace_texture)
        .function("PointContents", pf_point_contents)
        .function("SetClientMaxspeed", pf_set_client_maxspeed)
        .function("IsInWorld", pf_is_in_world)
        .function("EnterWorld", pf_enter_world)
        .function("LeaveWorld", pf_leave_world)
        .function("ShowMessage", pf_show_message)
        .function("ShowMessage", pf_show_message_to)
        .function("MessageBox", pf_message_box)
        .function("MessageBox", pf_message_box_styled)
        .function("MessageBox", pf_message_box_text)
        .ok();
}
