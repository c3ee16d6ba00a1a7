// message_box.h - a modal message box owned by a window, standing in for
// MessageBox(owner, text, caption, icon | buttons).
//
// Call from the toolkit's thread once the application object exists. The box
// runs its own event loop until answered, so timers and other events of the
// program go on while it is up. Texts are UTF-8; a "\r\n" line end is shown
// as one line break.
#pragma once

#include <string_view>

class QWidget;

namespace qtshell {

enum class MessageIcon { Warning, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// The caption Windows gives a message box that names none.
inline constexpr std::string_view default_message_caption = "Error";

// Shows the box centred on `owner` (or on the screen when null, or when the
// owner is not shown yet) and returns the button pressed. A box with Yes and
// No cannot be dismissed otherwise; closing an OK box counts as OK.
MessageAnswer show_message_box(QWidget *owner, std::string_view text, std::string_view caption,
                               MessageIcon icon, MessageButtons buttons);

} // namespace qtshell
