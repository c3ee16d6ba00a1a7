// launcher_window_test.cpp - the real launcher window, headless, driven with
// key and mouse events through its platform window, over the fake platform.
#include "fake_platform.h"
#include "gfx_config.h"
#include "launcher_window.h"
#include "preset_table.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

namespace launcher::testing {
namespace {

namespace fs = std::filesystem;

// One application object for the whole program, as in the launcher.
class QtApplication : public ::testing::Environment {
public:
    // QApplication is built here rather than during static initialisation, since Google Test calls
    // SetUp after main has begun and before the first test runs. TearDown destroys it explicitly,
    // while argc_ and argv_ still exist.
    void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

private:
    // QApplication takes argc by reference and keeps using argv, so both must live as long as it
    // does; that is why they are members and not locals of SetUp.
    int argc_ = 1;
    char name_[16] = "window_tests";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};
// Registration has to happen before the tests run, so it hangs on the initialiser of a
// namespace-scope variable. Google Test takes ownership of the environment, so nothing here
// deletes it.
const ::testing::Environment *const qt_application = ::testing::AddGlobalTestEnvironment(new QtApplication);

const QColor aqua_colour(0, 255, 255);
const QColor white_colour(255, 255, 255);

// A launcher installed in a temporary folder: engine/mods/nightwell. The
// engine itself is missing until a test creates it, so a Continue that is
// not meant to start anything stops with its first warning.
class LauncherWindow : public ::testing::Test {
protected:
    // The working folder is the root, not the mod folder, which is why the tests look for gfx.cfg
    // directly under root. The command line is the bare program path; a test that needs a switch
    // appends it before it creates the form.
    void SetUp() override {
        platform.launcher_path_text = (mod() / "nightwell").string();
        platform.command_line_text = platform.launcher_path_text;
        platform.working_folder = root.path();
        write_text(mod() / "nightdrv.dll", "SHIM");
    }

    fs::path engine() const { return root / "engine"; }
    fs::path mod() const { return engine() / "mods" / "nightwell"; }
    // Plain text is enough for the engine file, because starts are only recorded in
    // platform.starts and the file is never run.
    void install_engine() const { write_text(engine() / "hl", "engine"); }

    // Call this before constructing TForm1: the constructor already decides the start mode and,
    // for an automatic start, tries the engine. Values are decimal strings, so a level of 1
    // becomes Setting1 = "1".
    void store_previous_run(const Choices &choices) {
        platform.settings["Settings/NotFirstRun"] = "1";
        for (int number = 1; number <= box_count; ++number)
            platform.settings["Settings/Setting" + std::to_string(number)] = std::to_string(choices.box(number));
    }

    // An unknown number yields a null pointer, which the callers dereference unchecked, so number
    // must stay within 1 to box_count.
    static QComboBox *box(TForm1 &form, int number) {
        return form.findChild<QComboBox *>(QStringLiteral("ComboBox%1").arg(number));
    }
    static QLabel *label(TForm1 &form, const char *name) {
        return form.findChild<QLabel *>(QString::fromLatin1(name));
    }
    static QColor text_colour(QLabel *label) { return label->palette().color(QPalette::WindowText); }

    // Key and mouse events enter through the platform window, as real input
    // does, so they reach whichever control has the focus.
    static void press(TForm1 &form, Qt::Key key) { QTest::keyClick(form.windowHandle(), key); }
    static void hover(TForm1 &form, QWidget *over) {
        QTest::mouseMove(form.windowHandle(), over->geometry().center());
    }
    static void click(TForm1 &form, QWidget *over) {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, over->geometry().center());
    }
    static void double_click(TForm1 &form, QWidget *over) {
        QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {}, over->geometry().center());
    }
    // An open list is a window of its own, which has the keyboard.
    static QWindow *open_list(QComboBox *box) {
        box->showPopup();
        return box->view()->window()->windowHandle();
    }

    std::map<std::string, std::string> all_stored(const Choices &choices) const {
        std::map<std::string, std::string> expected{{"Settings/NotFirstRun", "1"}};
        for (int number = 1; number <= box_count; ++number)
            expected["Settings/Setting" + std::to_string(number)] = std::to_string(choices.box(number));
        return expected;
    }

    TempFolder root;
    // The form reads and writes through this object, and the tests inspect it afterwards. Being a
    // fixture member, it outlives the form, which is a local of each test body.
    FakePlatform platform;
};

// Gives the expected state for a level: the level box is set first because ApplyPreset derives the
// option boxes from it. Comparisons against this show that the window follows the table, not that
// the table's own numbers are right.
Choices preset_choices(int level) {
    Choices choices;
    choices.box(level_box) = level;
    ApplyPreset(choices);
    return choices;
}

