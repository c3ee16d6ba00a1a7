// launcher_form.cpp - building TForm1 with Win32 and handling its messages.
#include "launcher_form.h"

#include "continue_run.h"
#include "preset_table.h"
#include "resource_ids.h"
#include "stored_choices.h"
#include "test_report.h"
#include "window_start.h"

#include "os/wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace launcher {

namespace {
const wchar_t *const window_class = L"NightwellLauncher";

// The fade-in's timer (its pace and steps: window_layout.h).
constexpr UINT_PTR fade_timer = 1;

// Height of one item in an open list and of the closed box's text field; the
// field's border makes the whole box 21 pixels high. The boxes draw their own
// items so that these hold whatever font the system substitutes.
constexpr int list_item_height = 13;
constexpr int box_field_height = 15;
// Where an item's text starts inside its row.
constexpr int item_text_inset = 2;
// Room below a box for its open list (all items, no scroll bar) and border.
constexpr int list_border = 2;

// The characters the key preview acts on.
constexpr int escape_char = 27;
constexpr int enter_char = 13;

// The boxes' control ids: 100 + box number.
constexpr int first_box_id = 100;

// The designed faces. Arial Black is a black weight; asking for it keeps a
// stand-in face (where Arial Black is missing) heavy as well.
const wchar_t *const label_face = L"Arial Black";
const wchar_t *const window_face = L"MS Sans Serif";

COLORREF to_colorref(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }

// A font `pixels` high (character height, as the window's design gives it)
// with the Cyrillic character set, so that the Russian captions and items
// show whatever the system's code page is.
HFONT make_font(const wchar_t *face, int pixels, int weight) {
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

bool is_action(const LabelSpec &layout) { return layout.role != LabelRole::Caption; }

POINT point_of(LPARAM lparam) {
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

std::string rect_text(const RECT &r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " +
           std::to_string(r.bottom - r.top);
}
} // namespace

TForm1::TForm1(HINSTANCE instance, LauncherPlatform &platform, TestReport *report)
    : instance_(instance), platform_(platform), report_(report) {
    create_window();
    if (!window_)
        return;
    build_controls();
    platform_.set_owner(window_);
    SetTimer(window_, fade_timer, fade_interval_ms, nullptr);
    FormCreate();
}

TForm1::~TForm1() {
    platform_.set_owner(nullptr);
    if (window_)
        DestroyWindow(window_);
    for (Label &label : labels_)
        DeleteObject(label.font);
    if (window_font_)
        DeleteObject(window_font_);
    if (Image1)
        DeleteObject(Image1);
}

// ---- construction ----

// Centred on the screen; opacity 0 until the fade has run.
void TForm1::create_window() {
    icon_ = LoadIconW(instance_, MAKEINTRESOURCEW(application_icon_id));
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    // The second press of a double click comes as a double click of its
    // own, which is how the labels tell it from a new click.
    type.style = CS_DBLCLKS;
    type.lpfnWndProc = window_procedure;
    type.hInstance = instance_;
    type.hIcon = icon_;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    type.lpszClassName = window_class;
    RegisterClassExW(&type);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - client_width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - client_height) / 2;
    CreateWindowExW(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_CONTROLPARENT, window_class, L"",
                    WS_POPUP | WS_CLIPCHILDREN, left, top, client_width, client_height, nullptr, nullptr, instance_,
                    this);
    if (window_)
        SetLayeredWindowAttributes(window_, 0, 0, LWA_ALPHA);
}

void TForm1::build_controls() {
    Image1 = static_cast<HBITMAP>(
        LoadImageW(instance_, MAKEINTRESOURCEW(background_bitmap_id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    window_font_ = make_font(window_face, window_font_pixels, FW_NORMAL);
    labels_.reserve(label_specs().size());
    for (const LabelSpec &layout : label_specs())
        add_label(layout);
    // Made in number order, which is the tab order.
    for (const BoxSpec &layout : box_specs())
        add_box(layout);
    show_choices(Choices{});
}

void TForm1::add_label(const LabelSpec &layout) {
    const RECT bounds{layout.left, layout.top, layout.left + layout.width, layout.top + layout.height};
    labels_.push_back({layout, bounds, make_font(label_face, layout.font_pixels, FW_BLACK)});
}

void TForm1::add_box(const BoxSpec &layout) {
    const int list_height = static_cast<int>(layout.items.size()) * list_item_height + list_border;
    constexpr DWORD style =
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    HWND box = CreateWindowExW(0, WC_COMBOBOXW, L"", style,
                               layout.left, layout.top, layout.width, layout.height + list_height, window_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_box_id + layout.number)), instance_,
                               nullptr);
    SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(window_font_), FALSE);
    for (const char *item : layout.items)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(os::widen(item).c_str()));
    SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), box_field_height);
    boxes_[static_cast<std::size_t>(layout.number - 1)] = box;
}

