// What the program hands to the desktop: a file or an address to open with the user's own program for it, a
// program to start beside this one.
#include "qt/desktop_launch.h"

#include "core/os_path.h"
#include "qt/qt_text.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace platform {

void openByDesktop(std::string_view target)
{
    // Addresses go as they are; anything else is a file of ours. No command line is ever built from the text.
    const QString text = toQString(target);
    const QUrl url = isAbsolutePath(target) ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void startDetached(const std::string& executable)
{
    QProcess::startDetached(QString::fromStdString(executable), {});
}

} // namespace platform
