// dialog_windows_tests.cpp - VM_Legend's dialog 101 on a screen (Wine on a
// virtual X display), driven from a second thread through the messages a
// user's clicks and keys produce, and pictured.
//
// The dialog runs its modal loop on the test's main thread inside VM_Legend;
// the driver thread finds it, acts, records what it saw and presses OK.
// GoogleTest's checks are made on the main thread afterwards.
#include "fake_host.h"
#include "os/attached_module.h"
#include "png_writer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

const std::string plugin_path = NW_PLUGIN_DIR "/mapscript.dll";
const std::string picture_path = NW_BINARY_DIR "/mapscript/tests/flags_dialog_windows.png";

// How long the driver waits for the dialog to appear: 200 looks, 50 ms apart.
constexpr int dialog_looks = 200;
constexpr DWORD look_pause_ms = 50;
// Time for the X server to show what was painted before it is copied.
constexpr DWORD settle_ms = 300;

// "Дверь" in Windows-1251: the list must show the game's bytes unchanged.
constexpr char cyrillic_name[] = "\xC4\xE2\xE5\xF0\xFC";

constexpr char level_script[] = "flags.SetInteger('keys', 3, 2)\n"
                                "flags.SetBool('door_open', true)\n"
                                "flags.SetInteger('\\196\\226\\229\\240\\252', 5)\n";

enum : int { id_ok = 1, id_list = 1000, id_value = 1001, id_true = 1002, id_false = 1003, id_name = 1004,
             id_set = 1005, id_expiration = 1006 };

struct seen {
    bool found = false;
    std::vector<std::string> rows;
    std::string loaded_name, loaded_value, loaded_expiration;
    bool loaded_true = true, loaded_false = true;
    std::string value_after_true;
    bool true_after_click = false;
    std::string selected_after_set;
    bool pictured = false;
};

HWND find_dialog() {
    const DWORD own = GetCurrentProcessId();
    for (int look = 0; look < dialog_looks; ++look) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
             w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == own && IsWindowVisible(w))
                return w;
        }
        Sleep(look_pause_ms);
    }
    return nullptr;
}

std::string item_text(HWND dialog, int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string list_row(HWND dialog, LRESULT row) {
    char text[256] = "";
    if (row == LB_ERR || SendDlgItemMessageA(dialog, id_list, LB_GETTEXTLEN, row, 0) >= LRESULT(sizeof text))
        return "";
    SendDlgItemMessageA(dialog, id_list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
}

bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// What the list sends its dialog when the user picks a row.
void pick_row(HWND dialog, LRESULT row) {
    SendDlgItemMessageA(dialog, id_list, LB_SETCURSEL, row, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id_list, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id_list)));
}

// The dialog as it stands on the screen, copied from the screen itself (the
// window and all its controls painted first).
bool picture(HWND dialog, const std::string &path) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    GdiFlush();
    Sleep(settle_ms);
    RECT box{};
    GetWindowRect(dialog, &box);
    const int width = box.right - box.left, height = box.bottom - box.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool drawn = BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY) != 0;
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(width) * height * 4);
    const int rows = GetDIBits(memory, bitmap, 0, height, bgrx.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!drawn || rows != height)
        return false;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < bgrx.size(); i += 4)
        rgb.insert(rgb.end(), {bgrx[i + 2], bgrx[i + 1], bgrx[i]});
    return write_png(path, width, height, rgb);
}

void drive(seen &out) {
    HWND dialog = find_dialog();
    out.found = dialog != nullptr;
    if (!dialog)
        return;
    const LRESULT count = SendDlgItemMessageA(dialog, id_list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row)
        out.rows.push_back(list_row(dialog, row));

    pick_row(dialog, SendDlgItemMessageA(dialog, id_list, LB_FINDSTRINGEXACT, WPARAM(-1),
                                         reinterpret_cast<LPARAM>("keys = 3 [exp. 02]")));
    out.loaded_name = item_text(dialog, id_name);
    out.loaded_value = item_text(dialog, id_value);
    out.loaded_expiration = item_text(dialog, id_expiration);
    out.loaded_true = checked(dialog, id_true);
    out.loaded_false = checked(dialog, id_false);

    SetDlgItemTextA(dialog, id_name, "door");
    SetDlgItemTextA(dialog, id_expiration, "");
    click(dialog, id_true);
    out.value_after_true = item_text(dialog, id_value);
    out.true_after_click = checked(dialog, id_true);
    click(dialog, id_set);
    out.selected_after_set = list_row(dialog, SendDlgItemMessageA(dialog, id_list, LB_GETCURSEL, 0, 0));

    out.pictured = picture(dialog, picture_path);
    click(dialog, id_ok);
}

TEST(FlagsDialogOnScreen, ShowsTheFlagsLoadsARowSetsAFlagAndClosesWithOk) {
    fake_host host;
    host.files["scripts/level.lua"] = level_script;
    os::AttachedModule plugin(plugin_path.c_str());
    ASSERT_TRUE(plugin.ok()) << os::module_error();
    ASSERT_EQ(plugin.get<decltype(&VM_GiveFuncPtrs)>("VM_GiveFuncPtrs")(&host.table, &host.globals), 1);
    ASSERT_EQ(plugin.get<decltype(&VM_LoadScript)>("VM_LoadScript")("level"), 1) << host.console;

    seen saw;
    std::thread driver(drive, std::ref(saw));
    const int32_t result = plugin.get<decltype(&VM_Legend)>("VM_Legend")();
    driver.join();

    EXPECT_EQ(result, 1);
    EXPECT_EQ(host.console, "");
    ASSERT_TRUE(saw.found) << "no dialog appeared";
    // The list sorts its rows by their text, in the system's collation
    // (where the Cyrillic row goes depends on the code page in use); its
    // bytes come back as the game wrote them.
    const std::string cyrillic_row = std::string(cyrillic_name) + " = 5";
    std::vector<std::string> latin_rows;
    for (const std::string &row : saw.rows)
        if (row != cyrillic_row)
            latin_rows.push_back(row);
    EXPECT_EQ(latin_rows, (std::vector<std::string>{"door_open = TRUE", "keys = 3 [exp. 02]"}));
    EXPECT_EQ(saw.rows.size(), 3u);
    EXPECT_EQ(saw.loaded_name, "keys");
    EXPECT_EQ(saw.loaded_value, "3");
    EXPECT_EQ(saw.loaded_expiration, "02");
    EXPECT_FALSE(saw.loaded_true);
    EXPECT_FALSE(saw.loaded_false);
    EXPECT_EQ(saw.value_after_true, "");
    EXPECT_TRUE(saw.true_after_click);
    EXPECT_EQ(saw.selected_after_set, "door = TRUE");
    EXPECT_TRUE(saw.pictured) << picture_path;
    EXPECT_EQ(plugin.get<decltype(&VM_GetFlag)>("VM_GetFlag")("door"), 1);
}

} // namespace
