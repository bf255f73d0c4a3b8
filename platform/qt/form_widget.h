// The window of one form: paints its elements bottom to top and hands keys and mouse events to the form.
#pragma once

#include "core/form.h"
#include "core/paint_plan.h"
#include "qt/qt_painter.h"

#include <QSet>
#include <QWidget>

#include <vector>

namespace platform {

class EventLoop;

class FormWidget : public QWidget, public FormView {
public:
    FormWidget(Form& form, EventLoop& loop, PaintCache& cache);

    void invalidate(const Rect& rect) override;
    void elementChanged(const Element& element, const Rect& rect) override;
    void formChanged() override;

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

    PaintEntries entries_;
    // The places changed since the last paint, already gathered, so that the region Qt repaints is made of
    // whole places.
    std::vector<Rect> changedPlaces_;

    Form& form_;
    EventLoop& loop_;
    PaintCache& cache_;
    // Keys pressed while this window had the keyboard.
    QSet<int> keysDown_;
    bool syncing_ = false;
    bool reportFirstFrame_ = false;
};

} // namespace platform
