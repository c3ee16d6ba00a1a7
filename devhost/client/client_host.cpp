// client_host.cpp - loading the UI plug-in and driving it: frames, input and
// painting.
#include "client/client_host.h"
#include "client/renderer_cvars.h"

#include "numbers.h"
#include "path_text.h"

#include "os/contained_file.h"
#include "os/key_hook.h"
#include "os/module.h"
#include "vgui/app.h"
#include "vgui/font.h"
#include "vgui/png_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace devhost {

namespace {

ClientHost *active = nullptr;

// Frames outside this range are a mistake of the caller, not a screen.
constexpr int min_screen_side = 1;
constexpr int max_screen_side = 8192;
// The engine's notify area: the last few console lines over the picture.
// They stand in a band the HUD leaves empty, on the UI's 640 x 480 design
// grid below the message line (y 10 to 40) and above the secrets panel
// (from y 200), so they never hide a HUD panel.
constexpr int notify_lines = 4;
constexpr int notify_margin = 4;
constexpr int notify_design_top = 44;
constexpr int design_height = 480;

int screen_side(int value) { return std::clamp(value, min_screen_side, max_screen_side); }

// The engine's root panel, one per process and never destroyed: the UI
// library's viewport hangs on it for the life of the process.
vgui::Panel &process_root_panel() {
    static vgui::Panel *root = new vgui::Panel(0, 0, 0, 0);
    return *root;
}

// Screenshot names: letters, digits, '_' and '-' (scripts can queue console
// lines; they name a picture, never choose where it goes).
bool valid_shot_name(const std::string &name) {
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// A console word as a 32-bit integer, saturated like the engine's atoi.
int word_int(const std::string &word) {
    long long v = std::strtoll(word.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

ClientHost::ClientHost(Console &console, const GameFolder &game, ClientOptions options)
    : console_(console), game_(game), options_(std::move(options)), game_dir_(game.root().string()),
      root_(process_root_panel()),
      renderer_(screen_side(options_.width), screen_side(options_.height)) {
    options_.width = screen_side(options_.width);
    options_.height = screen_side(options_.height);
    root_.setPos(0, 0);
    root_.setSize(options_.width, options_.height);
    active = this;
    vgui::App::getInstance()->setRootPanel(&root_);
    vgui::App::getInstance()->setCursorPos(options_.width / 2, options_.height / 2);
    fill_client_table(table_);
    bindings_[find_key("grave")->keynum] = Binding{"toggleconsole", LineOrigin::operator_input};
    register_commands();
    register_renderer_cvars(console_);
}

ClientHost::~ClientHost() {
    if (hook_installed_ && ops_.remove_key_hook)
        ops_.remove_key_hook();
    // The library stays loaded for the life of the process, as the engine
    // keeps its client DLL: its console commands and panels point into it,
    // and its viewport stays on the process's root panel.
    vgui::App::getInstance()->setRootPanel(nullptr);
    if (active == this)
        active = nullptr;
}

ClientHost *ClientHost::current() { return active; }

bool ClientHost::load_plugin(const std::filesystem::path &library) {
    const std::string file = path_text(library);
    module_ = os::module_load(file.c_str());
    if (!module_) {
        console_.printf("devhost: cannot load %s: %s\n", file.c_str(), os::module_error());
        return false;
    }
    auto create = reinterpret_cast<decltype(&CreateInterface)>(os::module_symbol(module_, "CreateInterface"));
    if (!create) {
        console_.printf("devhost: %s has no CreateInterface\n", file.c_str());
        return false;
    }
    ops_.size = sizeof(hudkit_ops);
    if (create(HUDKIT_INTERFACE_VERSION, &ops_, &table_) != 1 || ops_.size != static_cast<intptr_t>(sizeof(hudkit_ops))) {
        console_.print("devhost: the UI library refused the host table\n");
        ops_ = hudkit_ops{};
        return false;
    }
    hook_installed_ = ops_.install_key_hook(module_) != nullptr;
    ops_.init();
    return true;
}

void ClientHost::run_frame(float tick) {
    time_ += tick;
    if (ops_.frame)
        ops_.frame(time_, tick, paused_ ? 1 : 0);
    // The library's think may have shown or hidden panels under a still
    // cursor: hover state must follow without a mouse move.
    vgui::App::getInstance()->checkMouseOver();
    // Every frame is painted, as the engine paints, whether or not anyone
    // takes a picture of it: painting is when bitmaps get their textures and
    // when what runs in painting advances.
    render_frame();
}

void ClientHost::change_level(const std::string &level) {
    options_.level = level;
    if (ops_.init)
        ops_.init();
}

void ClientHost::key_event(const KeyCode &key, bool down) {
    const bool was_down = keys_down_.count(key.keynum) != 0;
    if (down)
        keys_down_.insert(key.keynum);
    else
        keys_down_.erase(key.keynum);
    // A release always reports the key as previously down, as Windows does.
    if (os::feed_keyboard_hooks(static_cast<os::WPARAM>(key.virtual_key),
                                os::key_message_flags(was_down || !down, !down)) != 0)
        return; // a hook discarded the message: the window never sees it
    auto bound = bindings_.find(key.keynum);
    const char *binding = bound == bindings_.end() ? nullptr : bound->second.line.c_str();
    if (ops_.key_event && !ops_.key_event(down ? 1 : 0, key.keynum, binding))
        return;
    if (console_open_ && (!binding || bound->second.line != "toggleconsole")) {
        if (down)
            console_key(key);
        return; // the console has the keys: no binding runs
    }
    if (!binding)
        return;
    const LineOrigin origin = bound->second.origin;
    if (down && bound->second.line == "toggleconsole") {
        // The console opens with the key, as the engine's does, not a line
        // later: what is typed right after it belongs in the console.
        set_host_keys_active(!host_keys_active());
        return;
    }
    if (down)
        console_.queue(binding, origin);
    else if (binding[0] == '+')
        console_.queue("-" + std::string(binding + 1), origin); // the release half of a +command
}

bool ClientHost::console_key(const KeyCode &key) {
    switch (overlay_.edit_key(key.virtual_key)) {
    case ConsoleOverlay::EditKey::entered: {
        const std::string line = overlay_.take_line();
        if (!line.empty()) {
            console_.printf("] %s\n", line.c_str()); // as the engine's console echoes what is typed
            console_.queue(line, LineOrigin::operator_input);
        }
        return true;
    }
    case ConsoleOverlay::EditKey::close: set_host_keys_active(false); return true;
    case ConsoleOverlay::EditKey::erased: return true;
    case ConsoleOverlay::EditKey::none: return false;
    }
    return false;
}

void ClientHost::type_character(uint32_t code_point) {
    if (console_open_)
        overlay_.type(code_point);
}

void ClientHost::mouse_move(int x, int y) { vgui::App::getInstance()->dispatchCursorMoved(x, y); }

void ClientHost::mouse_button(vgui::MouseCode code, bool down) {
    vgui::App *app = vgui::App::getInstance();
    if (down)
        app->dispatchMousePressed(code);
    else
        app->dispatchMouseReleased(code);
}

void ClientHost::paint_game_view(const int extents[4]) {
    ++game_view_paints_;
    if (painting_)
        view_.draw(renderer_.frame(), {extents[0], extents[1], extents[2], extents[3]},
                   options_.still_view ? 0.0f : time_);
}

void ClientHost::reset_mouse() {
    ++mouse_resets_;
    vgui::App::getInstance()->setCursorPos(options_.width / 2, options_.height / 2);
}

void ClientHost::draw_notify_lines() {
    vgui::Font &font = *vgui::App::getInstance()->getScheme()->getFont();
    renderer_.beginPanel(nullptr, 0, 0, {0, 0, options_.width, options_.height});
    int y = notify_design_top * options_.height / design_height;
    for (const std::string &line : last_console_lines(console_.log(), notify_lines)) {
        renderer_.drawText(font, notify_margin, y, line, vgui::Color(220, 220, 220, 0));
        y += font.getTall();
    }
}

const vgui::RgbaImage &ClientHost::render_frame() {
    renderer_.clear(vgui::Color(0, 0, 0, 0));
    painting_ = true;
    root_.paintTree(renderer_);
    painting_ = false;
    if (console_open_)
        overlay_.draw(renderer_, *vgui::App::getInstance()->getScheme()->getFont(), console_.log(), options_.width,
                      options_.height);
    else
        draw_notify_lines();
    vgui::App *app = vgui::App::getInstance();
    int x, y;
    app->getCursorPos(x, y);
    if (vgui::Cursor *cursor = app->getCursor())
        renderer_.drawCursor(*cursor, x, y);
    return renderer_.frame();
}

bool ClientHost::write_png(const std::filesystem::path &path) {
    std::string error;
    if (vgui::write_png(render_frame(), path_text(path), &error))
        return true;
    console_.printf("devhost: cannot write %s: %s\n", path_text(path).c_str(), error.c_str());
    return false;
}

void ClientHost::register_ui_commands() {
    // "pause" toggles the game's pause; the UI library sends it too (state 15).
    console_.add_command("pause", [](const std::vector<std::string> &) {
        if (ClientHost *client = current())
            client->set_paused(!client->paused());
    },
        "pause: toggles the pause the client reports to the UI (the server stands still)");
    console_.add_command("set_state", [](const std::vector<std::string> &words) {
        ClientHost *client = current();
        if (!client)
            return;
        if (words.size() < 3) {
            client->console_.print("usage: set_state <state> <value>\n");
            return;
        }
        if (client->ops_.set_state)
            client->ops_.set_state(word_int(words[1]), word_int(words[2]));
    },
        "set_state <state> <value>: the engine's HUD and game-state call");
    console_.add_command("screenshot", [](const std::vector<std::string> &words) {
        ClientHost *client = current();
        if (!client)
            return;
        if (words.size() < 2 || !valid_shot_name(words[1])) {
            client->console_.print("usage: screenshot <name> (letters, digits, _ and -)\n");
            return;
        }
        std::error_code error;
        std::filesystem::create_directories(client->options_.shot_dir, error);
        const std::string file = words[1] + ".png";
        const std::filesystem::path path = client->options_.shot_dir / file;
        // Made (or emptied) here first, so that a link of that name is
        // followed only when it stays in the folder.
        std::FILE *made = nullptr;
        os::Containment where = os::replace_inside(path_text(client->options_.shot_dir), file, &made);
        if (where != os::Containment::inside) {
            client->console_.printf("screenshot: %s %s %s; not written\n", path_text(path).c_str(),
                                    os::containment_text(where), path_text(client->options_.shot_dir).c_str());
            return;
        }
        std::fclose(made);
        if (client->write_png(path))
            client->console_.printf("devhost: wrote %s\n", path_text(path).c_str());
    },
        "screenshot <name>: writes the frame as <name>.png in the --shots folder");
}

void ClientHost::register_commands() {
    register_ui_commands();
    // Handlers reach the client through current(): the console may outlive it.
    console_.add_command("toggleconsole", [](const std::vector<std::string> &) {
        if (ClientHost *client = current())
            client->set_host_keys_active(!client->host_keys_active());
    },
        "toggleconsole: switches the keys between the host's console and the UI");
    console_.add_command("bind", [](const std::vector<std::string> &words) {
        ClientHost *client = current();
        std::optional<KeyCode> key = words.size() >= 2 ? find_key(words[1]) : std::nullopt;
        if (!client || !key) {
            if (client)
                client->console_.print("usage: bind <key> [command]\n");
            return;
        }
        if (words.size() == 2) {
            auto it = client->bindings_.find(key->keynum);
            client->console_.printf("\"%s\" = \"%s\"\n", words[1].c_str(),
                                    it == client->bindings_.end() ? "" : it->second.line.c_str());
            return;
        }
        client->bindings_[key->keynum] = Binding{words[2], client->console_.origin()};
    },
        "bind <key> [command]: binds a key to a console line, or shows its binding");
    console_.add_command("press", [](const std::vector<std::string> &words) {
        ClientHost *client = current();
        std::optional<KeyCode> key = words.size() >= 2 ? find_key(words[1]) : std::nullopt;
        if (!client || !key) {
            if (client)
                client->console_.print("usage: press <key>\n");
            return;
        }
        client->key_event(*key, true);
        client->key_event(*key, false);
    },
        "press <key>: presses and releases a key");
    console_.add_command("click", [](const std::vector<std::string> &words) {
        ClientHost *client = current();
        int32_t x = 0, y = 0;
        if (!client || words.size() < 3 || !parse_int32(words[1], x) || !parse_int32(words[2], y)) {
            if (client)
                client->console_.print("usage: click <x> <y> [right]\n");
            return;
        }
        auto code = words.size() >= 4 && words[3] == "right" ? vgui::MouseCode::right : vgui::MouseCode::left;
        client->mouse_move(x, y);
        client->mouse_button(code, true);
        client->mouse_button(code, false);
    },
        "click <x> <y> [right]: moves the cursor there and clicks");
}

} // namespace devhost
