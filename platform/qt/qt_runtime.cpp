// The Qt back end in one piece: the toolkit's application, the event loop, the window system and the signals.
#include "qt/qt_runtime.h"

#include "qt/fonts.h"
#include "qt/hosted_window_system.h"
#include "qt/qt_window_system.h"
#include "qt/termination_signals.h"

#include <QLibraryInfo>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace platform {

QtRuntime::ToolkitDefaults::ToolkitDefaults(bool hosted)
{
    // A run drawn into a host's window makes no window of its own: the toolkit only lays out and paints.
    if (hosted)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A move repaints a few small places. Through X shared memory each repaint first waits for the X
    // server to answer a round trip, so that it does not write over pixels the server may still be reading;
    // sending the few kilobytes of a move over the connection needs no answer. A user may still choose.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The display server the session gives, unless the user names a plugin: a Wayland compositor whenever
    // WAYLAND_DISPLAY names one, even beside XWayland's DISPLAY; X11 when DISPLAY alone is given, even where the
    // login session calls itself Wayland (XDG_SESSION_TYPE), for which the toolkit would try Wayland first and
    // say on standard error that it could not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
            qputenv("QT_QPA_PLATFORM", "wayland;xcb");
        else if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

QtRuntime::QtRuntime(int& argc, char** argv)
    : arguments_(argv + std::min(argc, 1), argv + argc),
      programName_(argc > 0 ? argv[0] : "varnika"),
      hack_(hackRequestOf(arguments_, std::getenv("XSCREENSAVER_WINDOW"))),
      toolkitArgv_{programName_.data(), nullptr},
      defaults_(hack_.has_value()),
      qtApplication_(toolkitArgc_, toolkitArgv_)
{
    if (hack_) {
        auto hosted = std::make_unique<HostedWindowSystem>(loop_, hack_->window);
        hosted->onHostGone([this] {
            if (hostGone_)
                hostGone_();
        });
        windows_ = std::move(hosted);
    } else {
        windows_ = std::make_unique<QtWindowSystem>(loop_);
    }
    // The last window closing is no reason to end: only the program's own handlers end it.
    QApplication::setQuitOnLastWindowClosed(false);
    if (toolkitTexts_.load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_",
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts_);
}

QtRuntime::~QtRuntime() = default;

Application::Environment QtRuntime::environment() const
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        executable = std::filesystem::absolute(QCoreApplication::applicationFilePath().toStdString());
    Application::Environment environment{arguments_, executable, FormatSettings::system()};
    if (hack_) {
        // A host's window shows the screensaver itself, whatever else the command line says.
        environment.arguments = {"/S"};
        environment.instances = hack_->preview() ? Instances::Preview : Instances::SideBySide;
    }
    return environment;
}

void QtRuntime::terminateOnSignals(Application& application)
{
    signals_ = std::make_unique<TerminationSignals>([&application] { application.terminate(); });
    hostGone_ = [&application] { application.terminate(); };
}

} // namespace platform
