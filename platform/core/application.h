// The application object: title, the forms it owns, the event loop's run and end, the error box.
#pragma once

#include "core/audio.h"
#include "core/event_loop.h"
#include "core/files.h"
#include "core/form.h"
#include "core/instance_lock.h"
#include "core/local_time.h"
#include "core/text_number.h"
#include "core/window_system.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A run started by hand is the only one: a second start ends at once. A screensaver daemon starts one run per
// monitor, each drawing into a window it gives: those stand side by side, and only the one that holds the
// lock keeps statistics. A preview stands aside: it takes no lock and keeps none.
enum class Instances { Single, SideBySide, Preview };

class Application {
public:
    // Everything the program may need of its surroundings, handed in so that tests can supply their own.
    struct Environment {
        std::vector<std::string> arguments;   // without the program name
        std::filesystem::path executable;     // the program's own file, absolute
        FormatSettings format;
        // The current time in whole seconds, which seeds the engine's generator; tests give a fixed one.
        std::function<std::int64_t()> secondsNow = systemSecondsNow;
        // Where the settings and statistics file is read and replaced.
        std::shared_ptr<Files> files = std::make_shared<DiskFiles>();
        // A line for whoever watches the run (standard output), and a line about a failure that has no box
        // of its own (standard error).
        std::function<void(std::string_view line)> printLine = [](std::string_view line) { writeLine(stdout, line); };
        std::function<void(std::string_view line)> printError = [](std::string_view line) { writeLine(stderr, line); };
        // How this run stands beside others of the program.
        Instances instances = Instances::Single;
        // The time of day the clocks show; tests give a fixed one.
        std::function<LocalTime()> localTimeNow = [] { return localTimeAt(systemSecondsNow()); };
        // Takes the single-instance lock of that name; a system whose statistics have a place of their own
        // locks that place.
        std::function<std::unique_ptr<InstanceLock>(const std::string& name)> takeInstanceLock =
            [](const std::string& name) { return std::make_unique<InstanceLock>(name); };
    };

    // The system clock's time in whole seconds since 1970.
    static std::int64_t systemSecondsNow()
    {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    }

    Application(EventLoop& loop, WindowSystem& windows, Audio& audio, Environment environment);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // Creates a form (or any object the application keeps, such as the engine) and owns it until the end.
    // The first form created is the main form.
    template <class T, class... Args>
    T& createForm(Args&&... args)
    {
        auto owned = std::make_unique<Owned<T>>(std::forward<Args>(args)...);
        T& object = owned->object;
        if constexpr (std::is_base_of_v<Form, T>) {
            if (!mainForm_)
                mainForm_ = &object;
        }
        owned_.push_back(std::move(owned));
        return object;
    }
    Form* mainForm() const { return mainForm_; }

    // Shows the main form, runs the loop until terminate(), then destroys the forms, newest first.
    void run();
    // The first half of run(), for tests that drive a virtual loop themselves.
    void start();
    void destroyForms();

    // Asks the program to end: the running handler completes, then the loop ends.
    void terminate();
    bool terminated() const { return terminated_; }

    // The i-th command-line argument counted from 1, or the empty text.
    std::string paramStr(std::size_t i) const;
    const std::filesystem::path& exeName() const { return environment_.executable; }
    // The folder of the program's own file, without a closing separator.
    std::string exeFolder() const;
    const FormatSettings& format() const { return environment_.format; }
    std::int64_t secondsNow() const { return environment_.secondsNow(); }
    LocalTime localTimeNow() const { return environment_.localTimeNow(); }

    // The error box: the message with a full stop added where it has none, a stop icon, OK, the title. Each
    // text has one box a run: a failure that comes back (a save that fails at every game) goes to the error
    // line from then on, so that the keys a user presses end the screensaver instead of answering box after
    // box. Only one box stands at a time; a different failure that comes while it is open has its box when it
    // is answered.
    void showException(std::exception_ptr error);
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageButtons buttons);
    // Writes a line to standard output.
    void printLine(std::string_view line) const { environment_.printLine(line); }
    // Writes a line about a failure that has no box of its own to standard error (on Windows, to the log).
    void printError(std::string_view line) const { environment_.printError(line); }

    // The modal window on top, if one is up: the other forms take no input meanwhile, except the one it hands
    // its input to.
    Form* modalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }
    void beginModal(Form& form) { modalForms_.push_back(&form); }
    void endModal(Form& form) { std::erase(modalForms_, &form); }

    EventLoop& loop() const { return loop_; }
    WindowSystem& windows() const { return windows_; }
    Audio& audio() const { return *audio_; }
    Files& files() const { return *environment_.files; }

    Instances instances() const { return environment_.instances; }
    std::unique_ptr<InstanceLock> takeInstanceLock(const std::string& name) const
    {
        return environment_.takeInstanceLock(name);
    }
    // The run stands aside for another that plays on another monitor: from now on the files are read as
    // before, but what the program replaces stays in memory, so its games count for nothing beyond it, and its
    // sounds are opened but not played, so that one screensaver is heard, not one per monitor.
    void standAside();

private:
    // The window a box stands above: the modal window on top that takes its own input, else the main form. A
    // result window is left out: it closes by its timer while the box may still stand.
    const Form* boxOwner() const;
    void showErrorBoxes();
    static void writeLine(std::FILE* stream, std::string_view line);

    struct OwnedBase {
        virtual ~OwnedBase() = default;
    };
    template <class T>
    struct Owned : OwnedBase {
        template <class... Args>
        explicit Owned(Args&&... args) : object(std::forward<Args>(args)...) {}
        T object;
    };

    EventLoop& loop_;
    WindowSystem& windows_;
    Audio* audio_;
    std::unique_ptr<Audio> mutedAudio_;
    Environment environment_;
    std::string title_;
    std::vector<std::unique_ptr<OwnedBase>> owned_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> modalForms_;
    bool terminated_ = false;
    bool errorBoxOpen_ = false;
    // The texts that have had their box this run, and those waiting for the open box to be answered.
    std::set<std::string> errorsShown_;
    std::deque<std::string> errorsWaiting_;
};

// The error box's text: a full stop is added to a message that does not end in one.
std::string errorBoxText(std::string message);

} // namespace platform