TEST_F(LauncherWindow, FirstRunShowsTheHighPresetInABorderlessCentredWindow) {
    TForm1 form(platform);
    EXPECT_EQ(form.auto_start(), StartMode::Window);
    EXPECT_FALSE(form.application_ended());
    form.show();

    EXPECT_EQ(form.current_choices(), preset_choices(initial_level));
    EXPECT_EQ(form.size(), QSize(361, 432));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form.geometry().center(), form.screen()->availableGeometry().center());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nightwell: Emberfall"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(77, 77, 77));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Image1"))->pixmap().size(), QSize(361, 432));
    EXPECT_TRUE(platform.settings.empty()); // nothing is written until Continue
    EXPECT_TRUE(platform.messages.empty());

    EXPECT_EQ(label(form, "Label14")->text(), QStringLiteral("Качество моделей"));
    EXPECT_EQ(label(form, "Label14")->geometry(), QRect(24, 249, 113, 15));
    EXPECT_EQ(box(form, 11)->geometry(), QRect(256, 246, 81, 21));
    EXPECT_EQ(text_colour(label(form, "Label1")), aqua_colour);
    EXPECT_EQ(label(form, "Label15")->font().pixelSize(), 15);

    // The picture is written for a person to look at; the test checks only that saving works.
    // NW_BINARY_DIR must be a string literal, as it is joined to the file name at compile time.
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(NW_BINARY_DIR "/launcher_window.png")));
}

TEST_F(LauncherWindow, BoxesListTheirItemsInOrderAndTabInNumberOrder) {
    TForm1 form(platform);
    QStringList items;
    for (int i = 0; i < box(form, 6)->count(); ++i)
        items << box(form, 6)->itemText(i);
    EXPECT_EQ(items, QStringList({"Выкл", "Низкое", "Среднее", "Высокое"}));
    EXPECT_EQ(box(form, 1)->itemText(3), QStringLiteral("Максимальное"));
    EXPECT_FALSE(box(form, 1)->isEditable());
    EXPECT_EQ(box(form, 1)->view()->sizeHintForRow(0), 13);

    // The focus chain also links widgets that are not combo boxes, so the inner loop skips those
    // until it meets the next one. The chain is circular, so the search ends even when the order
    // is wrong; it then lands on an unexpected box and the comparison fails.
    QWidget *at = box(form, 1);
    for (int number = 2; number <= box_count; ++number) {
        do
            at = at->nextInFocusChain();
        while (!qobject_cast<QComboBox *>(at));
        EXPECT_EQ(at, box(form, number)) << "tab stop after ComboBox" << number - 1;
    }
}

TEST_F(LauncherWindow, EscapeAndEnterActWhicheverControlHasTheFocus) {
    TForm1 form(platform);
    form.show();
    std::vector<QWidget *> targets{&form};
    for (int number = 1; number <= box_count; ++number)
        targets.push_back(box(form, number));
    // Each round sends one Escape and two Enter keys, the main one and the keypad one. After round
    // 3 that makes 3 end requests and 6 messages. The fake only counts end requests, so the same
    // form can go on receiving keys.
    int presses = 0;
    for (QWidget *target : targets) {
        // With no focused child, key events go to the window itself. focusWidget() must not be
        // null here, which relies on show() having given some control the focus.
        if (target == &form)
            form.focusWidget()->clearFocus(); // the window itself receives keys
        else
            target->setFocus();
        press(form, Qt::Key_Escape);
        press(form, Qt::Key_Return);
        press(form, Qt::Key_Enter);
        ++presses;
        EXPECT_EQ(platform.end_requests, presses) << target->objectName().toStdString();
        // Enter runs Continue, which here stops at the missing engine.
        EXPECT_EQ(platform.messages.size(), 2u * presses) << target->objectName().toStdString();
    }
    EXPECT_EQ(platform.message_texts().back(), "Failed to start hl.exe!");
}

