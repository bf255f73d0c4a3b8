// The screensaver's pointer where the display server cannot confine it (offscreen here, as on Wayland): the window
// sees every mouse event inside the square, once, of its kind and buttons, and sees the pointer free again after.
#include "qt/x11_cursor.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Points read as points in a failure.
void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << "(" << point.x() << "," << point.y() << ")";
}

namespace {

struct Seen {
    QEvent::Type type;
    QPoint at;
    QPoint global;
    Qt::MouseButton button;
};

// A window that writes down the mouse events it is given, movements without a button too, as the table does.
class RecordingWindow : public QWidget {
public:
    RecordingWindow() { setMouseTracking(true); }

    std::vector<Seen> seen;

protected:
    void mouseMoveEvent(QMouseEvent* e) override { record(e); }
    void mousePressEvent(QMouseEvent* e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { record(e); }

private:
    void record(QMouseEvent* e)
    {
        seen.push_back({e->type(), e->position().toPoint(), e->globalPosition().toPoint(), e->button()});
    }
};

// The window stands at (0,0), as a full-screen window does, so a point is the same on it and on the screen.
void send(QWidget& window, QEvent::Type type, QPoint at, Qt::MouseButton button)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, at, at, at, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

const platform::Rect square{10, 10, 10, 10};

} // namespace

TEST(PointerHold, EveryMouseEventComesInsideTheSquare)
{
    struct Case {
        const char* name;
        QEvent::Type type;
        QPoint at;
        Qt::MouseButton button;
        QPoint expected;
    };
    const Case cases[] = {
        {"movement in the middle of the screen", QEvent::MouseMove, {600, 400}, Qt::NoButton, {19, 19}},
        {"movement at the top left corner", QEvent::MouseMove, {0, 0}, Qt::NoButton, {10, 10}},
        {"movement above the square", QEvent::MouseMove, {14, 2}, Qt::NoButton, {14, 10}},
        {"movement inside the square", QEvent::MouseMove, {15, 16}, Qt::NoButton, {15, 16}},
        {"movement on its far edge", QEvent::MouseMove, {19, 19}, Qt::NoButton, {19, 19}},
        {"press far right", QEvent::MouseButtonPress, {1270, 12}, Qt::LeftButton, {19, 12}},
        {"release at the bottom", QEvent::MouseButtonRelease, {11, 790}, Qt::LeftButton, {11, 19}},
        {"double click on the ticket", QEvent::MouseButtonDblClick, {500, 500}, Qt::LeftButton, {19, 19}},
        {"secondary button", QEvent::MouseButtonRelease, {900, 5}, Qt::RightButton, {19, 10}},
    };
    RecordingWindow window;
    window.setGeometry(0, 0, 1280, 800);
    platform::X11CursorConfinement confinement;
    ASSERT_FALSE(confinement.available());
    confinement.confine(window, square);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.seen.clear();
        send(window, c.type, c.at, c.button);
        ASSERT_EQ(window.seen.size(), 1u);
        EXPECT_EQ(window.seen[0].type, c.type);
        EXPECT_EQ(window.seen[0].at, c.expected);
        EXPECT_EQ(window.seen[0].global, c.expected);
        EXPECT_EQ(window.seen[0].button, c.button);
    }
}

TEST(PointerHold, TheWindowSeesThePointerFreeOnceReleased)
{
    RecordingWindow window;
    window.setGeometry(0, 0, 1280, 800);
    {
        platform::X11CursorConfinement confinement;
        confinement.confine(window, square);
        confinement.release();
        send(window, QEvent::MouseMove, {600, 400}, Qt::NoButton);
        confinement.confine(window, square);
    }
    // The confinement has ended with the program: the pointer is free again.
    send(window, QEvent::MouseButtonPress, {700, 300}, Qt::LeftButton);
    ASSERT_EQ(window.seen.size(), 2u);
    EXPECT_EQ(window.seen[0].at, QPoint(600, 400));
    EXPECT_EQ(window.seen[1].at, QPoint(700, 300));
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
