// The element models of a form: what stands where, whether it shows, and what it shows.
#include "core/element.h"

#include "core/form.h"

#include <utility>

namespace platform {

Element::Element(Form& form, std::string name, Rect bounds, Element* parent)
    : form_(form), name_(std::move(name)), parent_(parent), bounds_(bounds)
{
    form_.adopt(*this);
}

Element::~Element()
{
    form_.disown(*this);
}

Rect Element::formBounds() const
{
    Rect r = bounds_;
    for (const Element* p = parent_; p; p = p->parent_)
        r = r.translated(p->bounds_.left, p->bounds_.top);
    return r;
}

bool Element::showing() const
{
    for (const Element* e = this; e; e = e->parent_) {
        if (!e->visible_)
            return false;
    }
    return true;
}

void Element::setBounds(Rect bounds)
{
    if (bounds == bounds_)
        return;
    changed();
    bounds_ = bounds;
    changed();
}

void Element::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    form_.invalidate(formBounds());
}

void Element::changed()
{
    if (showing())
        form_.invalidate(formBounds());
}

void Image::setPicture(Picture picture)
{
    if (picture == picture_)
        return;
    picture_ = std::move(picture);
    if (autoSize_ && !picture_.empty())
        setBounds({bounds().left, bounds().top, picture_.size.width, picture_.size.height});
    changed();
}

void Image::paint(Painter& painter) const
{
    if (!picture_.empty())
        painter.drawPicture(formBounds(), picture_, stretch_, transparent_);
}

} // namespace platform
