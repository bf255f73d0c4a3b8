// A monitor beside the table's, covered by a window that shows the table's screen scaled to fit.
#include "qt/mirror_window.h"

#include "core/event_loop.h"
#include "core/hosted_area.h"
#include "qt/qt_keys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace platform {

MirrorWindow::MirrorWindow(QScreen& monitor, const QRect& place, Size tableScreen, EventLoop& loop,
                           PaintCache& cache)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      loop_(loop),
      cache_(cache),
      monitor_(&monitor),
      screen_([this](const Rect& rect) { update(rect.left, rect.top, rect.width, rect.height); }, tableScreen,
              HostedScreen::Role::Mirror)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Movements over it count as over the table where nothing holds the pointer (Wayland): they must come here.
    setMouseTracking(true);
    // The keyboard stays with the table's window; a key typed here still reaches the forms.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Varnika"));
    cover(place);
}

void MirrorWindow::cover(const QRect& place)
{
    if (!monitor_)
        return;
    // The compositor of Wayland places a full-screen window on the output of the screen it was made for.
    winId();
    windowHandle()->setScreen(monitor_);
    setGeometry(place);
    screen_.fit({width(), height()});
    showFullScreen();
}

void MirrorWindow::resizeEvent(QResizeEvent*)
{
    screen_.fit({width(), height()});
}

void MirrorWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QtPainter device(painter, cache_);
    const Rect& drawn = screen_.drawnArea();
    const QColor surround(kSurroundColour.r, kSurroundColour.g, kSurroundColour.b);
    // Each rectangle of the region clipped alone: a many-sided clip makes the toolkit blend pictures row by row.
    for (const QRect& r : event->region()) {
        const Rect place{r.x(), r.y(), r.width(), r.height()};
        painter.setClipRect(r);
        for (const Rect& part : beyond(drawn, place))
            painter.fillRect(QRect(part.left, part.top, part.width, part.height), surround);
        screen_.paint(device, place);
    }
}

void MirrorWindow::keyPressEvent(QKeyEvent* event)
{
    keysDown_.insert(event->key());
    Form* form = screen_.top();
    if (!form)
        return;
    loop_.deliver([form, key = neutralKey(event->key()), text = event->text()] {
        form->keyDown(key);
        if (!text.isEmpty())
            form->keyPress(text.toUcs4().value(0));
    });
}

void MirrorWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || !keysDown_.remove(event->key()))
        return;
    if (Form* form = screen_.top())
        loop_.deliver([form, key = neutralKey(event->key())] { form->keyUp(key); });
}

void MirrorWindow::closeEvent(QCloseEvent* event)
{
    // Only the program takes its windows away.
    event->ignore();
}

} // namespace platform
