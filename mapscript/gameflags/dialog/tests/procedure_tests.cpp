// procedure_tests.cpp - the game flags dialog without a window: row texts,
// reading rows and number fields back, the list's order, and the procedure
// over recording controls that keep the dialog manager's rules.
#include "flag_row_text.h"
#include "flags_dialog_procedure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using control = flags_dialog_control;
using notice = flags_dialog_notice;

// Only 1 and 0 are shown as words, other values as decimals. An expiration of 0 adds nothing to
// the row, and smaller ones are padded to two digits, so 7 gives "07".
TEST(FlagRowText, ShowsBooleansNumbersAndExpirations) {
    struct Case {
        flag_entry flag;
        const char *row;
    } cases[] = {
        {{"door_open", 1, 0}, "door_open = TRUE"},
        {{"door_open", 0, 0}, "door_open = FALSE"},
        {{"keys", 2, 0}, "keys = 2"},
        {{"debt", -5, 0}, "debt = -5"},
        {{"keys", 3, 2}, "keys = 3 [exp. 02]"},
        {{"seen", 1, 7}, "seen = TRUE [exp. 07]"},
        {{"seen", 0, 123}, "seen = FALSE [exp. 123]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(flag_row_text(c.flag), c.row);
}

// The expiration comes back as text with its padding. A name ends at its first blank, so "my flag
// = 4" yields "my" but still the value 4, and a row without a value reads as a number with empty
// text.
TEST(FlagRowText, ReadsRowsBackAsTheFieldsTakeThem) {
    struct Case {
        const char *row;
        row_value_kind kind;
        const char *value, *expiration, *name;
    } cases[] = {
        {"door = TRUE", row_value_kind::true_value, "", "", "door"},
        {"door = FALSE [exp. 07]", row_value_kind::false_value, "", "07", "door"},
        {"keys = 3 [exp. 123]", row_value_kind::number, "3", "123", "keys"},
        {"debt = -5", row_value_kind::number, "-5", "", "debt"},
        {"my flag = 4", row_value_kind::number, "4", "", "my"},
        {"broken", row_value_kind::number, "", "", "broken"},
        {"x =", row_value_kind::number, "", "", "x"},
    };
    for (const Case &c : cases) {
        parsed_row row = parse_flag_row(c.row);
        EXPECT_EQ(row.kind, c.kind) << c.row;
        EXPECT_EQ(row.value, c.value) << c.row;
        EXPECT_EQ(row.expiration, c.expiration) << c.row;
        EXPECT_EQ(row.name, c.name) << c.row;
    }
}

// Leading blanks and a minus sign are accepted, but anything else beside the digits makes the
// whole text 0, as in "5x" or "+5". A number beyond 32 bits also gives 0 and is not clamped.
TEST(FlagRowText, NumberFieldsReadAsSignedDecimalOrZero) {
    struct Case {
        const char *text;
        int32_t value;
    } cases[] = {{"", 0},  {"12", 12},  {"-7", -7},  {"  5", 5},          {"5x", 0},
                 {"+5", 0}, {"-", 0},   {"1 2", 0},  {"99999999999", 0}, {"-2147483648", INT32_MIN}};
    // The quotes make blanks in the text visible in a failure message.
    for (const Case &c : cases)
        EXPECT_EQ(read_dialog_int(c.text), c.value) << '"' << c.text << '"';
}

// With case ignored the two alpha rows differ only after the equals sign, where FALSE sorts before
// TRUE.
TEST(FlagRowText, ListOrderIgnoresCase) {
    std::vector<std::string> rows = {"beta = 1", "Alpha = TRUE", "alpha = FALSE", "Gamma = 2"};
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return list_row_before(a, b); });
    EXPECT_EQ(rows, (std::vector<std::string>{"alpha = FALSE", "Alpha = TRUE", "beta = 1", "Gamma = 2"}));
}

// Windows-1251 names sort after Latin ones, their capitals with their small
// letters ("\xC1" is the capital of "\xE1", "\xA8" of "\xB8").
TEST(FlagRowText, ListOrderPutsCyrillicAfterLatinAndIgnoresItsCase) {
    // The digits decide between rows whose letters differ only in case: "\xA8 = 5" precedes "\xB8
    // = 6" because 5 is less than 6.
    std::vector<std::string> rows = {"\xE2 = 1", "\xC1 = 2", "z = 3", "\xE1 = 4", "\xA8 = 5", "\xB8 = 6"};
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return list_row_before(a, b); });
    EXPECT_EQ(rows, (std::vector<std::string>{"z = 3", "\xA8 = 5", "\xB8 = 6", "\xC1 = 2", "\xE1 = 4", "\xE2 = 1"}));
}

// ---- the procedure over recording controls

class recording_controls : public flags_dialog_controls {
public:
    // Set after construction, because the procedure itself needs the controls first. set_text,
    // type and click use it unchecked.
    flags_dialog_procedure *procedure = nullptr;
    std::map<control, std::string> texts;
    std::map<control, check_state> checks;
    std::vector<std::string> rows;
    int selection = -1;
    int beeps = 0;
    // Starts at -1 so that a close with result 0 can be told from no close at all.
    int closed_with = -1;

