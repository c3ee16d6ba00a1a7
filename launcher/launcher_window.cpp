// launcher_window.cpp - building TForm1 and handling its events.
#include "launcher_window.h"

#include "continue_run.h"
#include "preset_table.h"
#include "stored_choices.h"
#include "window_fonts.h"
#include "window_start.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>

namespace launcher {

namespace {
// The pictures built into the program.
const char *const background_resource = ":/nightwell/background.jpg";
const char *const icon_resource = ":/nightwell/icon.jpg";


// Height of one item in an open drop-down list, as designed for the window
// font; the plain item delegate honours it where the style's menu-like one
// would not.
constexpr int list_item_height = 13;

// The characters the window's key preview acts on.
constexpr int escape_char = 27;
constexpr int enter_char = 13;
constexpr int other_char = 0;

QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QColor to_qt(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

int char_of(const QKeyEvent &key) {
    if (key.key() == Qt::Key_Escape)
        return escape_char;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return enter_char;
    return other_char;
}

void paint_text(QWidget &widget, Rgb colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, to_qt(colour));
    widget.setPalette(palette);
}
} // namespace

TForm1::TForm1(LauncherPlatform &platform) : QWidget(nullptr), platform_(platform) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(client_width, client_height);
    setFont(nearest_font(FontFace::MsSansSerif, window_font_pixels));
    setWindowOpacity(0.0);
    build_controls();
    watch_events();
    place_centred();
    platform_.set_owner(static_cast<QWidget *>(this));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(fade_interval_ms);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    FormCreate();
}

TForm1::~TForm1() { platform_.set_owner(nullptr); }

Choices TForm1::current_choices() const {
    Choices choices;
    for (int number = 1; number <= box_count; ++number)
        choices.box(number) = boxes_[static_cast<std::size_t>(number - 1)]->currentIndex();
    return choices;
}

// ---- construction ----

void TForm1::build_controls() {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, client_width, client_height);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QString::fromLatin1(background_resource)));
    for (const LabelSpec &layout : label_specs())
        add_label(layout);
    QWidget *previous = nullptr;
    for (const BoxSpec &layout : box_specs()) {
        QComboBox *box = add_box(layout);
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    connect(boxes_[0], &QComboBox::activated, this, [this] { ComboBox1Change(); });
    show_choices(Choices{});
    boxes_[0]->setFocus();
}

QLabel *TForm1::add_label(const LabelSpec &layout) {
    auto *label = new QLabel(QString::fromUtf8(layout.caption), this);
    label->setObjectName(QString::fromLatin1(layout.name));
    label->setGeometry(layout.left, layout.top, layout.width, layout.height);
    label->setFont(nearest_font(FontFace::ArialBlack, layout.font_pixels));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paint_text(*label, layout.colour);
    if (layout.role == LabelRole::Continue)
        Label1 = label;
    else if (layout.role == LabelRole::Exit)
        Label2 = label;
    else if (layout.role == LabelRole::Title)
        Label15 = label;
    return label;
}

QComboBox *TForm1::add_box(const BoxSpec &layout) {
    auto *box = new QComboBox(this);
    box->setObjectName(QStringLiteral("ComboBox%1").arg(layout.number));
    box->setGeometry(layout.left, layout.top, layout.width, layout.height);
    box->setFont(font());
    box->setItemDelegate(new QStyledItemDelegate(box));
    for (const char *item : layout.items) {
        box->addItem(QString::fromUtf8(item));
        box->setItemData(box->count() - 1, QSize(0, list_item_height), Qt::SizeHintRole);
    }
    boxes_[static_cast<std::size_t>(layout.number - 1)] = box;
    return box;
}

// Keys are watched on the window, every box and every box's list, which
// has the keyboard while it is open (the preview); the mouse on the three
// action labels. A list's own filter closes it on Esc and Enter; this one,
// installed after it, sees the key first.
void TForm1::watch_events() {
    installEventFilter(this);
    for (QComboBox *box : boxes_) {
        box->installEventFilter(this);
        box->view()->installEventFilter(this);
    }
    for (QLabel *label : {Label1, Label2, Label15})
        label->installEventFilter(this);
}

