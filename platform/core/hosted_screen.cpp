// The program's screens shown together in one window: the screen the forms are made for fitted into the window,
// each shown form at its place on it at that scale.
#include "core/hosted_screen.h"

#include "core/element.h"
#include "core/view_damage.h"
#include "core/viewport_painter.h"

#include <algorithm>

namespace platform {

// What the screen knows of one shown form, told of every change to it.
class HostedScreen::View : public FormView {
public:
    View(HostedScreen& screen, Form& form) : screen_(screen), form_(form) {}

    void invalidate(const Rect& rect) override { screen_.damage(screen_.changedArea(form_, rect)); }
    void elementChanged(const Element& element, const Rect& rect) override
    {
        entries.elementChanged(element);
        // The background fills the bars beside the screen too.
        screen_.damage(fillsView(element) ? screen_.formArea(form_) : screen_.changedArea(form_, rect));
    }
    void formChanged() override
    {
        entries.forgetAll();
        if (screen_.role_ == Role::Mirror) {
            // The form may have moved or grown, and where it stood before is not known here: all of it again.
            screen_.damage(screen_.area_.drawn);
            return;
        }
        // Maximised, a form covers the whole screen the window shows.
        if (form_.windowState() == WindowState::Maximized)
            form_.clientAreaChanged({0, 0, screen_.screen_.width, screen_.screen_.height});
        if (form_.shown())
            screen_.damage(screen_.formArea(form_));
    }

    PaintEntries entries;

private:
    HostedScreen& screen_;
    Form& form_;
};

HostedScreen::HostedScreen(std::function<void(const Rect& windowRect)> damaged, Size screen, Role role)
    : damaged_(std::move(damaged)), screen_(screen), role_(role)
{
    fit({1, 1});
}

HostedScreen::~HostedScreen()
{
    // The forms may outlive the window: they keep no view of a screen gone. Nothing is painted any more.
    for (auto& [form, view] : views_) {
        if (role_ == Role::Mirror)
            form->removeMirrorView(*view);
        else if (form->view() == view.get())
            form->attachView(nullptr);
    }
}

void HostedScreen::setScreen(Size screen)
{
    if (screen == screen_)
        return;
    screen_ = screen;
    fit(window());
}

void HostedScreen::fit(Size window)
{
    area_ = hostedArea(screen_, window);
    for (auto& [form, view] : views_)
        view->entries.forgetAll();
    // The surround too: it stands elsewhere, or is no longer there.
    damaged_({0, 0, area_.screen.device().width, area_.screen.device().height});
}

Viewport HostedScreen::viewportOf(const Form& form) const
{
    const Rect client = form.clientRect();
    const Rect place = area_.screen.toDevice(client);
    return {area_.screen.scale(), {place.left, place.top}, area_.screen.device(), {client.width, client.height}};
}

Rect HostedScreen::formArea(const Form& form) const
{
    if (form.windowState() == WindowState::Maximized)
        return area_.drawn;
    return area_.screen.toDevice(form.clientRect());
}

Rect HostedScreen::changedArea(const Form& form, const Rect& rect) const
{
    if (rect.empty())
        return rect;
    const Rect changed = viewportOf(form).toDevice(rect);
    // A caption drawn in a font scaled with the table may reach a little past its label's scaled place.
    const int around = area_.screen.scale() == 1.0 ? 0 : ViewDamage::kScaledTextSlack;
    return {changed.left - around, changed.top - around, changed.width + 2 * around, changed.height + 2 * around};
}

void HostedScreen::damage(const Rect& windowRect) const
{
    // A caption's slack may reach past the drawn part, where nothing of the screens is painted.
    if (const Rect drawn = windowRect.intersected(area_.drawn); !drawn.empty())
        damaged_(drawn);
}

void HostedScreen::show(Form& form)
{
    auto& view = views_[&form];
    if (!view) {
        view = std::make_unique<View>(*this, form);
        if (role_ == Role::Mirror)
            form.addMirrorView(*view);
        else
            form.attachView(view.get());
    }
    std::erase(stack_, &form);
    stack_.push_back(&form);
    view->formChanged();
}

void HostedScreen::hide(Form& form)
{
    if (std::find(stack_.begin(), stack_.end(), &form) == stack_.end())
        return;
    std::erase(stack_, &form);
    damage(formArea(form));
}

void HostedScreen::release(Form& form)
{
    const auto it = views_.find(&form);
    if (it == views_.end())
        return;
    hide(form);
    if (role_ == Role::Mirror)
        form.removeMirrorView(*it->second);
    else if (form.view() == it->second.get())
        form.attachView(nullptr);
    views_.erase(it);
}

Rect HostedScreen::paint(DevicePainter& device, Rect place)
{
    const Rect& drawn = area_.drawn;
    place = place.intersected(drawn);
    if (place.empty())
        return place;
    // What a form below painted past the place, the forms above paint over again: the place grows with each.
    for (Form* form : stack_) {
        const Rect area = formArea(*form);
        if (!place.intersects(area))
            continue;
        const Viewport viewport = viewportOf(*form);
        const Rect part = viewport.toForm(place.intersected(area));
        const bool filling = form->windowState() == WindowState::Maximized;
        const Rect design{0, 0, viewport.design().width, viewport.design().height};
        // The maximised form's background fills the drawn part, bars beside the screen included.
        const Rect visible = filling ? viewport.toForm(drawn).united(design) : design;
        ViewportPainter elements(device, viewport);
        paintForm(elements, *form, views_.at(form)->entries.of(*form), {part}, visible);
        place = place.united(viewport.toDevice(part)).intersected(drawn);
    }
    return place;
}

} // namespace platform
