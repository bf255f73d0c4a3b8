// The window of one form: paints its elements bottom to top and hands keys and mouse events to the form.
#pragma once

#include "core/first_frame_report.h"
#include "core/form.h"
#include "core/paint_plan.h"
#include "core/view_damage.h"
#include "core/viewport.h"
#include "qt/qt_painter.h"

#include <QSet>
#include <QWidget>

#include <vector>

namespace platform {

class EventLoop;
class TableScreen;

class FormWidget : public QWidget, public FormView {
public:
    // The form stands on the table's monitor, whose top-left corner is its screen's 0, 0.
    FormWidget(Form& form, EventLoop& loop, PaintCache& cache, const TableScreen& table);

    void invalidate(const Rect& rect) override;
    void elementChanged(const Element& element, const Rect& rect) override;
    void formChanged() override;

    // Shows the form through a viewport: scaled and placed in the window, mouse positions mapped back. A
    // viewport other than pixel for pixel is fitted again to the window's size whenever that changes, and the
    // form's client area is then the size the viewport was made for.
    void setViewport(const Viewport& viewport);
    const Viewport& viewport() const { return damage_.viewport(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void reportClientArea();
    // The viewport follows the window's size: pixel for pixel, or fitted to it.
    void followSize();
    void updateDevice(const Rect& rect);
    Point formPoint(const QMouseEvent* event) const;

    PaintEntries entries_;
    // The places changed since the last paint, already gathered, so that the region Qt repaints is made of
    // whole places; and the viewport they are seen through.
    ViewDamage damage_;
    bool fitted_ = false;

    Form& form_;
    EventLoop& loop_;
    PaintCache& cache_;
    const TableScreen& table_;
    // Keys pressed while this window had the keyboard.
    QSet<int> keysDown_;
    bool syncing_ = false;
    FirstFrameReport firstFrame_;
};

} // namespace platform