// ---- events ----

// A stopped automatic start leaves the window to be shown, prepared and
// continuing as a first run's, so that the player can try again or quit.
void TForm1::FormCreate() {
    const WindowStart start = StartAtCreation(platform_, current_choices());
    AutoStart = start.AutoStart;
    if (start.end == CreationEnd::EngineStarted) {
        end_application();
        return;
    }
    prepare_window();
}

void TForm1::prepare_window() {
    prepared_ = true;
    SetWindowTextW(window_, os::widen(ApplicationTitle).c_str());
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
}

void TForm1::show() {
    FormShow();
    ShowWindow(window_, SW_SHOWNORMAL);
    UpdateWindow(window_);
    SetFocus(boxes_[0]);
    report_layout();
}

void TForm1::FormShow() {
    ApplyPreset();
    LoadChoices();
}

void TForm1::ComboBox1Change() {
    ApplyPreset();
    if (!report_)
        return;
    std::string line = "preset";
    for (int index : current_choices().index)
        line += " " + std::to_string(index);
    report_->line(line);
}

void TForm1::FormKeyPress(int key) {
    if (key == escape_char)
        acQuitExecute();
    else if (key == enter_char)
        acContinueExecute();
}

void TForm1::Timer1Timer() {
    opacity_ = fade_next_opacity(opacity_);
    if (opacity_ == fully_opaque)
        KillTimer(window_, fade_timer);
    ++ticks_;
    SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(opacity_), LWA_ALPHA);
    report_fade();
    if (opacity_ == fully_opaque) {
        // Translucency off: an opaque window is drawn the ordinary way.
        SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) & ~WS_EX_LAYERED);
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        if (report_)
            report_->line(std::string("faded layered ") +
                          ((GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_LAYERED) ? "1" : "0"));
    }
}

// Enter in an open list is used up: the item it picks is picked here.
bool TForm1::preview_message(MSG &message) {
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE)
        FormKeyPress(escape_char);
    else if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        const bool picks = take_highlighted_item(message.hwnd);
        FormKeyPress(enter_char);
        return picks;
    }
    // Tab and Shift+Tab move between the boxes; everything else goes on.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB)
        return IsDialogMessageW(window_, &message) != 0;
    return false;
}

LRESULT CALLBACK TForm1::window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto *form = static_cast<TForm1 *>(reinterpret_cast<CREATESTRUCTW *>(lparam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wparam, lparam);
    return form->handle(message, wparam, lparam);
}

LRESULT TForm1::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_TIMER:
        if (wparam == fade_timer)
            Timer1Timer();
        return 0;
    case WM_MOUSEMOVE:
        mouse_moved(point_of(lparam));
        return 0;
    case WM_MOUSELEAVE:
        mouse_left();
        return 0;
    case WM_LBUTTONDOWN:
        mouse_pressed(point_of(lparam), PressKind::Single);
        return 0;
    case WM_LBUTTONDBLCLK:
        mouse_pressed(point_of(lparam), PressKind::SecondOfDouble);
        return 0;
    case WM_LBUTTONUP:
        mouse_released(point_of(lparam));
        return 0;
    case WM_COMMAND:
        command(wparam, lparam);
        return 0;
    case WM_MEASUREITEM:
        measure_item(*reinterpret_cast<MEASUREITEMSTRUCT *>(lparam));
        return TRUE;
    case WM_DRAWITEM:
        draw_item(*reinterpret_cast<const DRAWITEMSTRUCT *>(lparam));
        return TRUE;
    case WM_ACTIVATE:
        activated(LOWORD(wparam) != WA_INACTIVE);
        return 0;
    case WM_CLOSE:
        acQuitExecute();
        return 0;
    case WM_NCDESTROY: {
        // The last message: the default handling still needs the handle.
        HWND self = window_;
        SetWindowLongPtrW(self, GWLP_USERDATA, 0);
        window_ = nullptr;
        return DefWindowProcW(self, message, wparam, lparam);
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

// Only the player's choice in box 1 sends CBN_SELCHANGE: setting an index
// from code does not, so the level's preset is not re-applied then.
void TForm1::command(WPARAM wparam, LPARAM) {
    if (HIWORD(wparam) == CBN_SELCHANGE && LOWORD(wparam) == first_box_id + level_box)
        ComboBox1Change();
    if (HIWORD(wparam) == CBN_DROPDOWN && report_)
        report_->line("list open " + std::to_string(LOWORD(wparam) - first_box_id));
}

// Enter in an open list picks the item under the highlight, as the list
// itself would, before Continue reads the boxes: the player continues with
// what they see chosen. Picking a level applies its preset as a mouse pick
// does. False when `focused` is no box with its list open.
bool TForm1::take_highlighted_item(HWND focused) {
    const auto box = std::find(boxes_.begin(), boxes_.end(), focused);
    if (box == boxes_.end() || !SendMessageW(focused, CB_GETDROPPEDSTATE, 0, 0))
        return false;
    const LRESULT highlighted = SendMessageW(focused, CB_GETCURSEL, 0, 0);
    SendMessageW(focused, CB_SHOWDROPDOWN, FALSE, 0);
    if (highlighted == CB_ERR)
        return true;
    SendMessageW(focused, CB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
    if (box == boxes_.begin())
        ComboBox1Change();
    return true;
}

// The focus stays with the box that had it while the window was inactive,
// as in a dialog, rather than going to the window itself.
void TForm1::activated(bool active) {
    if (!active) {
        HWND focused = GetFocus();
        if (focused && IsChild(window_, focused))
            focused_box_ = focused;
        return;
    }
    SetFocus(focused_box_ ? focused_box_ : boxes_[0]);
}

// Asked while a box is being made: its field (item -1) and its list items.
void TForm1::measure_item(MEASUREITEMSTRUCT &item) {
    if (item.CtlType == ODT_COMBOBOX)
        item.itemHeight = item.itemID == static_cast<UINT>(-1) ? box_field_height : list_item_height;
}

// One item of a box, in the field or the open list, as the plain box draws
// it: the system's list colours, the text a little in from the left.
void TForm1::draw_item(const DRAWITEMSTRUCT &item) {
    if (item.CtlType != ODT_COMBOBOX)
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1)) {
        const LRESULT length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
        if (length > 0) {
            std::wstring text(static_cast<std::size_t>(length), L'\0');
            SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
            RECT bounds = item.rcItem;
            bounds.left += item_text_inset;
            SetBkMode(item.hDC, TRANSPARENT);
            SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &bounds,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT))
        DrawFocusRect(item.hDC, &item.rcItem);
}

