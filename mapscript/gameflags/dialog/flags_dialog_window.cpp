// flags_dialog_window.cpp - the game flags dialog's Qt widgets.
#include "flags_dialog_window.h"

#include "flag_row_text.h"
#include "flags_dialog_template.h"

#include "codepage/cp1251.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

using control = flags_dialog_control;

// Stands in for the template's font when it is not installed: metric
// compatible with the sans serif faces the dialog was drawn with.
constexpr const char *nearest_font = "Liberation Sans";

// Texts are single-byte (Windows-1251) throughout the kit, and the widgets
// hold Unicode: every text that enters or leaves the window is converted
// byte for byte, so a name reads back exactly as it was shown. A character
// the code page lacks (typed by the user) becomes '?', as the system's own
// conversion makes it.
constexpr char no_byte = '?';

QString to_widget(std::string_view text) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text)
        shown.append(QChar(static_cast<char16_t>(codepage::cp1251_to_unicode(static_cast<unsigned char>(c)))));
    return shown;
}

std::string from_widget(const QString &shown) {
    std::string text;
    text.reserve(static_cast<size_t>(shown.size()));
    for (char32_t u : shown.toUcs4()) {
        int byte = codepage::unicode_to_cp1251(u);
        text += byte < 0 ? no_byte : static_cast<char>(byte);
    }
    return text;
}

// A list row that sorts as the list box of the template does.
class sorted_row : public QListWidgetItem {
public:
    explicit sorted_row(const QString &text) : QListWidgetItem(text) {}
    bool operator<(const QListWidgetItem &other) const override {
        return list_row_before(from_widget(text()), from_widget(other.text()));
    }
};

QFont dialog_font() {
    QString family = to_widget(flags_dialog_font);
    if (!QFontDatabase::hasFamily(family) && QFontDatabase::hasFamily(nearest_font))
        family = nearest_font;
    QFont font(family, flags_dialog_font_points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

dialog_base_units units_of(const QFont &font) {
    QFontMetrics metrics(font);
    return base_units_from(metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                           metrics.height());
}

QWidget *make_widget(const template_item &item, QWidget *parent) {
    QString caption = to_widget(item.text);
    switch (item.kind) {
    case template_kind::default_button:
    case template_kind::button: {
        auto *button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        button->setDefault(item.kind == template_kind::default_button);
        return button;
    }
    case template_kind::list_box: {
        auto *list = new QListWidget(parent);
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return list;
    }
    case template_kind::group_box:
        return new QGroupBox(caption, parent);
    case template_kind::radio: {
        auto *radio = new QRadioButton(caption, parent);
        radio->setAutoExclusive(false); // "both off" must be possible
        radio->setFocusPolicy(Qt::ClickFocus);
        return radio;
    }
    case template_kind::edit:
        return new QLineEdit(parent);
    case template_kind::static_text:
        return new QLabel(caption, parent);
    }
    return nullptr;
}

} // namespace

flags_dialog_window::flags_dialog_window(flags_dialog_store &store, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), procedure(*this, store) {
    setWindowTitle(QString());
    setModal(true);
    build();
    connect_notices();
}

void flags_dialog_window::build() {
    QFont font = dialog_font();
    setFont(font);
    dialog_base_units units = units_of(font);
    pixel_rect size = to_pixels(0, 0, flags_dialog_width, flags_dialog_height, units);
    setFixedSize(size.width, size.height);
    QWidget *previous_tab_stop = nullptr;
    for (const template_item &item : flags_dialog_items()) {
        QWidget *widget = make_widget(item, this);
        pixel_rect at = to_pixels(item.x, item.y, item.width, item.height, units);
        widget->setGeometry(at.x, at.y, at.width, at.height);
        if (item.id != no_control_id)
            controls_by_id[static_cast<control>(item.id)] = widget;
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previous_tab_stop)
                setTabOrder(previous_tab_stop, widget);
            previous_tab_stop = widget;
        }
    }
    list = static_cast<QListWidget *>(controls_by_id.at(control::list));
}

