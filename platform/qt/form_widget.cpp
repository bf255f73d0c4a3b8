// The window of one form: paints its elements bottom to top and hands keys and mouse events to the form.
#include "qt/form_widget.h"

#include "core/element.h"
#include "core/event_loop.h"
#include "core/paint_plan.h"
#include "core/viewport_painter.h"
#include "qt/qt_keys.h"
#include "qt/qt_painter.h"
#include "qt/table_screen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <utility>
#include <vector>

namespace platform {

FormWidget::FormWidget(Form& form, EventLoop& loop, PaintCache& cache, const TableScreen& table)
    : form_(form), loop_(loop), cache_(cache), table_(table)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    formChanged();
}

void FormWidget::invalidate(const Rect& rect)
{
    // Qt repaints the bounding box of a gathered place, not just the rectangles in it: a place that reached
    // outside the region would clip every picture in it to a many-sided region, which Qt's raster engine
    // blends row by row over the picture's whole height, handing large pictures to helper threads.
    if (!isVisible())
        return; // nothing to repaint; a hidden window is painted whole when it shows
    updateDevice(damage_.changed(rect));
}

void FormWidget::elementChanged(const Element& element, const Rect& rect)
{
    entries_.elementChanged(element);
    if (isVisible())
        updateDevice(damage_.changed(element, rect));
}

void FormWidget::updateDevice(const Rect& rect)
{
    if (!rect.empty())
        update(QRect(rect.left, rect.top, rect.width, rect.height));
}

void FormWidget::setViewport(const Viewport& viewport)
{
    damage_.setViewport(viewport);
    fitted_ = !(viewport.isIdentity() && viewport.design() == viewport.device());
    entries_.forgetAll();
    // The window takes the viewport's size: a result window scaled with the table grows with it.
    if (Size{width(), height()} != viewport.device())
        resize(viewport.device().width, viewport.device().height);
    reportClientArea();
    update();
}

void FormWidget::followSize()
{
    const Size size{width(), height()};
    if (viewport().device() == size)
        return; // as it was made, even where fitting anew would round its scale otherwise
    damage_.setViewport(fitted_ ? fitViewport(viewport().design(), size) : Viewport::identity(size));
}

void FormWidget::formChanged()
{
    entries_.forgetAll();
    syncing_ = true;
    setWindowTitle(QString::fromStdString(form_.caption()));
    Qt::WindowFlags flags = Qt::Window;
    if (form_.borderStyle() == BorderStyle::None)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    // A window that hands its input to another form keeps that form's window open to input.
    setWindowModality(form_.modal() && !form_.inputTarget() ? Qt::ApplicationModal : Qt::NonModal);

    if (form_.windowState() == WindowState::Maximized) {
        // Borderless and maximised: the window covers the whole monitor, panels included.
        setGeometry(table_.geometry());
        if (isVisible())
            showFullScreen();
    } else {
        // A form seen through a fitted viewport takes the viewport's size on the screen.
        const Rect r = form_.clientRect();
        const Size size = fitted_ ? viewport().device() : Size{r.width, r.height};
        setGeometry(table_.toDesktop({r.left, r.top, size.width, size.height}));
        if (form_.borderStyle() != BorderStyle::None)
            setFixedSize(size.width, size.height);
    }
    syncing_ = false;
    reportClientArea();
    update();
}

void FormWidget::reportClientArea()
{
    if (syncing_)
        return;
    const Point at = table_.fromDesktop(pos());
    if (fitted_)
        form_.clientAreaChanged({at.x, at.y, viewport().design().width, viewport().design().height});
    else
        form_.clientAreaChanged({at.x, at.y, width(), height()});
}

void FormWidget::resizeEvent(QResizeEvent*)
{
    followSize();
    reportClientArea();
}

void FormWidget::moveEvent(QMoveEvent*)
{
    reportClientArea();
}

void FormWidget::paintEvent(QPaintEvent* event)
{
    {
        if (viewport().device() != Size{width(), height()})
            followSize();
        std::vector<Rect> region;
        for (const QRect& rect : event->region())
            region.push_back({rect.x(), rect.y(), rect.width(), rect.height()});
        const std::vector<Rect> places = damage_.places(region);
        // A repaint of the whole window (the first, or one after being covered) learns every element afresh.
        if (covers(region, {0, 0, width(), height()}))
            entries_.forgetAll();
        QPainter painter(this);
        QtPainter device(painter, cache_);
        ViewportPainter elementPainter(device, viewport());
        paintForm(elementPainter, form_, entries_.of(form_), places, viewport().visibleArea());
    }
    if (isVisible())
        firstFrame_.painted();
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // The window system never closes a form by itself: the form decides, through its own close().
    event->ignore();
    loop_.deliver([this] { form_.closeRequested(); });
}

Point FormWidget::formPoint(const QMouseEvent* event) const
{
    // Where on the form: a point in the bars beside a scaled form lies outside its client area.
    return viewport().toForm(Point{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())});
}

void FormWidget::keyPressEvent(QKeyEvent* event)
{
    keysDown_.insert(event->key());
    loop_.deliver([this, key = neutralKey(event->key()), text = event->text()] {
        form_.keyDown(key);
        if (!text.isEmpty())
            form_.keyPress(text.toUcs4().value(0));
    });
}

void FormWidget::keyReleaseEvent(QKeyEvent* event)
{
    // A key pressed in another window (the Return that answered an error box) comes up here once the
    // keyboard is back: it was that window's key, not ours.
    if (event->isAutoRepeat() || !keysDown_.remove(event->key()))
        return;
    loop_.deliver([this, key = neutralKey(event->key())] { form_.keyUp(key); });
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is complete when the button comes up, as on every desktop.
    const Point at = formPoint(event);
    if (event->button() == Qt::LeftButton)
        loop_.deliver([this, at] { form_.mouseClick(at); });
    else if (event->button() == Qt::RightButton)
        loop_.deliver([this, at] { form_.mouseContextMenu(at); });
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Point at = formPoint(event);
    if (event->button() == Qt::LeftButton)
        loop_.deliver([this, at] { form_.mouseDoubleClick(at); });
}

void FormWidget::mouseMoveEvent(QMouseEvent* event)
{
    const Point at = formPoint(event);
    loop_.deliver([this, at] { form_.mouseMove(at); });
}

} // namespace platform