void TForm1::place_centred() {
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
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
    QPalette colours = palette();
    colours.setColor(QPalette::Window, to_qt(window_colour));
    setPalette(colours);
    setAutoFillBackground(true);
    setWindowTitle(to_qt(ApplicationTitle));
    setWindowIcon(QIcon(QString::fromLatin1(icon_resource)));
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm1::FormShow() {
    ApplyPreset();
    LoadChoices();
}

void TForm1::ComboBox1Change() { ApplyPreset(); }

void TForm1::FormKeyPress(int key) {
    if (key == escape_char)
        acQuitExecute();
    else if (key == enter_char)
        acContinueExecute();
}

void TForm1::Timer1Timer() {
    opacity_ = fade_next_opacity(opacity_);
    if (opacity_ == fully_opaque)
        Timer1->stop();
    setWindowOpacity(static_cast<double>(opacity_) / fully_opaque);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        return preview_key(watched, event) == KeyUse::Taken;
    case QEvent::Enter:
        set_label_colour(watched, white);
        break;
    case QEvent::Leave:
        set_label_colour(watched, aqua);
        break;
    case QEvent::MouseButtonPress:
        label_pressed(watched, static_cast<QMouseEvent *>(event), PressKind::Single);
        break;
    case QEvent::MouseButtonDblClick:
        label_pressed(watched, static_cast<QMouseEvent *>(event), PressKind::SecondOfDouble);
        break;
    case QEvent::MouseButtonRelease:
        label_released(watched, static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    // The click goes on to its control.
    return false;
}

// A key is previewed once, when it reaches the control that has the focus
// (the window itself when none has) or the open list of a box, which has
// the keyboard then; on its way up to the parents it is not looked at again.
// It goes on to the control, but for Enter in an open list, whose work of
// picking the item is done here already.
TForm1::KeyUse TForm1::preview_key(QObject *watched, QEvent *event) {
    const int key = char_of(*static_cast<QKeyEvent *>(event));
    if (QComboBox *box = box_of_open_list(watched)) {
        const bool picks = key == enter_char;
        if (picks)
            take_highlighted_item(*box);
        FormKeyPress(key);
        return picks ? KeyUse::Taken : KeyUse::PassedOn;
    }
    QWidget *focused = focusWidget();
    QObject *first_receiver = focused ? static_cast<QObject *>(focused) : this;
    if (watched == first_receiver)
        FormKeyPress(key);
    return KeyUse::PassedOn;
}

QComboBox *TForm1::box_of_open_list(QObject *watched) const {
    for (QComboBox *box : boxes_)
        if (watched == box->view())
            return box;
    return nullptr;
}

// Enter in an open list picks the item under the highlight, as the list
// itself would, before Continue reads the boxes: the player continues with
// what they see chosen. Picking a level applies its preset as a mouse pick
// does.
void TForm1::take_highlighted_item(QComboBox &box) {
    const QModelIndex highlighted = box.view()->currentIndex();
    box.hidePopup();
    if (!highlighted.isValid())
        return;
    box.setCurrentIndex(highlighted.row());
    if (&box == boxes_[0])
        ComboBox1Change();
}

std::optional<LabelRole> TForm1::action_label_role(QObject *watched) const {
    if (watched == Label1)
        return LabelRole::Continue;
    if (watched == Label2)
        return LabelRole::Exit;
    if (watched == Label15)
        return LabelRole::Title;
    return std::nullopt;
}

// Only the labels' own mouse events count: a label passes them on to the
// window, where they must not count a second time.
void TForm1::label_pressed(QObject *watched, QMouseEvent *event, PressKind kind) {
    const std::optional<LabelRole> role = action_label_role(watched);
    if (role && event->button() == Qt::LeftButton)
        clicks_.pressed(role, kind);
}

// The release comes to the label the button went down on, wherever the
// mouse is by then.
void TForm1::label_released(QObject *watched, QMouseEvent *event) {
    const std::optional<LabelRole> role = action_label_role(watched);
    if (!role || event->button() != Qt::LeftButton)
        return;
    const bool over = static_cast<QWidget *>(watched)->rect().contains(event->position().toPoint());
    const std::optional<LabelRole> clicked = clicks_.released(over ? role : std::nullopt);
    if (clicked == LabelRole::Continue)
        acContinueExecute();
    else if (clicked == LabelRole::Exit)
        acQuitExecute();
    else if (clicked == LabelRole::Title)
        platform_.shell_open(std::string(web_page_address), {}, {});
}

void TForm1::set_label_colour(QObject *watched, Rgb colour) {
    if (auto *label = qobject_cast<QLabel *>(watched))
        paint_text(*label, colour);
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

// Setting an index from code raises no change event (only `activated`, the
// player's choice, is connected), so the level's preset is not re-applied.
void TForm1::show_choices(const Choices &choices) {
    for (int number = 1; number <= box_count; ++number)
        boxes_[static_cast<std::size_t>(number - 1)]->setCurrentIndex(choices.box(number));
}

void TForm1::end_application() {
    lifetime_ = Lifetime::Ended;
    platform_.end_application();
}

} // namespace launcher
