// The monitor the program's forms stand on. Forms place themselves on a screen whose top-left corner is 0, 0;
// here that corner is the monitor's, wherever the desktop puts it (right of another, or left, past 0).
#pragma once

#include "core/geometry.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>

#include <functional>

namespace platform {

class TableScreen {
public:
    // The primary monitor of the start: a later change of primary leaves the table where it is.
    TableScreen() : screen_(QGuiApplication::primaryScreen()) {}

    QScreen* screen() const
    {
        // A monitor unplugged takes the table to the primary one.
        if (!screen_)
            screen_ = QGuiApplication::primaryScreen();
        return screen_;
    }
    QRect geometry() const { return place_ ? place_(*screen()) : screen()->geometry(); }
    // Where a monitor stands, for a window system that knows better than the toolkit's screen.
    void placeMonitorsBy(std::function<QRect(const QScreen&)> place) { place_ = std::move(place); }
    Size size() const { return {geometry().width(), geometry().height()}; }

    QRect toDesktop(const Rect& r) const { return {r.left + origin().x(), r.top + origin().y(), r.width, r.height}; }
    Point fromDesktop(QPoint p) const { return {p.x() - origin().x(), p.y() - origin().y()}; }

private:
    QPoint origin() const { return geometry().topLeft(); }

    mutable QPointer<QScreen> screen_;
    std::function<QRect(const QScreen&)> place_;
};

} // namespace platform
