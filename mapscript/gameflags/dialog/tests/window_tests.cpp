// window_tests.cpp - the real game flags dialog, headless: driven through its
// widgets as a user would, pictured, and opened through VM_Legend of the
// built plug-in.
#include "flags_dialog_window.h"
#include "plugin_fixture.h"
#include "table_store.h"

#include "gameflags/flag_store.h"
#include "gameflags/legend_store.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using control = flags_dialog_control;

// One application for the whole program, as a host has; never destroyed,
// since the toolkit may not be torn down from a static destructor.
QApplication &app() {
    // These are static because QApplication keeps references to argc and argv and reads them as
    // long as it lives; locals would dangle once this function returned.
    static int argc = 1;
    static char name[] = "legend_window_tests";
    static char *argv[] = {name, nullptr};
    // Built by the first call only; later calls return the same object, as Qt allows one
    // application object per process.
    static QApplication *instance = new QApplication(argc, argv);
    return *instance;
}

// Fixture for the tests that drive the dialog directly. The flags live in one program-wide store,
// so it is emptied before and after each test; a flag left behind would show up as an extra row in
// the next one.
class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because Qt refuses to build a widget before the application object exists.
        app();
        flag_clear();
    }
    void TearDown() override { flag_clear(); }

    // Opens the dialog over the store as it is now.
    void open() {
        // Tests set their flags before calling this, so that the rows are there when the dialog is
        // made.
        window = std::make_unique<flags_dialog_window>(store, nullptr);
        window->show();
        // Lets the pending show and layout events run, so that the widgets have their real
        // geometry before a click is aimed at them.
        QApplication::processEvents();
    }

    QListWidget *list() const { return static_cast<QListWidget *>(window->widget_of(control::list)); }
    // The cast is unchecked: the id must be that of a line edit here, and that of a radio button
    // in the next helper.
    QLineEdit *field(control id) const { return static_cast<QLineEdit *>(window->widget_of(id)); }
    QRadioButton *radio(control id) const { return static_cast<QRadioButton *>(window->widget_of(id)); }
    QWidget *button(control id) const { return window->widget_of(id); }

    std::vector<std::string> rows() const {
        std::vector<std::string> texts;
        for (int i = 0; i < list()->count(); ++i)
            texts.push_back(list()->item(i)->text().toStdString());
        return texts;
    }
    // Gives "(none)" instead of an empty text, so a missing selection cannot be mistaken for a row
    // without text.
    std::string selected_row() const {
        auto selected = list()->selectedItems();
        return selected.isEmpty() ? "(none)" : selected.first()->text().toStdString();
    }
    std::string text(control id) const { return field(id)->text().toStdString(); }
    bool on(control id) const { return radio(id)->isChecked(); }

    void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Takes the row's whole text as UTF-8, which must match exactly one row. A failed assertion
    // leaves only this helper; the calling test goes on.
    void click_row(const std::string &row) {
        auto found = list()->findItems(QString::fromStdString(row), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << row;
        QRect at = list()->visualItemRect(found.first());
        // Item rectangles are in viewport coordinates, so the click has to go to the viewport and
        // not to the list widget around it.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at.center());
    }
    void type(control id, const char *keys) { QTest::keyClicks(field(id), keys); }
    // Key presses carrying letters beyond Latin-1, as a keyboard layout
    // delivers them (keyClicks passes Latin-1 only).
    void type_unicode(control id, const QString &letters) {
        for (QChar letter : letters) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            // sendEvent delivers at once and does not take ownership, so an event on the stack is
            // fine.
            QApplication::sendEvent(field(id), &press);
        }
    }
    // Deletes key by key, so the dialog sees each shorter text down to the empty one, as with a
    // user. Backspace works leftwards: the cursor must stand at the end of the text or the loop
    // never finishes.
    void erase(control id) {
        while (!field(id)->text().isEmpty())
            QTest::keyClick(field(id), Qt::Key_Backspace);
    }

    // Declared before the window, which refers to it: members are destroyed in reverse order, so
    // the window goes first.
    table_store store{legend_store()};
    std::unique_ptr<flags_dialog_window> window;
};

TEST_F(Dialog, RowsShowValuesAndExpirationsSortedByText) {
    flag_set("keys", 2, 7);
    flag_set("door", 1, 0);
    flag_set("Old", 5, 123);
    flag_set("gate", 0, 0);
    open();
    // The order ignores case: by bytes, "Old" would come first, as 'O' sorts before 'd'.
    // Expirations are padded to two digits, 7 giving 07, while 123 stays whole and 0 shows no
    // suffix.
    EXPECT_EQ(rows(), (std::vector<std::string>{"door = TRUE", "gate = FALSE", "keys = 2 [exp. 07]",
                                                "Old = 5 [exp. 123]"}));
    EXPECT_EQ(selected_row(), "(none)");
    EXPECT_TRUE(on(control::radio_false));
    EXPECT_FALSE(on(control::radio_true));
    EXPECT_TRUE(static_cast<QPushButton *>(button(control::ok))->isDefault());
}

