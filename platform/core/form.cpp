// A form: a window of the program with its elements in stacking order, its state and its event handlers.
#include "core/form.h"

#include "core/application.h"
#include "core/element.h"
#include "core/event_loop.h"
#include "core/window_system.h"

#include <algorithm>
#include <utility>

namespace platform {

Form::Form(Application& application, std::string name) : application_(application), name_(std::move(name)) {}

Form::~Form()
{
    // By now the members of a derived form are gone, so only what Form itself holds may be used.
    application_.windows().releaseForm(*this);
}

void Form::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    tellFormChanged();
}

void Form::setClientRect(Rect rect)
{
    clientRect_ = rect;
    // Aligned elements are resized before the views hear of it, so a view that reads them finds
    // them in their new places.
    layoutAligned();
    tellFormChanged();
}

void Form::setLeft(int left)
{
    setClientRect({left, clientRect_.top, clientRect_.width, clientRect_.height});
}

void Form::maximize()
{
    windowState_ = WindowState::Maximized;
    tellFormChanged();
}

void Form::clientAreaChanged(Rect rect)
{
    // A report that only repeats the known rectangle, such as one setClientRect has just stored,
    // ends here without a new layout.
    if (rect == clientRect_)
        return;
    clientRect_ = rect;
    layoutAligned();
    // The attached view reported it; the mirrors learn where the form stands now.
    for (FormView* mirror : mirrorViews_)
        mirror->formChanged();
}

void Form::tellFormChanged()
{
    if (view_)
        view_->formChanged();
    for (FormView* mirror : mirrorViews_)
        mirror->formChanged();
}

void Form::addMirrorView(FormView& view)
{
    // A view added twice would hear of each change twice. The list holds plain pointers, so a
    // mirror has to be removed before it is destroyed.
    if (std::find(mirrorViews_.begin(), mirrorViews_.end(), &view) == mirrorViews_.end())
        mirrorViews_.push_back(&view);
}

void Form::removeMirrorView(FormView& view)
{
    std::erase(mirrorViews_, &view);
}

void Form::layoutAligned()
{
    for (Element* e : elements_) {
        if (e->alignClient() && !e->parent())
            e->setBounds({0, 0, clientRect_.width, clientRect_.height});
    }
}

Element* Form::elementAt(Point point) const
{
    // Searched from the top down. An element without a handler for the event still takes it, so it
    // shields those beneath; hidden and disabled ones let it through.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        Element* e = *it;
        // What fills the client area is drawn over the whole window, so it is there in the bars beside a
        // form scaled into a wider or taller window too.
        const bool fills = e->alignClient() && !e->parent();
        if (e->showing() && e->enabled() && (fills || e->formBounds().contains(point)))
            return e;
    }
    return nullptr;
}

void Form::adopt(Element& element)
{
    element.indexInForm_ = elements_.size();
    elements_.push_back(&element);
    ++elementsGeneration_;
}

void Form::disown(Element& element)
{
    std::erase(elements_, &element);
    // Keeps elements_[i]->indexInForm_ == i: when place 1 of four goes, the elements at 2 and 3
    // become 1 and 2.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        elements_[i]->indexInForm_ = i;
    ++elementsGeneration_;
}

void Form::invalidate(const Element& element, const Rect& rect)
{
    if (!shown_)
        return;
    if (view_)
        view_->elementChanged(element, rect);
    for (FormView* mirror : mirrorViews_)
        mirror->elementChanged(element, rect);
}

void Form::activated()
{
    if (OnActivate)
        OnActivate();
}

bool Form::acceptsInput() const
{
    const Form* modal = application_.modalForm();
    // While a modal form is up, only that form and the one it passes its input to take any, and
    // each of them must be shown.
    return shown_ && (!modal || modal == this || modal->inputTarget_ == this);
}

