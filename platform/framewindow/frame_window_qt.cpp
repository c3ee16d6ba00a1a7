// frame_window_qt.cpp - the frame window over Qt 6 Widgets: a widget that
// paints the last frame over its client area and turns Qt's input events
// into the game window's.
#include "framewindow/frame_window.h"
#include "framewindow/qt_key_codes.h"

#include "os/display_probe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace framewindow {

namespace {

constexpr int vk_f4 = 115;

// Qt needs its application object before the first widget and for the life
// of every one; the process keeps it (a dialog shown later may use it too).
bool ensure_application(std::string &why) {
    if (QCoreApplication::instance()) {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            return true;
        why = "the process has a Qt application without widgets";
        return false;
    }
    // Qt ends the process when its platform cannot reach a display, so the
    // display is tried first unless another platform (offscreen) is named.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if ((!platform || !*platform || std::strcmp(platform, "xcb") == 0) && !os::x_display_available(why))
        return false;
    static int argc = 1;
    static char name[] = "devhost";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
    return true;
}

std::optional<MouseButton> button_of(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return MouseButton::left;
    case Qt::RightButton: return MouseButton::right;
    case Qt::MiddleButton: return MouseButton::middle;
    default: return std::nullopt;
    }
}

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(WindowEvents &events) : events_(events) {
        setMouseTracking(true); // moves without a button held, as a game window gets them
        setCursor(Qt::BlankCursor); // the frame draws the game's own cursor
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void take(const FrameView &frame) {
        image_ = QImage(frame.rgba, frame.width, frame.height, frame.width * 4, QImage::Format_RGBX8888).copy();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        if (image_.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(rect(), image_); // nearest pixel: frames stay sharp when scaled
    }
    // Tab is a game key, not a move between widgets.
    bool focusNextPrevChild(bool) override { return false; }
    void keyPressEvent(QKeyEvent *event) override { key(event, true); }
    void keyReleaseEvent(QKeyEvent *event) override {
        if (!event->isAutoRepeat()) // Windows repeats the press alone
            key(event, false);
    }
    void mouseMoveEvent(QMouseEvent *event) override {
        const QPoint at = event->position().toPoint();
        events_.mouse_move(at.x(), at.y());
    }
    void mousePressEvent(QMouseEvent *event) override { mouse(event, true); }
    void mouseReleaseEvent(QMouseEvent *event) override { mouse(event, false); }
    void resizeEvent(QResizeEvent *) override { events_.resized(width(), height()); }
    void closeEvent(QCloseEvent *event) override {
        event->ignore(); // the run ends, then the window goes with it
        events_.close_requested();
    }

private:
    void key(QKeyEvent *event, bool down) {
        const int vk = virtual_key_of(event->key(), event->modifiers().testFlag(Qt::KeypadModifier));
        if (down && vk == vk_f4 && event->modifiers().testFlag(Qt::AltModifier)) {
            events_.close_requested(); // Alt+F4 closes, as the system's window menu does
            return;
        }
        if (vk)
            events_.key(vk, down, event->isAutoRepeat());
        if (down)
            for (char32_t c : event->text().toUcs4())
                events_.character(static_cast<uint32_t>(c));
    }
    void mouse(QMouseEvent *event, bool down) {
        const QPoint at = event->position().toPoint();
        events_.mouse_move(at.x(), at.y());
        if (std::optional<MouseButton> button = button_of(event->button()))
            events_.mouse_button(*button, down);
    }

    WindowEvents &events_;
    QImage image_;
};

class QtFrameWindow : public FrameWindow {
public:
    QtFrameWindow(const std::string &title, int width, int height, WindowEvents &events) : widget_(events) {
        widget_.setWindowTitle(QString::fromStdString(title));
        widget_.resize(width, height);
        widget_.show();
        widget_.activateWindow();
        widget_.setFocus();
    }

    void show(const FrameView &frame) override {
        if (frame.rgba && frame.width > 0 && frame.height > 0)
            widget_.take(frame);
    }
    void set_client_size(int width, int height) override { widget_.resize(width, height); }
    void serve(std::chrono::nanoseconds time) override {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(time).count();
        if (ms <= 0) {
            QCoreApplication::processEvents();
            return;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(ms));
        loop.exec();
    }
    uint64_t native_id() const override { return static_cast<uint64_t>(widget_.winId()); }

private:
    FrameWidget widget_;
};

} // namespace

std::unique_ptr<FrameWindow> open_frame_window(const std::string &title, int width, int height,
                                               WindowEvents &events, std::string &why) {
    if (!ensure_application(why))
        return nullptr;
    return std::make_unique<QtFrameWindow>(title, width, height, events);
}

} // namespace framewindow