    std::string text(control field) const override { return texts.count(field) ? texts.at(field) : ""; }
    // The text is stored before the notice goes out, so the procedure reads the new content when
    // it is re-entered from its own call. The Qt window's set_text keeps the same order.
    void set_text(control field, std::string_view text) override {
        texts[field] = std::string(text);
        procedure->command(field, notice::changed);
    }
    check_state check(control radio) const override {
        return checks.count(radio) ? checks.at(radio) : check_state::off;
    }
    // Unlike set_text this sends no notice, and it leaves the partner button as it was.
    void set_check(control radio, check_state state) override { checks[radio] = state; }
    void list_clear() override {
        rows.clear();
        selection = -1;
    }
    // Rows go in at their sorted place, equal ones after those already there. The selection index
    // is not moved along, so a row has to be selected after the list is filled.
    void list_add(std::string_view row) override {
        auto at = std::upper_bound(rows.begin(), rows.end(), std::string(row),
                                   [](const auto &a, const auto &b) { return list_row_before(a, b); });
        rows.insert(at, std::string(row));
    }
    int list_count() const override { return static_cast<int>(rows.size()); }
    // at() throws for a row outside the list, so a wrong index, -1 included, fails the test.
    std::string list_row(int row) const override { return rows.at(static_cast<size_t>(row)); }
    int list_selection() const override { return selection; }
    // A row out of range removes the selection.
    void list_select(int row) override { selection = row >= 0 && row < list_count() ? row : -1; }
    void beep() override { ++beeps; }
    void repaint() override {}
    void close(int result) override { closed_with = result; }

    // What a user does.
    void type(control field, const std::string &text) {
        texts[field] = text;
        procedure->command(field, notice::changed);
    }
    void click(control id) {
        // The radio pair is switched before the notice, as flags_dialog_window::radio_clicked
        // does, so the procedure already sees the new state.
        if (id == control::radio_true || id == control::radio_false) {
            checks[id] = check_state::on;
            checks[id == control::radio_true ? control::radio_false : control::radio_true] = check_state::off;
        }
        procedure->command(id, notice::clicked);
    }
};

class memory_store : public flags_dialog_store {
public:
    std::vector<flag_entry> entries;
    std::vector<std::string> removed;
    // Holds the arguments of each set() call in order, including those that overwrite an existing
    // flag.
    std::vector<flag_entry> sets;

    std::vector<flag_entry> flags() const override { return entries; }
    void set(const std::string &name, int32_t value, int32_t expiration) override {
        sets.push_back({name, value, expiration});
        // A known flag is replaced where it stands; a new one goes to the front, which keeps the
        // list newest first.
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto &f) { return f.name == name; });
        if (it == entries.end())
            entries.insert(entries.begin(), {name, value, expiration});
        else
            *it = {name, value, expiration};
    }
    void remove(const std::string &name) override {
        // Recorded even when no such flag exists, so a test can tell that the call was made.
        removed.push_back(name);
        std::erase_if(entries, [&](const auto &f) { return f.name == name; });
    }
};

class Procedure : public ::testing::Test {
protected:
    void SetUp() override {
        // Filled before initialize(), which reads the store into the list. The names are
        // deliberately out of alphabetical order.
        store.entries = {{"zeta", 1, 0}, {"keys", 3, 2}, {"Alpha", 0, 0}};
        controls.procedure = &procedure;
        procedure.initialize();
    }
    recording_controls controls;
    memory_store store;
    // Declared after the controls and the store because it holds references to both: members are
    // built in this order and destroyed in reverse.
    flags_dialog_procedure procedure{controls, store};
};

TEST_F(Procedure, EmptyNamesBeepAndChangeNothing) {
    controls.click(control::set_flag);
    controls.type(control::name, " spaced");
    controls.click(control::delete_flag); // cut at its first blank: empty
    // One beep for the untouched, empty name field and one for " spaced", whose leading blank
    // leaves nothing of the name.
    EXPECT_EQ(controls.beeps, 2);
    EXPECT_TRUE(store.sets.empty());
    EXPECT_TRUE(store.removed.empty());
}

// A radio that is on outranks the value field, so "9" with False on stores 0. With both off the
// field counts, and text that is no number stores 0.
TEST_F(Procedure, SetFlagTakesTheValueFromTheRadiosOrTheField) {
    struct Case {
        check_state true_on, false_on;
        const char *value, *expiration;
        int32_t stored_value, stored_expiration;
    } cases[] = {
        {check_state::on, check_state::off, "", "", 1, 0},
        {check_state::off, check_state::on, "9", "4", 0, 4},
        {check_state::off, check_state::off, "42", "-3", 42, -3},
        {check_state::off, check_state::off, "junk", "x", 0, 0},
    };
    for (const Case &c : cases) {
        controls.type(control::name, "flag");
        // Written straight into the map instead of through type(), so no change notice reaches the
        // procedure and disturbs the prepared state.
        controls.texts[control::value] = c.value;
        controls.texts[control::expiration] = c.expiration;
        controls.checks[control::radio_true] = c.true_on;
        controls.checks[control::radio_false] = c.false_on;
        controls.click(control::set_flag);
        // Stops the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(store.sets.empty());
        EXPECT_EQ(store.sets.back().value, c.stored_value) << c.value;
        EXPECT_EQ(store.sets.back().expiration, c.stored_expiration) << c.expiration;
    }
}

TEST_F(Procedure, NamesAreReadUpTo62Characters) {
    controls.type(control::name, std::string(70, 'n'));
    controls.click(control::set_flag);
    ASSERT_EQ(store.sets.size(), 1u);
    EXPECT_EQ(store.sets[0].name, std::string(62, 'n'));
    // The new row must be selected after the set, or list_row would throw on -1. It shows FALSE
    // because the radios are off and the empty value field reads as 0.
    EXPECT_EQ(controls.list_row(controls.selection), std::string(62, 'n') + " = FALSE");
}

TEST_F(Procedure, OkClosesWithResultZero) {
    controls.click(control::ok);
    // Differs from the initial -1, so this also proves that close() was called.
    EXPECT_EQ(controls.closed_with, 0);
}

} // namespace
