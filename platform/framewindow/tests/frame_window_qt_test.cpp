// The Qt frame window on the offscreen platform: the events a user's keys,
// mouse, resizing and closing make reach the caller as a game window's, and
// a frame is shown as given.
#include "framewindow/frame_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Every event as a line, in order.
class Recorder : public framewindow::WindowEvents {
public:
    void key(int vk, bool down, bool repeat) override {
        seen.push_back("key " + std::to_string(vk) + (down ? " down" : " up") + (repeat ? " repeat" : ""));
    }
    void character(uint32_t c) override { seen.push_back("char " + std::to_string(c)); }
    void mouse_move(int x, int y) override { seen.push_back("move " + std::to_string(x) + " " + std::to_string(y)); }
    void mouse_button(framewindow::MouseButton b, bool down) override {
        seen.push_back(std::string("button ") + (b == framewindow::MouseButton::left ? "left" : "other") +
                       (down ? " down" : " up"));
    }
    void resized(int w, int h) override { seen.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
    void close_requested() override { seen.push_back("close"); }
    std::vector<std::string> seen;
};

class FrameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window = framewindow::open_frame_window("frames", 64, 48, events, why);
        ASSERT_NE(window, nullptr) << why;
        window->serve(0ns);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowTitle() == "frames" && top->isVisible())
                widget = top;
        ASSERT_NE(widget, nullptr);
        events.seen.clear();
    }
    void send(QEvent &&event) { QCoreApplication::sendEvent(widget, &event); }
    void press(int key, Qt::KeyboardModifiers modifiers, const QString &text, bool repeat = false) {
        send(QKeyEvent(QEvent::KeyPress, key, modifiers, text, repeat));
    }
    void release(int key, Qt::KeyboardModifiers modifiers, bool repeat = false) {
        send(QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(), repeat));
    }

    Recorder events;
    std::unique_ptr<framewindow::FrameWindow> window;
    QWidget *widget = nullptr;
};

TEST_F(FrameWindowTest, KeysComeAsVirtualKeysWithTheirTypedCharacters) {
    press(Qt::Key_5, Qt::KeypadModifier, "5");
    release(Qt::Key_5, Qt::KeypadModifier);
    press(Qt::Key_A, Qt::NoModifier, "a");
    press(Qt::Key_A, Qt::NoModifier, "a", true); // held: the system repeats it
    release(Qt::Key_A, Qt::NoModifier, true);    // Qt's half of a repeat: Windows sends none
    release(Qt::Key_A, Qt::NoModifier);
    press(Qt::Key_Launch0, Qt::NoModifier, ""); // no virtual key: nothing
    const std::vector<std::string> expected = {
        "key 101 down", "char 53", "key 101 up", "key 65 down", "char 97", "key 65 down repeat", "char 97", "key 65 up",
    };
    EXPECT_EQ(events.seen, expected);
}

TEST_F(FrameWindowTest, MouseMovesAndButtonsComeInClientPixels) {
    send(QMouseEvent(QEvent::MouseMove, QPointF(10, 20), QPointF(10, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    send(QMouseEvent(QEvent::MouseButtonPress, QPointF(11, 21), QPointF(11, 21), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier));
    send(QMouseEvent(QEvent::MouseButtonRelease, QPointF(11, 21), QPointF(11, 21), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier));
    const std::vector<std::string> expected = {"move 10 20", "move 11 21", "button left down", "move 11 21",
                                               "button left up"};
    EXPECT_EQ(events.seen, expected);
}

// Closing only asks: the window stays until its owner ends the run.
TEST_F(FrameWindowTest, ClosingIsAskedForByTheTitleBarAndAltF4) {
    widget->close();
    press(Qt::Key_F4, Qt::AltModifier, "");
    EXPECT_EQ(events.seen, (std::vector<std::string>{"close", "close"}));
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(FrameWindowTest, ASizeSetIsReportedAndTheFrameFillsIt) {
    window->set_client_size(128, 96);
    window->serve(0ns);
    ASSERT_FALSE(events.seen.empty());
    EXPECT_EQ(events.seen.back(), "size 128x96");
    // A 2 x 1 frame, red then blue, fills the client area half and half.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    window->show({pixels, 2, 1});
    const QImage shown = widget->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(128, 96));
    EXPECT_EQ(shown.pixelColor(10, 50), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(120, 50), QColor(0, 0, 255));
    window->show({nullptr, 0, 0}); // refused, not a crash
}

} // namespace
