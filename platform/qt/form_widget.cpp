// The window of one form: paints its elements bottom to top and hands keys and mouse events to the form.
#include "qt/form_widget.h"

#include "core/element.h"
#include "core/event_loop.h"
#include "qt/qt_painter.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace platform {

FormWidget::FormWidget(Form& form, EventLoop& loop, PictureCache& pictures)
    : form_(form), loop_(loop), pictures_(pictures)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    formChanged();
}

void FormWidget::invalidate(const Rect& rect)
{
    update(QRect(rect.left, rect.top, rect.width, rect.height));
}

void FormWidget::formChanged()
{
    syncing_ = true;
    setWindowTitle(QString::fromStdString(form_.caption()));
    Qt::WindowFlags flags = Qt::Window;
    if (form_.borderStyle() == BorderStyle::None)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    setWindowModality(form_.modal() ? Qt::ApplicationModal : Qt::NonModal);

    if (form_.windowState() == WindowState::Maximized) {
        // Borderless and maximised: the window covers the whole screen, panels included.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        setGeometry(screen);
        if (isVisible())
            showFullScreen();
    } else {
        const Rect r = form_.clientRect();
        setGeometry(r.left, r.top, r.width, r.height);
        if (form_.borderStyle() != BorderStyle::None)
            setFixedSize(r.width, r.height);
    }
    syncing_ = false;
    reportClientArea();
    update();
}

void FormWidget::reportClientArea()
{
    if (!syncing_)
        form_.clientAreaChanged({x(), y(), width(), height()});
}

void FormWidget::resizeEvent(QResizeEvent*)
{
    reportClientArea();
}

void FormWidget::moveEvent(QMoveEvent*)
{
    reportClientArea();
}

void FormWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const Color c = form_.color();
    painter.fillRect(event->rect(), QColor(c.r, c.g, c.b));
    QtPainter elementPainter(painter, pictures_);
    const QRect dirty = event->rect();
    for (const Element* element : form_.elements()) {
        const Rect r = element->formBounds();
        if (element->showing() && dirty.intersects(QRect(r.left, r.top, r.width, r.height)))
            element->paint(elementPainter);
    }
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    // The window system never closes a form by itself: the form decides, through its own close().
    event->ignore();
    loop_.deliver([this] { form_.close(); });
}

void FormWidget::keyPressEvent(QKeyEvent* event)
{
    loop_.deliver([this, key = event->key(), text = event->text()] {
        if (form_.OnKeyDown)
            form_.OnKeyDown(key);
        if (!text.isEmpty() && form_.OnKeyPress)
            form_.OnKeyPress(text.toUcs4().value(0));
    });
}

void FormWidget::keyReleaseEvent(QKeyEvent* event)
{
    loop_.deliver([this, key = event->key()] {
        if (form_.OnKeyUp)
            form_.OnKeyUp(key);
    });
}

Element* FormWidget::target(const QPointF& position) const
{
    return form_.elementAt({static_cast<int>(position.x()), static_cast<int>(position.y())});
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A click is complete when the button comes up over the element, as on every desktop.
    Element* element = target(event->position());
    if (!element)
        return;
    if (event->button() == Qt::LeftButton && element->OnClick)
        loop_.deliver(element->OnClick);
    else if (event->button() == Qt::RightButton && element->OnContextPopup)
        loop_.deliver(element->OnContextPopup);
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    Element* element = target(event->position());
    if (element && event->button() == Qt::LeftButton && element->OnDblClick)
        loop_.deliver(element->OnDblClick);
}

void FormWidget::mouseMoveEvent(QMouseEvent* event)
{
    Element* element = target(event->position());
    if (element && element->OnMouseMove) {
        const Rect r = element->formBounds();
        const Point at{static_cast<int>(event->position().x()) - r.left, static_cast<int>(event->position().y()) - r.top};
        loop_.deliver([element, at] { element->OnMouseMove(at); });
    }
}

} // namespace platform
