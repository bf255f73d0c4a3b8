// The element models of a form: what stands where, whether it shows, and what it shows.
#include "core/element.h"

#include "core/application.h"
#include "core/form.h"

#include <utility>

namespace platform {

Element::Element(Form& form, std::string name, Rect bounds, Element* parent)
    : form_(form), name_(std::move(name)), parent_(parent), bounds_(bounds)
{
    if (parent_)
        parent_->hasChildren_ = true;
    // The form keeps a plain pointer and appends it to its list, so the order of construction is
    // the stacking order and a child lies over its parent.
    form_.adopt(*this);
}

Element::~Element()
{
    // The form must still be alive here, since it drops its pointer and renumbers the elements
    // that remain.
    form_.disown(*this);
}

Rect Element::formBounds() const
{
    Rect r = bounds();
    // Parents' bounds_ are read directly: only their corners count, and a refit changes only width
    // and height, so no parent's text is measured.
    for (const Element* p = parent_; p; p = p->parent_)
        r = r.translated(p->bounds_.left, p->bounds_.top);
    return r;
}

void Element::refitSize() const
{
    // Cleared first, so that a fittedSize() which asks for bounds() gets the stored size instead
    // of coming back here without end.
    sizeStale_ = false;
    const Size size = fittedSize();
    bounds_.width = size.width;
    bounds_.height = size.height;
}

void Element::invalidatePlace() const
{
    if (form_.painted())
        form_.invalidate(*this, formBounds());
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
    // Asking bounds() also settles a stale size now; otherwise a later refit would overwrite the
    // size set below.
    if (bounds == this->bounds())
        return;
    // Called on both sides of the move: the first call reports the old place, the second the new
    // one. The change listener therefore runs twice.
    changed();
    bounds_ = bounds;
    changed();
}

void Element::setAlignClient(bool align)
{
    alignClient_ = align;
    if (!align)
        return;
    if (parent_) {
        setBounds(parent_->alignRect());
    } else {
        const Rect client = form_.clientRect();
        // The corner is 0, 0 because clientRect() holds the window's place on the screen, while
        // bounds count from the client area.
        setBounds({0, 0, client.width, client.height});
    }
}

void Element::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // Not changed(), which skips elements that are not showing: one just hidden would then stay on
    // the screen.
    invalidatePlace();
    if (changeListener_)
        changeListener_();
}

void Element::changed()
{
    // Whether it shows costs a walk up its parents, worth it only when somebody paints.
    if (form_.painted() && showing())
        invalidatePlace();
    if (changeListener_)
        changeListener_();
}

Image::Image(Form& form, std::string name, Rect bounds, Element* parent)
    : Element(form, std::move(name), bounds, parent)
{
}

void Image::setPicture(Picture picture)
{
    if (picture == picture_)
        return;
    picture_ = std::move(picture);
    if (autoSize_ && !picture_.empty())
        setBounds({bounds().left, bounds().top, picture_.size.width, picture_.size.height});
    // Needed after setBounds too, which returns early when the new picture has the old one's size.
    changed();
}

void Image::paint(Painter& painter) const
{
    if (!picture_.empty())
        painter.drawPicture(formBounds(), picture_, stretch_, transparent_);
}

bool Image::opaque() const
{
    if (picture_.empty() || transparent_)
        return false;
    const Rect place = bounds();
    // Unstretched, a 100 x 50 picture in a 100 x 60 place leaves ten rows uncovered, so it is not
    // opaque.
    return stretch_ || (picture_.size.width >= place.width && picture_.size.height >= place.height);
}

Label::Label(Form& form, std::string name, Point position, std::string caption, Font font, Element* parent)
    : Element(form, std::move(name), {position.x, position.y, 0, 0}, parent),
      caption_(std::move(caption)),
      font_(std::move(font))
{
    sizeChanged();
}

void Label::setCaption(std::string caption)
{
    if (sameText(caption, caption_))
        return;
    // Must come before the new caption is stored, because the old place may still have to be
    // measured from the old text.
    changed();
    caption_ = std::move(caption);
    if (!wordWrap_)
        sizeChanged();
    changed();
}

void Label::setWordWrap(Size box)
{
    // Set before setBounds, so that a stale size settles to the stored one without measuring the
    // caption.
    wordWrap_ = true;
    setBounds({bounds().left, bounds().top, box.width, box.height});
}

Size Label::fittedSize() const
{
    if (wordWrap_)
        return Element::fittedSize();
    return form().application().windows().textMetrics().textSize(caption_, font_);
}

void Label::paint(Painter& painter) const
{
    const Rect r = formBounds();
    painter.drawText({r.left, r.top}, caption_, font_);
}

Panel::Panel(Form& form, std::string name, Rect bounds, Color color, Element* parent)
    : Element(form, std::move(name), bounds, parent), color_(color)
{
}

int Panel::frameWidth() const
{
    return (outer_ != BevelStyle::None ? bevelWidth : 0) + (inner_ != BevelStyle::None ? bevelWidth : 0);
}

Rect Panel::alignRect() const
{
    const int frame = frameWidth();
    // With both bevels the frame is 4 wide, so a 200 x 100 panel gives {4, 4, 192, 92}.
    return {frame, frame, bounds().width - 2 * frame, bounds().height - 2 * frame};
}

void Panel::setBevels(BevelStyle outer, BevelStyle inner)
{
    outer_ = outer;
    inner_ = inner;
    changed();
}

void Panel::setCaption(std::string caption, Font font)
{
    caption_ = std::move(caption);
    font_ = std::move(font);
    changed();
}

void Panel::paint(Painter& painter) const
{
    Rect r = formBounds();
    painter.fillRect(r, color_);
    for (BevelStyle bevel : {outer_, inner_}) {
        if (bevel == BevelStyle::None)
            continue;
        painter.drawBevel(r, bevelWidth, bevel == BevelStyle::Raised);
        // The next bevel, and then the caption, go inside this one; a bevel of None takes no room.
        r = {r.left + bevelWidth, r.top + bevelWidth, r.width - 2 * bevelWidth, r.height - 2 * bevelWidth};
    }
    if (!caption_.empty())
        painter.drawCentredText(r, caption_, font_);
}

} // namespace platform
