// The Qt back end in one piece: the toolkit's application, the event loop, the window system and the signals.
#pragma once

#include "core/application.h"
#include "qt/qt_event_loop.h"
#include "qt/hack_request.h"

#include <QApplication>
#include <QTranslator>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TerminationSignals;

class QtRuntime {
public:
    QtRuntime(int& argc, char** argv);
    ~QtRuntime();

    // platform::Error when the command line asks to draw into a window that cannot be drawn into.
    EventLoop& loop() { return loop_; }
    WindowSystem& windows() { return *windows_; }
    // The command line, the program's own file and the user's locale.
    Application::Environment environment() const;

    // SIGTERM, SIGINT and SIGHUP from now on ask the application to end, as does the loss of the window that
    // a host gave to draw into.
    void terminateOnSignals(Application& application);

private:
    // Settings the toolkit reads when it starts, so made before it.
    struct ToolkitDefaults {
        explicit ToolkitDefaults(bool hosted);
    };

    // The command line is the program's own: the mode is chosen from the arguments exactly as given, so the
    // toolkit sees only the program's name and takes none of them for its own options ("-reverse", "-style").
    std::vector<std::string> arguments_;
    std::string programName_;
    // Drawing into a window that a screensaver daemon or a preview gave, rather than windows of our own.
    std::optional<HackRequest> hack_;
    int toolkitArgc_ = 1;
    char* toolkitArgv_[2];

    ToolkitDefaults defaults_;
    QApplication qtApplication_;
    // Everything the toolkit draws itself (the buttons of a message box, an edit field's menu) speaks the
    // program's language.
    QTranslator toolkitTexts_;
    QtEventLoop loop_;
    std::unique_ptr<WindowSystem> windows_;
    std::function<void()> hostGone_;
    std::unique_ptr<TerminationSignals> signals_;
};

} // namespace platform
