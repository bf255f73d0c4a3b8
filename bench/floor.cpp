// The floor the screensaver is measured against: the least a Qt program can do to show the same thing, a
// borderless full-screen window with the same background picture and one caption that changes every pace.
//
//   varnika_floor [--every-monitor] [pace-ms]
//       1500 ms by default; with VARNIKA_REPORT_FIRST_FRAME set it prints the moment of its first completed
//       paint, as the screensaver does. --every-monitor opens one such window on each monitor, full screen
//       on it, as a screensaver covers them all; the first frame is the first window's.
#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class Floor : public QWidget {
public:
    Floor(int pace, bool report) : background_(":/pictures/fur.png"), report_(report)
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            caption_ = QString("Ход: %1").arg(++move_);
            update(captionRect());
        });
        timer_.start(pace);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setClipRect(event->rect());
            painter.drawPixmap(rect(), background_);
            painter.setPen(QColor(0, 255, 0));
            QFont font("Comic Neue");
            font.setPixelSize(15);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignTop, caption_);
        }
        if (report_) {
            report_ = false;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "first-frame %lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
        }
    }

private:
    static QRect captionRect() { return {832, 544, 120, 24}; }

    QPixmap background_;
    QTimer timer_;
    QString caption_ = "Ход";
    int move_ = 0;
    bool report_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    bool everyMonitor = false;
    int pace = 1500;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--every-monitor") == 0)
            everyMonitor = true;
        else
            pace = std::atoi(argv[i]);
    }
    const bool report = qEnvironmentVariableIsSet("VARNIKA_REPORT_FIRST_FRAME");
    const QList<QScreen*> screens = everyMonitor ? QGuiApplication::screens() : QList{QGuiApplication::primaryScreen()};
    std::vector<std::unique_ptr<Floor>> floors;
    for (QScreen* screen : screens) {
        auto& floor = floors.emplace_back(std::make_unique<Floor>(pace, report && floors.empty()));
        // Without a window manager nobody resizes a full-screen window, so it is given the screen's size
        // first, as the screensaver does with its table; the screen too, so that it goes full screen there.
        floor->setScreen(screen);
        floor->setGeometry(screen->geometry());
        floor->showFullScreen();
    }
    return QApplication::exec();
}