TEST_F(LauncherWindow, OtherKeysDoNothingButReachTheControl) {
    TForm1 form(platform);
    form.show();
    box(form, 5)->setFocus();
    press(form, Qt::Key_Down);
    // The index can only rise by one if the preset's entry for this box is not the last in its
    // list.
    EXPECT_EQ(box(form, 5)->currentIndex(), preset_choices(initial_level).box(5) + 1);
    EXPECT_EQ(platform.end_requests, 0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(LauncherWindow, ChoosingALevelOverwritesEveryOptionBox) {
    TForm1 form(platform);
    form.show();
    // The player first sets options by hand ...
    box(form, 3)->setFocus();
    press(form, Qt::Key_Up);
    box(form, 7)->setFocus();
    press(form, Qt::Key_Up);
    EXPECT_EQ(form.current_choices().box(level_box), initial_level); // options never change the level
    // ... then picks the level above: all ten follow its row.
    box(form, 1)->setFocus();
    // The initial level is 2, so Down gives 3, and the three Up presses below pass through 2 and 1
    // to 0.
    press(form, Qt::Key_Down);
    EXPECT_EQ(form.current_choices(), preset_choices(3));
    press(form, Qt::Key_Up);
    press(form, Qt::Key_Up);
    press(form, Qt::Key_Up);
    EXPECT_EQ(form.current_choices(), preset_choices(0));
}

TEST_F(LauncherWindow, SetupAfterAStoredRunShowsTheStoredChoices) {
    // Stored level "low" with options nothing like its preset row.
    Choices stored = preset_choices(3);
    // The options come from row 3 while the level says 0. If loading the level also applied its
    // preset, row 0 would replace them and the comparison with stored would fail.
    stored.box(level_box) = 0;
    stored.box(4) = 0;
    store_previous_run(stored);
    // The stored run flag alone would lead to an automatic start; the switch is what keeps this in
    // Window mode.
    platform.command_line_text = platform.launcher_path_text + " -setup";

    TForm1 form(platform);
    EXPECT_EQ(form.auto_start(), StartMode::Window);
    form.show();
    EXPECT_EQ(form.current_choices(), stored);
    EXPECT_TRUE(platform.starts.empty());
}

TEST_F(LauncherWindow, StoredRunStartsTheEngineWithoutShowingTheWindow) {
    store_previous_run(preset_choices(1));
    install_engine();
    // Settings and engine must both be in place by now, since the start happens inside the
    // constructor: the checks below pass without show() or an event loop.
    TForm1 form(platform);
    EXPECT_EQ(form.auto_start(), StartMode::Automatic);
    EXPECT_TRUE(form.application_ended());
    EXPECT_EQ(platform.end_requests, 1);
    ASSERT_EQ(platform.starts.size(), 1u);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(fs::exists(root / "gfx.cfg"));
}

// The window after a stopped automatic start is the first run's: its
// caption and colour, and a Continue that writes gfx.cfg and stores what
// the player chose there.
TEST_F(LauncherWindow, FailedAutomaticStartShowsAWindowThatKeepsThePlayersChoices) {
    Choices stored = preset_choices(1);
    store_previous_run(stored);
    write_text(root / "gfx.cfg", "from the last time the window was used");
    TForm1 form(platform);
    EXPECT_EQ(platform.message_texts(), std::vector<std::string>{"Failed to start hl.exe!"});
    EXPECT_FALSE(form.application_ended());
    EXPECT_EQ(form.auto_start(), StartMode::Window);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nightwell: Emberfall"));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(77, 77, 77));
    form.show();
    EXPECT_EQ(form.current_choices(), stored);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(NW_BINARY_DIR "/launcher_window_after_failed_start.png")));

    // The player picks "Максимальное" and continues.
    install_engine();
    box(form, 1)->setFocus();
    press(form, Qt::Key_Down);
    press(form, Qt::Key_Down);
    EXPECT_EQ(box(form, 1)->currentText(), QStringLiteral("Максимальное"));
    press(form, Qt::Key_Return);
    EXPECT_TRUE(form.application_ended());
    EXPECT_EQ(platform.starts.size(), 1u);
    EXPECT_EQ(read_text(root / "gfx.cfg"), GfxConfigText(preset_choices(3)));
    EXPECT_EQ(platform.settings, all_stored(preset_choices(3)));
}

TEST_F(LauncherWindow, EnterFromTheWindowContinuesWithTheShownChoices) {
    install_engine();
    TForm1 form(platform);
    form.show();
    box(form, 1)->setFocus();
    // One step up from the initial level 2 gives level 1, which is what both the MEDIUM heading
    // and the stored "1" below depend on.
    press(form, Qt::Key_Up);
    press(form, Qt::Key_Return);
    EXPECT_TRUE(form.application_ended());
    // Only the first 120 bytes are searched, so the quality name has to stand in the heading of
    // the file.
    EXPECT_EQ(read_text(root / "gfx.cfg").substr(0, 120).find("// MEDIUM QUALITY") != std::string::npos, true);
    EXPECT_EQ(platform.settings["Settings/Setting1"], "1");
    EXPECT_EQ(platform.settings["Settings/NotFirstRun"], "1");
}

