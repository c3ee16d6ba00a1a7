// pf_msgbox.h - MessageBox: a "msgbox" console command line queued through the
// host's server_command, which the UI library turns into a message box.
//
// Lines, by form:
//   (text, title, argument, style)  msgbox "text" "title" "style" "argument"\n
//   (text, title, style)            msgbox "text" "title" "style"\n
//   (text)                          msgbox "text" "" "1"\n
// Script texts are cleaned before they go into the line, so that no text can
// change its structure (close a quoted word, add words or start a second
// command): a double quote becomes a single quote, a carriage return or line
// feed a blank. A nil text is the empty text. A line that would not fit the
// 8192-byte command buffer is not queued; a non-fatal VM error says so.
// A queued line is charged to the script memory budget until the host has
// run it (vm_memory.h): past the budget, MessageBox raises "not enough memory".
#pragma once

#include <cstdint>

void pf_message_box(const char *text, const char *title, const char *argument, int32_t style);
void pf_message_box_styled(const char *text, const char *title, int32_t style);
void pf_message_box_text(const char *text);
