// message_box.cpp - QMessageBox behind the Windows message-box call.
#include "qtshell/message_box.h"

#include <QMessageBox>
#include <QString>

namespace qtshell {

namespace {
QString to_qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Windows texts end lines with CR LF; a lone CR would show as a stray glyph.
QString display_text(std::string_view text) {
    QString shown = to_qt(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QMessageBox::Icon qt_icon(MessageIcon icon) {
    return icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information;
}

QMessageBox::StandardButtons qt_buttons(MessageButtons buttons) {
    if (buttons == MessageButtons::YesNo)
        return QMessageBox::Yes | QMessageBox::No;
    return QMessageBox::Ok;
}

MessageAnswer answer_of(int button) {
    if (button == QMessageBox::Yes)
        return MessageAnswer::Yes;
    if (button == QMessageBox::No)
        return MessageAnswer::No;
    return MessageAnswer::Ok;
}
} // namespace

MessageAnswer show_message_box(QWidget *owner, std::string_view text, std::string_view caption,
                               MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(qt_icon(icon), to_qt(caption), display_text(text), qt_buttons(buttons), owner);
    return answer_of(box.exec());
}

} // namespace qtshell