// The open list has the keyboard, yet Esc and Enter act as on its box:
// Esc ends the launcher, Enter picks the highlighted item and continues.
TEST_F(LauncherWindow, EscapeAndEnterActWhileABoxsListIsOpen) {
    for (int number = 1; number <= box_count; ++number) {
        FakePlatform quits = platform; // the same installation, nothing recorded yet
        TForm1 form(quits);
        form.show();
        QTest::keyClick(open_list(box(form, number)), Qt::Key_Escape);
        EXPECT_EQ(quits.end_requests, 1) << "ComboBox" << number;
        EXPECT_TRUE(quits.messages.empty()) << "ComboBox" << number;
    }

    install_engine();
    TForm1 form(platform);
    form.show();
    QWindow *list = open_list(box(form, 1));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(box(form, 1)->view()->isVisible());
    EXPECT_TRUE(form.application_ended());
    EXPECT_EQ(platform.end_requests, 1);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(read_text(root / "gfx.cfg"), GfxConfigText(preset_choices(3)));
    EXPECT_EQ(platform.settings, all_stored(preset_choices(3)));
}

TEST_F(LauncherWindow, FadesInToFullOpacityAfterTwentyFiveTicks) {
    TForm1 form(platform);
    QTimer *timer = form.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 10);
    EXPECT_EQ(form.opacity(), 0);
    // Ticks are delivered by hand, so no clock is involved.
    QTimerEvent tick(timer->timerId());
    // Each tick adds 10, so 24 ticks reach 240. The next would give 250, but the last step goes
    // straight to 255 and stops the timer.
    for (int i = 1; i <= 24; ++i)
        QCoreApplication::sendEvent(timer, &tick);
    EXPECT_EQ(form.opacity(), 240);
    EXPECT_TRUE(timer->isActive());
    QCoreApplication::sendEvent(timer, &tick);
    EXPECT_EQ(form.opacity(), 255);
    EXPECT_DOUBLE_EQ(form.windowOpacity(), 1.0);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(LauncherWindow, ActionLabelsLightUpUnderTheMouseAndActOnClick) {
    TForm1 form(platform);
    form.show();
    // The pointer first arrives over the bare background.
    QTest::mouseMove(form.windowHandle(), QPoint(2, 2));
    for (const char *name : {"Label1", "Label2", "Label15"}) {
        QLabel *action = label(form, name);
        hover(form, action);
        EXPECT_EQ(text_colour(action), white_colour) << name;
        // Moving on to a combo box makes the pointer leave the label, which must restore its
        // resting colour before the next label is tried.
        hover(form, box(form, 5));
        EXPECT_EQ(text_colour(action), aqua_colour) << name;
    }

    click(form, label(form, "Label15"));
    // A fatal check, because the lines below index opened[0].
    ASSERT_EQ(platform.opened.size(), 1u);
    EXPECT_EQ(platform.opened[0].file, "https://brassmoor.example/nightwell/");
    EXPECT_EQ(platform.opened[0].parameters, "");
    EXPECT_EQ(platform.opened[0].directory, "");
    EXPECT_TRUE(platform.starts.empty());
    click(form, label(form, "Label1"));
    EXPECT_EQ(platform.message_texts(), std::vector<std::string>{"Failed to start hl.exe!"});
    // Checked before Label2 is clicked, so that the single end request counted afterwards can only
    // come from that click.
    EXPECT_EQ(platform.end_requests, 0);
    click(form, label(form, "Label2"));
    EXPECT_EQ(platform.end_requests, 1);
}

// Each label acts once for a double click: the title opens one page,
// Continue stops once at the missing engine, Exit asks once to end.
TEST_F(LauncherWindow, DoubleClickOnAnActionLabelActsOnce) {
    struct Case {
        const char *label;
        std::size_t opened, messages;
        int end_requests;
    };
    for (const Case &c : {Case{"Label15", 1, 0, 0}, Case{"Label1", 0, 1, 0}, Case{"Label2", 0, 0, 1}}) {
        FakePlatform clicked = platform; // the same installation, nothing recorded yet
        TForm1 form(clicked);
        form.show();
        double_click(form, label(form, c.label));
        EXPECT_EQ(clicked.opened.size(), c.opened) << c.label;
        EXPECT_EQ(clicked.messages.size(), c.messages) << c.label;
        EXPECT_EQ(clicked.end_requests, c.end_requests) << c.label;
        // A click after the double click is a click again.
        click(form, label(form, "Label15"));
        EXPECT_EQ(clicked.opened.size(), c.opened + 1) << c.label;
    }
}

} // namespace
} // namespace launcher::testing
