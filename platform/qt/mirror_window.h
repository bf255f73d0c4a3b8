// A monitor beside the table's, covered by a borderless window on top of everything that shows the table's
// screen as it is, scaled to fit the monitor with the background filling it. Keys typed into it go to the form
// on top, as they would on the table's monitor.
#pragma once

#include "core/hosted_screen.h"
#include "qt/qt_painter.h"

#include <QSet>
#include <QWidget>

namespace platform {

class EventLoop;

class MirrorWindow : public QWidget {
public:
    MirrorWindow(QScreen& monitor, const QRect& place, Size tableScreen, EventLoop& loop, PaintCache& cache);

    HostedScreen& screen() { return screen_; }
    QScreen* monitor() const { return monitor_; }
    // Covers the monitor, which stands at that place of the desktop now.
    void cover(const QRect& place);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    EventLoop& loop_;
    PaintCache& cache_;
    QPointer<QScreen> monitor_;
    HostedScreen screen_;
    QSet<int> keysDown_;
};

} // namespace platform
