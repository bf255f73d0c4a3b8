// The program's screens shown together in one window: the screen the forms are made for fitted into the window,
// each shown form at its place on it at that scale. Either the forms' own view, in a window that a host gave (a
// screensaver daemon's, a preview pane), or a mirror of the screen the forms stand on, on another monitor.
#pragma once

#include "core/form.h"
#include "core/geometry.h"
#include "core/hosted_area.h"
#include "core/paint_plan.h"
#include "core/viewport.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class DevicePainter;

class HostedScreen {
public:
    // The program's screens are made for a screen of this size; the window shows it scaled to fit, centred,
    // with the background filling the bars beside it. A window of more pixels than are drawn (see hostedArea)
    // has the drawn part in its middle and the window system fills the rest with the surround colour.
    static constexpr Size kScreen{1024, 768};

    // How the screen hears of the forms: as their view, which reports a maximised form's client area as the
    // whole screen; or as a mirror beside the view of the window system, which places the forms itself.
    enum class Role { View, Mirror };

    // Told of each place of the window (its pixels) that looks different now: within the drawn part, or the
    // whole window when it was fitted anew. The forms are made for a screen of the given size.
    explicit HostedScreen(std::function<void(const Rect& windowRect)> damaged, Size screen = kScreen,
                          Role role = Role::View);
    ~HostedScreen();
    HostedScreen(const HostedScreen&) = delete;
    HostedScreen& operator=(const HostedScreen&) = delete;

    // The window has this size (now or from the start): everything stands elsewhere and is painted again.
    void fit(Size window);
    Size window() const { return area_.screen.device(); }
    Size screen() const { return screen_; }
    // The screen the forms stand on has another size now (a monitor changed): fitted anew into the window.
    void setScreen(Size screen);
    // How the screen is placed in the window.
    const Viewport& viewport() const { return area_.screen; }
    // The part of the window that the screens are painted in; the rest is the window system's to fill.
    const Rect& drawnArea() const { return area_.drawn; }

    // The window system's showing, hiding and dropping of a form, which the screen follows.
    void show(Form& form);
    void hide(Form& form);
    void release(Form& form);
    // Whether the program shows nothing yet: until it does, the host's window keeps what it shows.
    bool empty() const { return stack_.empty(); }
    // The shown form on top, which takes the keys typed into the window; none when nothing is shown.
    Form* top() const { return stack_.empty() ? nullptr : stack_.back(); }

    // Paints a place of the window's drawn part: the part of it that each shown form covers, bottom to top. A
    // form paints whole form pixels, a little past the place at a scale; the place returned holds all that was
    // painted, within the drawn part.
    Rect paint(DevicePainter& device, Rect place);

private:
    class View;

    // How a form shows in the window: the screen fitted into the window and the form at its place on it.
    Viewport viewportOf(const Form& form) const;
    // The part of the window a form covers: all of the drawn part for the maximised one, which fills the bars
    // too.
    Rect formArea(const Form& form) const;
    // The window's rectangle to paint again when something in the form's rectangle changed.
    Rect changedArea(const Form& form, const Rect& rect) const;
    // Tells of a place of the drawn part that looks different now.
    void damage(const Rect& windowRect) const;

    std::function<void(const Rect&)> damaged_;
    Size screen_;
    Role role_;
    std::map<Form*, std::unique_ptr<View>> views_;
    // The shown forms, bottom to top.
    std::vector<Form*> stack_;
    HostedArea area_;
};

} // namespace platform