TEST_F(Dialog, SelectingARowLoadsItIntoTheFields) {
    flag_set("door", 1, 0);
    flag_set("gate", 0, 0);
    flag_set("keys", 2, 7);
    open();
    struct Case {
        const char *row;
        bool true_on, false_on;
        const char *value, *expiration, *name;
    } cases[] = {
        {"door = TRUE", true, false, "", "", "door"},
        {"keys = 2 [exp. 07]", false, false, "2", "07", "keys"},
        {"gate = FALSE", false, true, "", "", "gate"},
    };
    // The order matters: "keys" holds a number and must switch off the True left by "door", then
    // "gate" must empty the value and expiration that "keys" filled in.
    for (const Case &c : cases) {
        click_row(c.row);
        EXPECT_EQ(on(control::radio_true), c.true_on) << c.row;
        EXPECT_EQ(on(control::radio_false), c.false_on) << c.row;
        EXPECT_EQ(text(control::value), c.value) << c.row;
        EXPECT_EQ(text(control::expiration), c.expiration) << c.row;
        EXPECT_EQ(text(control::name), c.name) << c.row;
    }
    erase(control::name);
    EXPECT_EQ(selected_row(), "(none)") << "an empty name drops the selection";
}

TEST_F(Dialog, ClickingTheSelectedRowAgainThrowsEditsAway) {
    flag_set("keys", 2, 7);
    open();
    click_row("keys = 2 [exp. 07]");
    // Typing continues behind the loaded text, so the name now reads "keyszz".
    type(control::name, "zz");
    type(control::expiration, "1");
    click(radio(control::radio_true));
    click_row("keys = 2 [exp. 07]");
    EXPECT_EQ(text(control::name), "keys");
    EXPECT_EQ(text(control::expiration), "07");
    EXPECT_EQ(text(control::value), "2");
    EXPECT_FALSE(on(control::radio_true));
    EXPECT_FALSE(on(control::radio_false));
}

// Names are single-byte Windows-1251 texts: the dialog shows their letters
// and hands back the very bytes, so a Cyrillic flag can be found, changed and
// deleted, and one typed in is stored in the code page.
TEST_F(Dialog, CyrillicNamesKeepTheirBytes) {
    const std::string door = "\xE4\xE2\xE5\xF0\xFC"; // "dver'" (door) in Windows-1251
    const std::string key = "\xEA\xEB\xFE\xF7";       // "klyuch" (key)
    flag_set(door.c_str(), 3, 0);
    open();
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text(), QString::fromUtf8("\u0434\u0432\u0435\u0440\u044c = 3"));
    // list_row gives the code page bytes, where the item's own text above is Unicode.
    EXPECT_EQ(window->list_row(0), door + " = 3");

    click_row(list()->item(0)->text().toStdString());
    EXPECT_EQ(window->text(control::name), door);
    EXPECT_EQ(field(control::name)->text(), QString::fromUtf8("\u0434\u0432\u0435\u0440\u044c"));
    erase(control::value);
    type(control::value, "4");
    click(button(control::set_flag));
    // Looked up by the original bytes: had the name come back from the field in another encoding,
    // Set would have added a second flag and this one would still be 3.
    EXPECT_EQ(flag_value(door.c_str()), 4) << "Set changes the flag, it makes no new one";
    EXPECT_EQ(store.flags().size(), 1u);
    click(button(control::delete_flag));
    EXPECT_EQ(flag_index(door.c_str()), -1);

    // Four letters of the code page and then U+00E9, which Windows-1251 lacks; hence the single
    // '?' after the key's bytes below.
    type_unicode(control::name, QString::fromUtf8("\u043a\u043b\u044e\u0447\u00e9"));
    click(radio(control::radio_true));
    click(button(control::set_flag));
    EXPECT_EQ(flag_value((key + "?").c_str()), 1) << "a letter outside the code page is stored as '?'";
}

TEST_F(Dialog, TheValueFieldAndTheRadioButtonsFollowEachOther) {
    open();
    type(control::value, "5");
    EXPECT_FALSE(on(control::radio_true));
    EXPECT_FALSE(on(control::radio_false));
    // Emptying the value field by hand selects False, the state that the click on True below has
    // to survive.
    erase(control::value);
    EXPECT_TRUE(on(control::radio_false));

    type(control::value, "5");
    // The click empties the field, and that is itself a change of the value; it must not be taken
    // for the user's erasing above, which chose False.
    click(radio(control::radio_true));
    EXPECT_EQ(text(control::value), "");
    EXPECT_TRUE(on(control::radio_true)) << "emptying the field must not turn True off again";
    EXPECT_FALSE(on(control::radio_false));
    click(radio(control::radio_true)); // already on: stays on
    EXPECT_TRUE(on(control::radio_true));
    type(control::value, "7");
    EXPECT_FALSE(on(control::radio_true)) << "typing after the click counts again";
}

