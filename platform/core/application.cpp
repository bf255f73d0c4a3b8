// The application object: title, the forms it owns, the event loop's run and end, the error box.
#include "core/application.h"

#include "core/errors.h"
#include "core/muted_audio.h"
#include "core/os_path.h"
#include "core/unsaved_files.h"

#include <algorithm>
#include <utility>

namespace platform {

Application::Application(EventLoop& loop, WindowSystem& windows, Audio& audio, Environment environment)
    : loop_(loop), windows_(windows), audio_(&audio), environment_(std::move(environment))
{
    loop_.setErrorHandler([this](std::exception_ptr error) { showException(error); });
}

Application::~Application()
{
    destroyForms();
    loop_.setErrorHandler(nullptr);
}

void Application::run()
{
    start();
    if (!terminated_)
        loop_.run();
    destroyForms();
}

void Application::start()
{
    if (!mainForm_)
        return;
    // Showing the main window activates it once the loop runs. The activation is queued first, so that a
    // back end that puts the window on screen from the loop does so only after the mode has been chosen.
    loop_.post([form = mainForm_] { form->activated(); });
    mainForm_->show();
}

void Application::destroyForms()
{
    while (!owned_.empty())
        owned_.pop_back();
    mainForm_ = nullptr;
    windows_.releaseCursor();
}

void Application::terminate()
{
    terminated_ = true;
    loop_.quit();
}

void Application::standAside()
{
    environment_.files = std::make_shared<UnsavedFiles>(environment_.files);
    mutedAudio_ = std::make_unique<MutedAudio>(*audio_);
    audio_ = mutedAudio_.get();
}

std::string Application::paramStr(std::size_t i) const
{
    if (i == 0)
        return fromOsPath(environment_.executable);
    return i <= environment_.arguments.size() ? environment_.arguments[i - 1] : std::string();
}

std::string Application::exeFolder() const
{
    // A bare file name was found in the current folder.
    const std::filesystem::path folder = environment_.executable.parent_path();
    return folder.empty() ? std::string(".") : fromOsPath(folder);
}

std::string errorBoxText(std::string message)
{
    if (message.empty() || message.back() != '.')
        message += '.';
    return message;
}

void Application::showException(std::exception_ptr error)
{
    std::string message;
    std::string reason;
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        message = e.what();
        reason = e.reason();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    std::string text = errorBoxText(message);
    const bool seen = errorsShown_.contains(text) || std::ranges::find(errorsWaiting_, text) != errorsWaiting_.end();
    // The box keeps the program's own text; the error line carries the system's reason beside it, for the first
    // failure as for its repeats ("Cannot create file …: No space left on device.").
    if (seen || terminated_ || !reason.empty())
        environment_.printError(title_ + ": " + (reason.empty() ? text : errorBoxText(message + ": " + reason)));
    if (seen || terminated_)
        return;
    errorsWaiting_.push_back(std::move(text));
    if (!errorBoxOpen_)
        showErrorBoxes();
}

void Application::showErrorBoxes()
{
    errorBoxOpen_ = true;
    struct Closed {
        bool& open;
        ~Closed() { open = false; }
    } closed{errorBoxOpen_};
    while (!errorsWaiting_.empty()) {
        const std::string text = std::move(errorsWaiting_.front());
        errorsWaiting_.pop_front();
        errorsShown_.insert(text);
        // A run the user has ended shows no more boxes; what waited is not lost.
        if (terminated_)
            environment_.printError(title_ + ": " + text);
        else
            windows_.errorBox(boxOwner(), title_, text);
    }
}

MessageResult Application::messageBox(std::string_view text, std::string_view caption, MessageButtons buttons)
{
    return windows_.messageBox(boxOwner(), caption, text, buttons);
}

const Form* Application::boxOwner() const
{
    for (auto it = modalForms_.rbegin(); it != modalForms_.rend(); ++it) {
        if (!(*it)->inputTarget())
            return *it;
    }
    return mainForm_;
}

void Application::writeLine(std::FILE* stream, std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace platform
