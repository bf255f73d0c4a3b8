// The monitors of an X display as the server has them now. The toolkit's screens follow RandR's news, but may keep
// an old size when a mode is switched during a run (the output is off for a moment in between), so the windows
// that cover monitors are placed by what the server says.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>

namespace platform {

class X11Monitors : public QAbstractNativeEventFilter {
public:
    // Told, once the news has settled, when any monitor came, went, moved or changed its size. Does nothing
    // where the display is not X11.
    explicit X11Monitors(std::function<void()> changed);
    ~X11Monitors() override;
    X11Monitors(const X11Monitors&) = delete;
    X11Monitors& operator=(const X11Monitors&) = delete;

    // The monitor of an output by its name (as the toolkit's screen is named), where the server has one.
    std::optional<QRect> geometry(const QString& name) const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void reload();

    void* display_ = nullptr; // Display*, kept opaque so that Xlib's macros stay out of our headers
    int eventBase_ = -1;
    std::map<QString, QRect> monitors_;
    std::function<void()> changed_;
    QTimer settle_;
};

} // namespace platform
