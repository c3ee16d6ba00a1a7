// launcher_form.h - TForm1 on Windows: the launcher's one window as a
// borderless, always-on-top, layered popup of 361 x 432 client pixels that
// fades in, with the background picture and the labels painted by the
// window itself and the eleven boxes as pick-only combo boxes.
//
// Call order: construct it with the instance, the platform and an optional
// report (this is window creation: it decides AutoStart and, when the window
// is to be skipped, runs Continue at once); unless application_ended(), call
// show() and then run the message loop, passing every message to
// preview_message() before translating and dispatching it.
//
// Pitfalls: the labels are no windows of their own, so the window itself
// finds the label under the mouse; a double click on one is one click. Esc
// and Enter are previewed in the message loop, before the focused box sees
// them, an open list or not, and then still go on to it (but for Enter in an
// open list, whose pick the preview makes).
// The window is invisible until the loop has run the 25 fade steps.
#pragma once

#include "auto_start.h"
#include "choices.h"
#include "label_clicks.h"
#include "launcher_platform.h"
#include "window_layout.h"

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

namespace launcher {

class TestReport;

class TForm1 {
public:
    TForm1(HINSTANCE instance, LauncherPlatform &platform, TestReport *report);
    ~TForm1();
    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    bool created() const { return window_ != nullptr; }
    // True once Exit or a started engine asked the application to end.
    bool application_ended() const { return lifetime_ == Lifetime::Ended; }

    // FormShow, then the window appears (still clear) with box 1 focused.
    void show();

    // The key preview and the tab key between boxes. True when the message
    // was used up and must not be dispatched.
    bool preview_message(MSG &message);

private:
    enum class Lifetime { Running, Ended };

    struct Label {
        LabelSpec layout;
        RECT bounds;
        HFONT font;
    };

    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    void create_window();
    void build_controls();
    void add_label(const LabelSpec &layout);
    void add_box(const BoxSpec &layout);

    void FormCreate();
    void prepare_window();
    void FormShow();
    void ComboBox1Change();
    void FormKeyPress(int key);
    void Timer1Timer();
    void paint();
    void draw_labels(HDC dc);
    void mouse_moved(POINT at);
    void mouse_left();
    void mouse_pressed(POINT at, PressKind kind);
    void mouse_released(POINT at);
    void command(WPARAM wparam, LPARAM lparam);
    void activated(bool active);
    void measure_item(MEASUREITEMSTRUCT &item);
    void draw_item(const DRAWITEMSTRUCT &item);
    const Label *action_label_at(POINT at) const;
    std::optional<LabelRole> action_role_at(POINT at) const;
    bool take_highlighted_item(HWND focused);
    void set_hover(const Label *label);

    void acQuitExecute();
    void acContinueExecute();
    void ApplyPreset();
    void LoadChoices();
    Choices current_choices() const;
    void show_choices(const Choices &choices);
    void end_application();

    void report_layout();
    void report_fade();

    HINSTANCE instance_;
    LauncherPlatform &platform_;
    TestReport *report_;
    StartMode AutoStart = StartMode::Window;
    Lifetime lifetime_ = Lifetime::Running;
    bool prepared_ = false;
    int opacity_ = 0;
    int ticks_ = 0;

    HWND window_ = nullptr;
    HBITMAP Image1 = nullptr;
    HICON icon_ = nullptr;
    HFONT window_font_ = nullptr;
    std::vector<Label> labels_;
    std::array<HWND, box_count> boxes_{};
    const Label *hovered_ = nullptr;
    LabelClicks clicks_;
    HWND focused_box_ = nullptr;
};

} // namespace launcher
