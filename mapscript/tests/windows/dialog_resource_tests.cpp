// dialog_resource_tests.cpp - dialog 101 as mapscript.dll carries it: the
// extended dialog template read back from the DLL's resources and compared
// with the dialog's layout table (the one the Qt window on Linux is built
// from) and with the styles each control must have.
#include "flags_dialog_template.h"
#include "os/module.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string plugin_path = NW_PLUGIN_DIR "/mapscript.dll";

// ---- reading a DLGTEMPLATEEX ---------------------------------------------

struct template_control {
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int id = 0;
    std::string window_class;
    std::string text;
};

// Positions and sizes, here and in each control, stay in the dialog units the template stores and
// are never converted to pixels. Controls keep the template's order, which the layout test relies
// on when it pairs them with the table by index.
struct dialog_template {
    DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    int font_points = 0;
    std::string font;
    std::vector<template_control> controls;
};

// A cursor over a block of bytes that never reads past its end. A failure is sticky: once ok_ is
// false nothing sets it back, so a caller can read a run of fields and check ok() once afterwards.
// A read that does not fit gives zero and leaves the cursor where it was.
class template_reader {
public:
    template_reader(const unsigned char *data, std::size_t size) : at_(data), end_(data + size) {}

    bool ok() const { return ok_; }
    WORD word() { return read<WORD>(); }
    DWORD dword() { return read<DWORD>(); }
    short coordinate() { return read<short>(); }
    // Rounds the address itself, not the offset from the start of the template. The two agree only
    // while the data begins on such a boundary.
    void align(std::size_t to) {
        while (ok_ && reinterpret_cast<std::uintptr_t>(at_) % to)
            skip(1);
    }
    void skip(std::size_t n) {
        if (static_cast<std::size_t>(end_ - at_) < n)
            ok_ = false;
        else
            at_ += n;
    }
    std::string text() {
        std::string out;
        // Stops at the terminating zero, which it consumes, or when the data runs out. Characters
        // outside ASCII become '?', so a comparison can only be exact for ASCII text.
        for (WORD c = word(); ok_ && c; c = word())
            out += c < 0x80 ? static_cast<char>(c) : '?';
        return out;
    }
    // A name or an ordinal: empty, 0xFFFF plus a number, or a text.
    std::string name_or_ordinal() {
        // Looked at without consuming it, because an ordinary text starts with this very character
        // and text() has to read it again.
        const WORD first = peek();
        if (first == 0) {
            word();
            return "";
        }
        if (first == 0xFFFF) {
            word();
            return ordinal_name(word());
        }
        return text();
    }

private:
    template <class T>
    T read() {
        T value{};
        if (static_cast<std::size_t>(end_ - at_) < sizeof value) {
            ok_ = false;
            return value;
        }
        // Copied bytewise, since a DWORD or WORD may lie at an address not aligned for its type.
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    WORD peek() {
        const unsigned char *keep = at_;
        const WORD value = word();
        at_ = keep;
        return value;
    }
    // Gives the predefined classes the same upper-case names that a template spelling them out
    // yields after upper(). Other ordinals stay recognisable in a failure message: 0x85 becomes
    // "#133".
    static std::string ordinal_name(WORD ordinal) {
        switch (ordinal) {
        case 0x80: return "BUTTON";
        case 0x81: return "EDIT";
        case 0x82: return "STATIC";
        case 0x83: return "LISTBOX";
        default: return "#" + std::to_string(ordinal);
        }
    }

    const unsigned char *at_;
    const unsigned char *end_;
    bool ok_ = true;
};

std::string upper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Fields are read strictly in their stored order; even unused ones must be consumed, or everything
// after them shifts. False means a wrong header or data that ended early, and `dialog` may then be
// partly filled.
bool read_dialog(const unsigned char *data, std::size_t size, dialog_template &dialog) {
    template_reader in(data, size);
    if (in.word() != 1 || in.word() != 0xFFFF) // version 1, extended template
        return false;
    in.dword(); // help id
    in.dword(); // extended style
    dialog.style = in.dword();
    const WORD count = in.word();
    dialog.x = in.coordinate();
    dialog.y = in.coordinate();
    dialog.width = in.coordinate();
    dialog.height = in.coordinate();
    in.name_or_ordinal(); // menu
    in.name_or_ordinal(); // window class
    dialog.caption = in.text();
    // The font fields exist only when this style bit is set. Reading them without it would swallow
    // the start of the first control.
    if (dialog.style & DS_SETFONT) {
        dialog.font_points = in.word();
        in.word(); // weight
        in.skip(2); // italic, character set
        dialog.font = in.text();
    }
    for (WORD i = 0; i < count && in.ok(); ++i) {
        template_control control;
        // Each control starts on a DWORD boundary, while the strings and creation data before it
        // can end on any WORD.
        in.align(4);
        in.dword(); // help id
        in.dword(); // extended style
        control.style = in.dword();
        control.x = in.coordinate();
        control.y = in.coordinate();
        control.width = in.coordinate();
        control.height = in.coordinate();
        control.id = static_cast<int>(in.dword());
        // Class names are compared without case, as the system does; a
        // resource compiler may also store the predefined ones as ordinals.
        control.window_class = upper(in.name_or_ordinal());
        control.text = in.name_or_ordinal();
        // The count word is read first and gives the number of bytes to pass over; zero skips
        // nothing.
        in.skip(in.word()); // creation data
        dialog.controls.push_back(control);
    }
    return in.ok();
}

// ---- what each kind of control must be -------------------------------------

struct kind_form {
    const char *window_class;
    // Button types are numbers in the low four bits, not separate flags, so they are masked and
    // compared whole. BS_AUTORADIOBUTTON is 9 and BS_DEFPUSHBUTTON is 1: testing for bit 1 alone
    // would accept a radio button as the default button.
    DWORD type_mask; // the bits that hold the control's type
    DWORD type;
    DWORD flags; // further styles it must have
};

kind_form form_of(template_kind kind) {
    switch (kind) {
    case template_kind::default_button: return {"BUTTON", 0x0F, BS_DEFPUSHBUTTON, WS_TABSTOP};
    case template_kind::button: return {"BUTTON", 0x0F, BS_PUSHBUTTON, WS_TABSTOP};
    case template_kind::group_box: return {"BUTTON", 0x0F, BS_GROUPBOX, 0};
    case template_kind::radio: return {"BUTTON", 0x0F, BS_AUTORADIOBUTTON, 0};
    case template_kind::list_box:
        // A zero mask with a zero type matches every style, so list boxes are judged by their
        // flags alone.
        return {"LISTBOX", 0, 0, LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP};
    // Here the mask demands that a bit be absent: the edit field must be single-line.
    case template_kind::edit: return {"EDIT", ES_MULTILINE, 0, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP};
    case template_kind::static_text: return {"STATIC", 0x1F, SS_LEFT, 0};
    }
    // Reached only by a value without a case above; the class "?" then fails the comparison in the
    // test.
    return {"?", 0, 0, 0};
}

class DialogResource : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded as data: no entry point runs, nothing is imported.
        module_ = LoadLibraryExA(plugin_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << plugin_path;
        HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(101), reinterpret_cast<LPCSTR>(RT_DIALOG));
        ASSERT_NE(found, nullptr) << "no dialog 101";
        // The pointer leads into the loaded module and needs no release of its own, but is valid
        // only until FreeLibrary. read_dialog copies what it needs into dialog_.
        const auto *data = static_cast<const unsigned char *>(LockResource(LoadResource(module_, found)));
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(read_dialog(data, SizeofResource(module_, found), dialog_));
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the module may never have
        // been loaded.
        if (module_)
            FreeLibrary(module_);
    }

    HMODULE module_ = nullptr;
    dialog_template dialog_;
};

