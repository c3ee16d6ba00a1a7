// window_layout.cpp - the launcher window's controls.
#include "window_layout.h"

namespace launcher {

namespace {
// Every option label stands at this left edge, this high, beside its box.
constexpr int option_label_left = 24;
constexpr int option_label_height = 15;
constexpr int option_label_pixels = 11;
// Every option box stands at this left edge with this size.
constexpr int option_box_left = 256;
constexpr int option_box_width = 81;
constexpr int box_height = 21;

// Fills in what the option labels share, so a row gives just its name, top, width and caption. The
// name and caption are kept as pointers, not copied, so they must outlive the list; string
// literals do.
LabelSpec option_label(const char *name, int top, int width, const char *caption) {
    return {name, option_label_left, top, width, option_label_height, caption,
            option_label_pixels, white, LabelRole::Caption};
}

// The items come by value and are moved on: passing off_on copies it for that box and leaves the
// shared list whole.
BoxSpec option_box(int number, int top, std::vector<const char *> items) {
    return {number, option_box_left, top, option_box_width, box_height, std::move(items)};
}

// box_specs() copies this list on its first call, so that call must come after this file's static
// initialisation.
const std::vector<const char *> off_on{"Выкл", "Вкл"};
} // namespace

const std::vector<LabelSpec> &label_specs() {
    // Built on the first call and kept until exit, so callers may hold the reference.
    static const std::vector<LabelSpec> labels{
        {"Label15", 80, 8, 211, 22, "Nightwell: Emberfall", 15, aqua, LabelRole::Title},
        {"Label3", 8, 41, 141, 18, "Качество графики:", 13, white, LabelRole::Caption},
        {"Label4", 12, 121, 181, 18, "Дополнительные опции:", 13, white, LabelRole::Caption},
        option_label("Label5", 153, 169, "Диффузный бамп-маппинг"),
        option_label("Label6", 177, 175, "Спекулярный бамп-маппинг"),
        option_label("Label7", 201, 123, "Параллакс-маппинг"),
        option_label("Label11", 225, 107, "Качество текстур"),
        option_label("Label14", 249, 113, "Качество моделей"),
        option_label("Label12", 274, 96, "Качество теней"),
        option_label("Label9", 298, 90, "Спецэффекты"),
        option_label("Label8", 322, 69, "Отражения"),
        option_label("Label10", 347, 144, "Текстуры детализации"),
        option_label("Label13", 371, 177, "Пост-фильтры изображения"),
        {"Label2", 96, 400, 56, 22, "Выход", 15, aqua, LabelRole::Exit},
        {"Label1", 176, 400, 106, 22, "Продолжить", 15, aqua, LabelRole::Continue},
    };
    return labels;
}

const std::vector<BoxSpec> &box_specs() {
    // A box stands three or four pixels above its option label to line up their middles: Label5 at
    // 153, 15 high, and box 2 at 150, 21 high, both centre on 160.5. Box 11 shows between boxes 5
    // and 6 but comes last here, because the list runs in number order.
    static const std::vector<BoxSpec> boxes{
        {1, 16, 72, 185, box_height, {"Низкое", "Среднее", "Высокое", "Максимальное"}},
        option_box(2, 150, off_on),
        option_box(3, 174, off_on),
        option_box(4, 198, off_on),
        option_box(5, 222, {"Низкое", "Среднее", "Высокое", "Максимум"}),
        option_box(6, 271, {"Выкл", "Низкое", "Среднее", "Высокое"}),
        option_box(7, 295, {"Выкл", "Минимум", "Средне", "Максимум"}),
        option_box(8, 319, off_on),
        option_box(9, 343, off_on),
        option_box(10, 367, {"Выкл", "Минимум", "Средне", "Максимум"}),
        option_box(11, 246, {"Низкое", "Среднее", "Высокое"}),
    };
    return boxes;
}

} // namespace launcher