TEST_F(Dialog, SetFlagWithAnEmptyExpirationStoresZeroAndSelectsTheNewRow) {
    flag_set("door", 0, 4);
    flag_set("alarm", 1, 0);
    open();
    // No row is clicked: the typed name alone picks the existing flag. Its expiration of 4 must
    // become 0; a negative expiration passed to flag_set would have kept the 4.
    type(control::name, "door");
    click(radio(control::radio_true));
    click(button(control::set_flag));
    EXPECT_EQ(flag_value("door"), 1);
    EXPECT_EQ(flag_expiration("door"), 0);
    EXPECT_EQ(selected_row(), "door = TRUE");

    // The name field still holds "door", so this makes "doorx", a name not yet in the store.
    type(control::name, "x");
    erase(control::expiration);
    type(control::expiration, "3");
    type(control::value, "12");
    click(button(control::set_flag));
    EXPECT_EQ(flag_value("doorx"), 12);
    EXPECT_EQ(flag_expiration("doorx"), 3);
    EXPECT_EQ(selected_row(), "doorx = 12 [exp. 03]");
}

TEST_F(Dialog, ABlankInANameCutsWhatSelectingAndDeletingSee) {
    flag_set("my", 1, 0);
    flag_set("my flag", 3, 0);
    open();
    click_row("my flag = 3");
    // The name is read from the row's text only up to the first blank, so Delete acts on "my"
    // although the row clicked was "my flag".
    EXPECT_EQ(text(control::name), "my");
    click(button(control::delete_flag));
    EXPECT_EQ(flag_index("my"), -1);
    EXPECT_EQ(flag_value("my flag"), 3);
    EXPECT_EQ(rows(), std::vector<std::string>{"my flag = 3"});
    EXPECT_EQ(text(control::name), "");
    EXPECT_EQ(selected_row(), "(none)");
}

TEST_F(Dialog, EscapeLeavesItOpenAndOkClosesIt) {
    open();
    // Hidden again so that run() does the showing itself.
    window->hide();
    bool open_after_escape = false;
    // run() blocks until the dialog closes, so the key press and the click are queued beforehand
    // and happen inside its event loop.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(window.get(), Qt::Key_Escape);
        open_after_escape = window->isVisible();
        click(button(control::ok));
    });
    EXPECT_EQ(window->run(), 0);
    EXPECT_TRUE(open_after_escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Dialog, PictureOfTheOpenDialog) {
    // Between them the flags cover the row forms: TRUE, FALSE, a number, and short and long
    // expirations.
    flag_set("door_open", 1, 0);
    flag_set("generator_on", 0, 0);
    flag_set("keys", 3, 2);
    flag_set("visits", 12, 123);
    flag_set("\xE4\xE2\xE5\xF0\xFC_\xEF\xEE\xE4\xE2\xE0\xEB\xE0", 1, 5); // a Cyrillic name, Windows-1251
    open();
    click_row("keys = 3 [exp. 02]");
    QApplication::processEvents();
    QString path = NW_BINARY_DIR "/mapscript_legend_dialog.png";
    // Only the saving is checked; the pixels are compared with nothing.
    ASSERT_TRUE(window->grab().save(path)) << path.toStdString();
}

TEST(Legend, VmLegendShowsTheDialogOfThePluginsFlagsAndReturnsOneWhenClosed) {
    app();
    loaded_plugin plugin;
    ASSERT_TRUE(plugin.loaded());
    // The flag goes in through the plug-in, whose dialog is the one opened here, not through this
    // program's flag_set.
    plugin.restore_flag("from_plugin", 4, 0);
    std::vector<std::string> shown;
    // Queued first, as legend() returns only after the dialog is closed; the timer fires in the
    // modal loop.
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // If no list is found, `shown` stays empty and the comparison below fails.
        auto *rows = modal->findChild<QListWidget *>();
        for (int i = 0; rows && i < rows->count(); ++i)
            shown.push_back(rows->item(i)->text().toStdString());
        for (auto *ok : modal->findChildren<QPushButton *>())
            if (ok->text() == "OK")
                QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(plugin.legend(), 1);
    EXPECT_EQ(shown, std::vector<std::string>{"from_plugin = 4"});
    EXPECT_EQ(loaded_plugin::console, "");
}

} // namespace