// The picture stretched over the client area, the labels over it, all drawn
// off screen first so nothing flickers during the fade.
void TForm1::paint() {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(window_, &ps);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, client_width, client_height);
    HGDIOBJ old_canvas = SelectObject(dc, canvas);
    HBRUSH colour = CreateSolidBrush(to_colorref(prepared_ ? window_colour : Rgb{240, 240, 240}));
    const RECT all{0, 0, client_width, client_height};
    FillRect(dc, &all, colour);
    DeleteObject(colour);
    if (Image1) {
        HDC picture = CreateCompatibleDC(screen);
        HGDIOBJ old_picture = SelectObject(picture, Image1);
        BITMAP size{};
        GetObjectW(Image1, sizeof size, &size);
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, client_width, client_height, picture, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(picture, old_picture);
        DeleteDC(picture);
    }
    draw_labels(dc);
    BitBlt(screen, 0, 0, client_width, client_height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old_canvas);
    DeleteObject(canvas);
    DeleteDC(dc);
    EndPaint(window_, &ps);
}

void TForm1::draw_labels(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    for (const Label &label : labels_) {
        const Rgb colour = &label == hovered_ ? white : label.layout.colour;
        HGDIOBJ old_font = SelectObject(dc, label.font);
        SetTextColor(dc, to_colorref(colour));
        RECT bounds = label.bounds;
        const std::wstring caption = os::widen(label.layout.caption);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &bounds,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old_font);
    }
}

const TForm1::Label *TForm1::action_label_at(POINT at) const {
    for (const Label &label : labels_)
        if (is_action(label.layout) && PtInRect(&label.bounds, at))
            return &label;
    return nullptr;
}

void TForm1::mouse_moved(POINT at) {
    set_hover(action_label_at(at));
    // Ask for WM_MOUSELEAVE, which ends a hover when the mouse leaves the
    // window straight from a label.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
    TrackMouseEvent(&track);
}

void TForm1::mouse_left() { set_hover(nullptr); }

// Entering a label paints it white, leaving it paints it its own colour.
void TForm1::set_hover(const Label *label) {
    if (label == hovered_)
        return;
    for (const Label *changed : {hovered_, label})
        if (changed)
            InvalidateRect(window_, &changed->bounds, FALSE);
    hovered_ = label;
    if (report_)
        report_->line(std::string("hover ") + (label ? label->layout.name : "none"));
}

std::optional<LabelRole> TForm1::action_role_at(POINT at) const {
    const Label *label = action_label_at(at);
    return label ? std::optional<LabelRole>(label->layout.role) : std::nullopt;
}

