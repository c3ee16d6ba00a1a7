// pf_msgbox.cpp - the "msgbox" console command lines of MessageBox.
#include "api/pf_msgbox.h"

#include "api/host_access.h"
#include "vm/vm_error.h"
#include "vm/vm_memory.h"
#include "vm/vm_state.h"

#include <cstdio>
#include <cstring>

namespace {

// What script characters that would break the line's structure become: the
// console splits commands at line breaks and words at double quotes.
constexpr char quote_replacement = '\'';
constexpr char line_break_replacement = ' ';

// Room for a 32-bit number in decimal, sign and terminator included.
constexpr int number_text_size = 16;

// Builds one command line in the module's message-box buffer, cut at its end
// (and then marked as not fitting, so it is never queued half-made).
class command_line {
public:
    command_line() { vm.msgbox_buffer[0] = '\0'; }

    void raw(const char *text) {
        for (; *text; ++text)
            put(*text);
    }

    void quoted(const char *text) {
        put('"');
        for (; *text; ++text)
            put(cleaned(*text));
        put('"');
    }

    void quoted_number(int32_t n) {
        char text[number_text_size];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(n));
        quoted(text);
    }

    bool fits() const { return fits_; }
    const char *text() const { return vm.msgbox_buffer; }

private:
    static char cleaned(char c) {
        if (c == '"')
            return quote_replacement;
        if (c == '\r' || c == '\n')
            return line_break_replacement;
        return c;
    }

    void put(char c) {
        if (used_ + 1 >= sizeof vm.msgbox_buffer) {
            fits_ = false;
            return;
        }
        vm.msgbox_buffer[used_++] = c;
        vm.msgbox_buffer[used_] = '\0';
    }

    size_t used_ = 0;
    bool fits_ = true;
};

void send(const command_line &line) {
    if (!line.fits()) {
        vm_error(vm_severity::nonfatal, "MessageBox: the texts do not fit the %d-byte command, nothing shown\n",
                 vm_msgbox_size);
        return;
    }
    if (!host_has(vm.host.server_command, "server_command"))
        return;
    // The host keeps the line until it runs its queue: a loop of boxes
    // within one frame would otherwise pile up lines without a bound.
    vm_memory_charge_for_frame(std::strlen(line.text()) + 1 + vm_memory_host_text_overhead);
    vm.host.server_command(line.text());
}

// The four-field form carries the argument for a "%s" in the text.
enum class box_fields { three, four };

void queue_box(const char *text, const char *title, int32_t style, box_fields fields, const char *argument) {
    command_line line;
    line.raw("msgbox ");
    line.quoted(text_or_empty(text));
    line.raw(" ");
    line.quoted(text_or_empty(title));
    line.raw(" ");
    line.quoted_number(style);
    if (fields == box_fields::four) {
        line.raw(" ");
        line.quoted(text_or_empty(argument));
    }
    line.raw("\n");
    send(line);
}

} // namespace

void pf_message_box(const char *text, const char *title, const char *argument, int32_t style) {
    queue_box(text, title, style, box_fields::four, argument);
}

void pf_message_box_styled(const char *text, const char *title, int32_t style) {
    queue_box(text, title, style, box_fields::three, nullptr);
}

void pf_message_box_text(const char *text) { pf_message_box_styled(text, "", 1); }