Point Form::inTarget(Point at) const
{
    const Rect here = clientRect_, there = inputTarget_->clientRect();
    // Goes through screen coordinates: with this form at 100, 50 and the target at 0, 0, the point
    // 10, 20 becomes 110, 70. Needs inputTarget_ to be set.
    return {at.x + here.left - there.left, at.y + here.top - there.top};
}

void Form::keyDown(Key key)
{
    if (!acceptsInput())
        return;
    // The target checks acceptsInput() for itself. While a target is set, this form's own key
    // handlers do not run.
    if (inputTarget_)
        inputTarget_->keyDown(key);
    else if (OnKeyDown)
        OnKeyDown(key);
}

void Form::keyPress(char32_t key)
{
    if (!acceptsInput())
        return;
    if (inputTarget_)
        inputTarget_->keyPress(key);
    else if (OnKeyPress)
        OnKeyPress(key);
}

void Form::keyUp(Key key)
{
    if (!acceptsInput())
        return;
    if (inputTarget_)
        inputTarget_->keyUp(key);
    else if (OnKeyUp)
        OnKeyUp(key);
}

Element* Form::elementTaking(Point at) const
{
    // Null also when the input is passed on, so that this form's elements never react to events
    // meant for the target.
    return acceptsInput() && !inputTarget_ ? elementAt(at) : nullptr;
}

void Form::mouseClick(Point at)
{
    if (inputTarget_ && acceptsInput())
        return inputTarget_->mouseClick(inTarget(at));
    Element* element = elementTaking(at);
    if (element && element->OnClick)
        element->OnClick();
}

void Form::mouseDoubleClick(Point at)
{
    if (inputTarget_ && acceptsInput())
        return inputTarget_->mouseDoubleClick(inTarget(at));
    Element* element = elementTaking(at);
    if (element && element->OnDblClick)
        element->OnDblClick();
}

void Form::mouseContextMenu(Point at)
{
    if (inputTarget_ && acceptsInput())
        return inputTarget_->mouseContextMenu(inTarget(at));
    Element* element = elementTaking(at);
    if (element && element->OnContextPopup)
        element->OnContextPopup();
}

void Form::mouseMove(Point at)
{
    if (inputTarget_ && acceptsInput())
        return inputTarget_->mouseMove(inTarget(at));
    Element* element = elementTaking(at);
    if (element && element->OnMouseMove) {
        const Rect r = element->formBounds();
        // The handler gets the point relative to the element's own corner, not the form's.
        element->OnMouseMove({at.x - r.left, at.y - r.top});
    }
}

void Form::show()
{
    // Set before the window system is called, so that painted() and acceptsInput() can already
    // hold while the window is being shown.
    shown_ = true;
    application_.windows().showForm(*this);
}

void Form::showModal()
{
    auto nested = application_.loop().makeNestedLoop();
    modal_ = true;
    // Refers to the local loop, so it must be emptied before this method returns; close() uses it
    // to end exec().
    endModal_ = [&nested] { nested->exit(); };
    application_.beginModal(*this);
    // Comes after beginModal.
    show();
    // A modal window becomes the active one as it is shown.
    application_.loop().deliver([this] { activated(); });
    nested->exec();
    application_.endModal(*this);
    endModal_ = nullptr;
    modal_ = false;
    // After close() the form is already hidden; it is still shown when the loop ended because the
    // application is quitting.
    if (shown_) {
        shown_ = false;
        application_.windows().hideForm(*this);
    }
}

void Form::close()
{
    // Runs while the form is still shown and, if modal, before its nested loop is told to exit.
    if (OnClose)
        OnClose();
    if (shown_) {
        shown_ = false;
        application_.windows().hideForm(*this);
    }
    // Empty unless showModal is running. This only asks the loop to exit; modal_ stays true until
    // exec() returns there.
    if (endModal_)
        endModal_();
}

void Form::closeRequested()
{
    // Without an OnCloseQuery handler the answer stays yes. A direct call to close() does not ask.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (canClose)
        close();
}

} // namespace platform
