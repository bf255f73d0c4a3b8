// The Qt back end in one piece: the toolkit's application, the event loop, the window system and the signals.
#pragma once

#include "core/application.h"
#include "qt/qt_event_loop.h"
#include "qt/qt_window_system.h"

#include <QApplication>

#include <memory>

namespace platform {

class TerminationSignals;

class QtRuntime {
public:
    QtRuntime(int& argc, char** argv);
    ~QtRuntime();

    EventLoop& loop() { return loop_; }
    WindowSystem& windows() { return *windows_; }
    // The command line, the program's own file and the user's locale.
    Application::Environment environment() const;

    // SIGTERM and SIGINT from now on ask the application to end.
    void terminateOnSignals(Application& application);

private:
    // Settings the toolkit reads when it starts, so made before it.
    struct ToolkitDefaults {
        ToolkitDefaults();
    };

    ToolkitDefaults defaults_;
    QApplication qtApplication_;
    QtEventLoop loop_;
    std::unique_ptr<QtWindowSystem> windows_;
    std::unique_ptr<TerminationSignals> signals_;
    std::vector<std::string> arguments_;
};

} // namespace platform