// User actions become the procedure's notices; changes made from code are
// notified by the setters themselves (see flags_dialog_controls.h).
void flags_dialog_window::connect_notices() {
    for (control id : {control::ok, control::set_flag, control::delete_flag})
        connect(static_cast<QPushButton *>(widget_of(id)), &QPushButton::clicked, this,
                [this, id] { procedure.command(id, flags_dialog_notice::clicked); });
    for (control id : {control::radio_true, control::radio_false})
        connect(radio(id), &QRadioButton::clicked, this, [this, id] { radio_clicked(id); });
    for (control id : {control::name, control::value, control::expiration})
        connect(edit(id), &QLineEdit::textEdited, this,
                [this, id] { procedure.command(id, flags_dialog_notice::changed); });
    // Every notice of the list reloads the selected row, so a click on the
    // row that is selected already throws the edits in the fields away.
    connect(list, &QListWidget::itemSelectionChanged, this,
            [this] { procedure.command(control::list, flags_dialog_notice::selection); });
    connect(list, &QListWidget::itemClicked, this,
            [this] { procedure.command(control::list, flags_dialog_notice::clicked); });
}

// An automatic radio button: a click turns it on and its partner off, even
// when it was on already.
void flags_dialog_window::radio_clicked(control id) {
    control other = id == control::radio_true ? control::radio_false : control::radio_true;
    radio(id)->setChecked(true);
    radio(other)->setChecked(false);
    procedure.command(id, flags_dialog_notice::clicked);
}

int flags_dialog_window::run() {
    QWidget *owner = QApplication::activeWindow();
    int result = exec();
    if (owner)
        owner->activateWindow();
    return result;
}

void flags_dialog_window::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (initialized)
        return;
    initialized = true;
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    raise();
    activateWindow();
    procedure.initialize();
}

QWidget *flags_dialog_window::widget_of(flags_dialog_control id) const {
    auto found = controls_by_id.find(id);
    return found == controls_by_id.end() ? nullptr : found->second;
}

QLineEdit *flags_dialog_window::edit(control id) const { return static_cast<QLineEdit *>(widget_of(id)); }

QRadioButton *flags_dialog_window::radio(control id) const { return static_cast<QRadioButton *>(widget_of(id)); }

std::string flags_dialog_window::text(control field) const { return from_widget(edit(field)->text()); }

void flags_dialog_window::set_text(control field, std::string_view text) {
    QLineEdit *line = edit(field);
    {
        QSignalBlocker quiet(line);
        line->setText(to_widget(text));
    }
    procedure.command(field, flags_dialog_notice::changed);
}

check_state flags_dialog_window::check(control id) const {
    return radio(id)->isChecked() ? check_state::on : check_state::off;
}

void flags_dialog_window::set_check(control id, check_state state) {
    QSignalBlocker quiet(radio(id));
    radio(id)->setChecked(state == check_state::on);
}

void flags_dialog_window::list_clear() {
    QSignalBlocker quiet(list);
    list->clear();
}

void flags_dialog_window::list_add(std::string_view row) {
    QSignalBlocker quiet(list);
    list->addItem(new sorted_row(to_widget(row)));
}

int flags_dialog_window::list_count() const { return list->count(); }

std::string flags_dialog_window::list_row(int row) const {
    QListWidgetItem *item = list->item(row);
    return item ? from_widget(item->text()) : std::string();
}

int flags_dialog_window::list_selection() const {
    QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void flags_dialog_window::list_select(int row) {
    QSignalBlocker quiet(list);
    if (row < 0 || row >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(row);
}

void flags_dialog_window::beep() { QApplication::beep(); }

void flags_dialog_window::repaint() { QDialog::repaint(); }

void flags_dialog_window::close(int result) { done(result); }

void flags_dialog_window::reject() {}