TEST_F(DialogResource, WindowIsAModalCentredPopupWithoutSystemMenu) {
    const DWORD wanted = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFOREGROUND;
    // Compared with the whole mask, so every bit must be present. A plain non-zero test would pass
    // with just one of them.
    EXPECT_EQ(dialog_.style & wanted, wanted);
    EXPECT_EQ(dialog_.style & WS_SYSMENU, 0u);
    EXPECT_EQ(dialog_.width, 307);
    EXPECT_EQ(dialog_.height, 250);
    EXPECT_EQ(dialog_.caption, "");
    EXPECT_EQ(dialog_.font_points, 8);
    EXPECT_EQ(dialog_.font, "MS Sans Serif");
}

TEST_F(DialogResource, ControlsFollowTheLayoutTableInOrderWithTheirStyles) {
    const auto items = flags_dialog_items();
    // Fatal on purpose: the loop indexes both lists with one counter, so their sizes must agree
    // first.
    ASSERT_EQ(dialog_.controls.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const template_item &item = items[i];
        const template_control &control = dialog_.controls[i];
        SCOPED_TRACE(std::string("control ") + std::to_string(i) + " \"" + item.text + "\"");
        // An identifier of -1 arrives as 0xFFFF or 0xFFFFFFFF, by compiler.
        const int id = control.id == 0xFFFF ? -1 : control.id;
        EXPECT_EQ(id, item.id);
        EXPECT_EQ(control.text, item.text);
        EXPECT_EQ(control.x, item.x);
        EXPECT_EQ(control.y, item.y);
        EXPECT_EQ(control.width, item.width);
        EXPECT_EQ(control.height, item.height);
        const kind_form form = form_of(item.kind);
        EXPECT_EQ(control.window_class, form.window_class);
        EXPECT_EQ(control.style & form.type_mask, form.type);
        EXPECT_EQ(control.style & form.flags, form.flags);
        EXPECT_EQ(control.style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    }
}

} // namespace
