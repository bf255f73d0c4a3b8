// While a form covers the table's monitor (the screensaver), every other monitor shows a mirror of the table's
// screen: a window per monitor, keyed by what names the monitor on the desktop, each with a HostedScreen in the
// mirror role. The forms the table's screen shows are kept bottom to top, so that a mirror made later (a monitor
// plugged in) shows them as they stand. A back end gives the windows and says which monitors there are.
#pragma once

#include "core/form.h"
#include "core/hosted_screen.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// Window: a back end's mirror window, with `HostedScreen& screen()`.
template <class MonitorKey, class Window>
class MonitorMirrorSet {
public:
    // The forms the table's screen shows, as the window system shows, hides and drops them.
    void show(Form& form)
    {
        std::erase(stack_, &form);
        stack_.push_back(&form);
        for (auto& [monitor, window] : windows_)
            window->screen().show(form);
    }
    void hide(Form& form)
    {
        std::erase(stack_, &form);
        for (auto& [monitor, window] : windows_)
            window->screen().hide(form);
        if (&form == covering_)
            uncover();
    }
    void release(Form& form)
    {
        std::erase(stack_, &form);
        for (auto& [monitor, window] : windows_)
            window->screen().release(form);
        if (&form == covering_)
            uncover();
    }

    // The form covers the table's monitor: mirrors are kept until it hides.
    void cover(Form& covering) { covering_ = &covering; }
    bool covering() const { return covering_ != nullptr; }

    // Keeps a mirror for each of the monitors given and for no other, once covering. `make(monitor)` makes the
    // window of a monitor that has none; `refit(monitor, window)` fits one that has, as the monitor stands now.
    // A new window learns the forms shown.
    template <class Make, class Refit>
    void keep(const std::vector<MonitorKey>& monitors, Make make, Refit refit)
    {
        if (!covering_)
            return;
        std::erase_if(windows_, [&](const auto& entry) {
            return std::find(monitors.begin(), monitors.end(), entry.first) == monitors.end();
        });
        for (const MonitorKey& monitor : monitors) {
            auto& window = windows_[monitor];
            if (window) {
                refit(monitor, *window);
                continue;
            }
            window = make(monitor);
            for (Form* form : stack_)
                window->screen().show(*form);
        }
    }

    std::size_t count() const { return windows_.size(); }

private:
    void uncover()
    {
        covering_ = nullptr;
        windows_.clear();
    }

    std::vector<Form*> stack_;
    Form* covering_ = nullptr;
    std::map<MonitorKey, std::unique_ptr<Window>> windows_;
};

} // namespace platform