// The mouse is held until the release, so that the release comes here
// wherever it happens.
void TForm1::mouse_pressed(POINT at, PressKind kind) {
    const std::optional<LabelRole> under = action_role_at(at);
    clicks_.pressed(under, kind);
    if (under)
        SetCapture(window_);
}

void TForm1::mouse_released(POINT at) {
    ReleaseCapture();
    const std::optional<LabelRole> clicked = clicks_.released(action_role_at(at));
    if (clicked == LabelRole::Continue)
        acContinueExecute();
    else if (clicked == LabelRole::Exit)
        acQuitExecute();
    else if (clicked == LabelRole::Title)
        platform_.shell_open(std::string(web_page_address), {}, {});
}

// ---- commands ----

void TForm1::acQuitExecute() { end_application(); }

void TForm1::acContinueExecute() {
    if (RunContinue(platform_, current_choices(), AutoStart) == ContinueOutcome::EngineStarted)
        end_application();
}

void TForm1::ApplyPreset() {
    Choices choices = current_choices();
    launcher::ApplyPreset(choices);
    show_choices(choices);
}

void TForm1::LoadChoices() {
    Choices choices = current_choices();
    launcher::LoadChoices(platform_, choices);
    show_choices(choices);
}

// A box with no selection answers CB_ERR, which is -1: no_selection.
Choices TForm1::current_choices() const {
    Choices choices;
    for (int number = 1; number <= box_count; ++number)
        choices.box(number) =
            static_cast<int>(SendMessageW(boxes_[static_cast<std::size_t>(number - 1)], CB_GETCURSEL, 0, 0));
    return choices;
}

// An index beyond a box's last item leaves it with no selection (the box
// then reads back as -1), as the system documents for CB_SETCURSEL; it is
// cleared here outright because not every implementation does so itself.
void TForm1::show_choices(const Choices &choices) {
    for (int number = 1; number <= box_count; ++number) {
        HWND box = boxes_[static_cast<std::size_t>(number - 1)];
        const int index = choices.box(number);
        const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index >= 0 && index < count ? index : -1), 0);
    }
}

void TForm1::end_application() {
    lifetime_ = Lifetime::Ended;
    platform_.end_application();
}

// ---- report ----

void TForm1::report_layout() {
    if (!report_)
        return;
    RECT frame{};
    GetWindowRect(window_, &frame);
    RECT client{};
    GetClientRect(window_, &client);
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    const LONG_PTR ex_style = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    report_->line("screen " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " +
                  std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    report_->line("window " + rect_text(frame));
    report_->line("client " + rect_text(client));
    wchar_t caption[64] = {};
    GetWindowTextW(window_, caption, static_cast<int>(std::size(caption)));
    report_->line("caption " + os::narrow(caption));
    report_->line(std::string("style popup ") + ((style & WS_POPUP) ? "1" : "0") + " caption " +
                  ((style & WS_CAPTION) ? "1" : "0") + " topmost " + ((ex_style & WS_EX_TOPMOST) ? "1" : "0") +
                  " layered " + ((ex_style & WS_EX_LAYERED) ? "1" : "0"));
    for (int number = 1; number <= box_count; ++number) {
        HWND box = boxes_[static_cast<std::size_t>(number - 1)];
        RECT r{};
        GetWindowRect(box, &r);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT *>(&r), 2);
        const LONG_PTR box_style = GetWindowLongPtrW(box, GWL_STYLE);
        const bool pick_only = (box_style & 3) == CBS_DROPDOWNLIST;
        report_->line("box " + std::to_string(number) + " " + rect_text(r) + (pick_only ? " list" : " edit") +
                      " item_height " + std::to_string(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0)) + " selected " +
                      std::to_string(SendMessageW(box, CB_GETCURSEL, 0, 0)));
        const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
        for (int item = 0; item < count; ++item) {
            wchar_t text[64] = {};
            if (SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0) < 64)
                SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
            report_->line("item " + std::to_string(number) + " " + std::to_string(item) + " " + os::narrow(text));
        }
    }
    // The tab order, followed from box 1 as the dialog manager sees it.
    std::string order = "tab";
    HWND at = boxes_[0];
    for (int step = 0; step < box_count; ++step) {
        order += " " + std::to_string(GetDlgCtrlID(at) - first_box_id);
        at = GetNextDlgTabItem(window_, at, FALSE);
    }
    report_->line(order);
    report_->line("shown");
}

void TForm1::report_fade() {
    if (!report_)
        return;
    BYTE alpha = 0;
    DWORD flags = 0;
    std::string line = "tick " + std::to_string(ticks_) + " opacity ";
    if (GetLayeredWindowAttributes(window_, nullptr, &alpha, &flags) && (flags & LWA_ALPHA))
        line += std::to_string(alpha);
    else
        line += "none";
    report_->line(line);
}

} // namespace launcher
