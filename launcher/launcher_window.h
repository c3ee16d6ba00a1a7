// launcher_window.h - TForm1, the launcher's one window: a borderless,
// always-on-top 361 x 432 panel over a background picture, with the quality
// level, ten option boxes, and Exit and Continue.
//
// Call order: construct it with the platform (this is window creation: it
// decides AutoStart and, when the window is to be skipped, runs Continue at
// once); then, unless application_ended(), show it and run the event loop.
// Showing it applies the level's preset and then the stored choices.
//
// Pitfalls: the window fades in from opacity 0 on Timer1's ticks, so it is
// invisible until the event loop has run for a quarter second. Esc and Enter
// act whichever control has the focus, an open list of a box included (the
// window previews keys), and then still reach that control. A double click
// on an action label is one click.
#pragma once

#include "auto_start.h"
#include "choices.h"
#include "label_clicks.h"
#include "launcher_platform.h"
#include "window_layout.h"

#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QMouseEvent;
class QTimer;

namespace launcher {

class TForm1 : public QWidget {
public:
    explicit TForm1(LauncherPlatform &platform);
    ~TForm1() override;

    StartMode auto_start() const { return AutoStart; }
    // True once Exit or a started engine asked the application to end.
    bool application_ended() const { return lifetime_ == Lifetime::Ended; }
    // Opacity from 0 (clear) to 255 (opaque).
    int opacity() const { return opacity_; }
    Choices current_choices() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class Lifetime { Running, Ended };

    void build_controls();
    QLabel *add_label(const LabelSpec &layout);
    QComboBox *add_box(const BoxSpec &layout);
    void watch_events();
    void place_centred();

    void FormCreate();
    void prepare_window();
    void FormShow();
    void ComboBox1Change();
    void FormKeyPress(int key);
    void Timer1Timer();
    enum class KeyUse { PassedOn, Taken };
    KeyUse preview_key(QObject *watched, QEvent *event);
    QComboBox *box_of_open_list(QObject *watched) const;
    void take_highlighted_item(QComboBox &box);
    std::optional<LabelRole> action_label_role(QObject *watched) const;
    void label_pressed(QObject *watched, QMouseEvent *event, PressKind kind);
    void label_released(QObject *watched, QMouseEvent *event);
    void set_label_colour(QObject *watched, Rgb colour);

    void acQuitExecute();
    void acContinueExecute();
    void ApplyPreset();
    void LoadChoices();
    void show_choices(const Choices &choices);
    void end_application();

    LauncherPlatform &platform_;
    StartMode AutoStart = StartMode::Window;
    Lifetime lifetime_ = Lifetime::Running;
    int opacity_ = 0;
    LabelClicks clicks_;

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label15 = nullptr;
    std::array<QComboBox *, box_count> boxes_{};
    QTimer *Timer1 = nullptr;
};

} // namespace launcher
