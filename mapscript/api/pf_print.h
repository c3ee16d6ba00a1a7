// pf_print.h - texts scripts show: on the console (ConPrint), in the middle of
// every screen (CenterPrint) and as a message (ShowMessage). A nil text is
// shown as the empty text; the host never gets a null text.
#pragma once

#include "api/vm_entity.h"

void pf_con_print(const char *text);    // the text and a line end
void pf_center_print(const char *text);
void pf_show_message(const char *text); // to no particular recipient
void pf_show_message_to(const char *text, const vm_entity_struct *recipient);
