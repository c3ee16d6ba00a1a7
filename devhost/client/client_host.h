// client_host.h - the dev host's client side: it loads the UI plug-in by
// file path, gives it the host function table, and feeds it frames, keys and
// mouse input; it paints the toolkit's panels into an RGBA frame and writes
// frames to PNG.
//
// Call order: construct (one ClientHost at a time: the table's slots are
// plain C functions that reach it through current()), load_plugin(), then per
// frame run_frame(), which paints the frame too; write_png() (and the console
// command "screenshot") paints the frame as it is at that moment and writes
// it. Keys go through key_event(), the mouse through mouse_move()
// and mouse_button(). The console commands "bind", "press", "click" and
// "toggleconsole" drive the same input from console lines; "set_state",
// "pause" and "screenshot" drive the UI as the engine's client does.
//
// The root panel is the engine's: one per process. The UI library builds its
// one viewport on it at the first init and only resets it later, so a
// second client host in the same process shows the same viewport.
#pragma once

#include "console.h"
#include "game_folder.h"
#include "client/console_overlay.h"
#include "client/key_names.h"
#include "client/stand_in_view.h"
#include "hudkit.h"

#include "vgui/mouse_code.h"
#include "vgui/panel.h"
#include "vgui/software_renderer.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace os {
struct Module;
}

namespace devhost {

struct ClientOptions {
    int width = 640;
    int height = 480;
    std::string level; // the level file name the UI library reads, "" for none
    std::filesystem::path shot_dir = "."; // where "screenshot <name>" writes <name>.png
    // The stand-in view holds still: a frame then depends on the input and
    // the UI alone, not on the client time it was painted at.
    bool still_view = false;
};

class ClientHost {
public:
    ClientHost(Console &console, const GameFolder &game, ClientOptions options);
    ~ClientHost();
    ClientHost(const ClientHost &) = delete;
    ClientHost &operator=(const ClientHost &) = delete;

    // Loads the library, swaps the tables, installs its keyboard hook and
    // runs its init; false with a console message on any failure.
    bool load_plugin(const std::filesystem::path &library);

    // Advances the client clock, lets the library run its frame (telling it
    // whether the game is paused), has the toolkit look again at the panel
    // under the cursor, and paints the frame.
    void run_frame(float tick);
    bool paused() const { return paused_; }
    void set_paused(bool on) { paused_ = on; }

    // A new level: the library's init runs again and loads its texts.
    void change_level(const std::string &level);

    // One key message: through the keyboard hooks (which may swallow it),
    // then the library's key filter, then the key's binding on a press.
    // While the console is open a press edits its line instead (Enter runs
    // the line as the operator's), but for the key bound to toggleconsole,
    // which opens and closes the console at once.
    void key_event(const KeyCode &key, bool down);
    // A typed character: it goes into the console's line while the console
    // is open.
    void type_character(uint32_t code_point);
    void mouse_move(int x, int y);
    void mouse_button(vgui::MouseCode code, bool down);

    // Paints the panels, the console's last lines (the open console
    // instead, with its line) and the cursor.
    const vgui::RgbaImage &render_frame();
    // The frame as last painted.
    const vgui::RgbaImage &frame() const { return renderer_.frame(); }
    bool write_png(const std::filesystem::path &path);

    // ---- what the host slots serve
    static ClientHost *current();
    Console &console() { return console_; }
    const GameFolder &game() const { return game_; }
    const ClientOptions &options() const { return options_; }
    const std::string &game_dir() const { return game_dir_; }
    vgui::Panel &root() { return root_; }
    float time() const { return time_; }
    bool host_keys_active() const { return console_open_; }
    void set_host_keys_active(bool on) { console_open_ = on; }
    // Draws the game view into the rectangle while a frame is being painted.
    void paint_game_view(const int extents[4]);
    int game_view_paints() const { return game_view_paints_; }
    void reset_mouse();
    int mouse_resets() const { return mouse_resets_; }
    const hudkit_ops &ops() const { return ops_; }

private:
    void register_commands();
    void register_ui_commands();
    void draw_notify_lines();
    // A key press while the console is open; true when it was the console's.
    bool console_key(const KeyCode &key);

    Console &console_;
    const GameFolder &game_;
    ClientOptions options_;
    std::string game_dir_;
    vgui::Panel &root_;
    vgui::SoftwareRenderer renderer_;
    StandInView view_;
    bool painting_ = false;
    os::Module *module_ = nullptr;
    hudkit_host_table table_{};
    hudkit_ops ops_{};
    bool hook_installed_ = false;
    float time_ = 0.0f;
    bool paused_ = false;
    bool console_open_ = false;
    ConsoleOverlay overlay_;
    std::set<int> keys_down_;
    // A bound line keeps the origin of the "bind" line that set it: a
    // modification's cfg binds keys too.
    struct Binding {
        std::string line;
        LineOrigin origin;
    };
    std::map<int, Binding> bindings_;
    int game_view_paints_ = 0;
    int mouse_resets_ = 0;
};

// Fills the 21 slots the UI library calls (client_host_slots.cpp).
void fill_client_table(hudkit_host_table &table);

} // namespace devhost
