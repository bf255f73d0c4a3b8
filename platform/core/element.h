// The element models of a form: what stands where, whether it shows, and what it shows. Views paint them.
#pragma once

#include "core/geometry.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Whether two texts are the same; captions and cells are a few bytes, too few to be worth a library call.
inline bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

class Form;
class Painter;

class Element {
public:
    Element(Form& form, std::string name, Rect bounds, Element* parent = nullptr);
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& name() const { return name_; }
    Element* parent() const { return parent_; }
    Form& form() const { return form_; }
    // The place in the form's list of elements.
    std::size_t indexInForm() const { return indexInForm_; }
    // Some element lies inside this one, so that showing, hiding or moving it changes them too.
    bool hasChildren() const { return hasChildren_; }

    // Relative to the parent's client area (the form's, for a top-level element).
    Rect bounds() const
    {
        if (sizeStale_)
            refitSize();
        return bounds_;
    }
    void setBounds(Rect bounds);
    // Relative to the form's client area.
    Rect formBounds() const;
    // The area that children aligned to their parent fill, relative to this element.
    virtual Rect alignRect() const { return {0, 0, bounds_.width, bounds_.height}; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Visible itself and inside visible parents.
    bool showing() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // Fills the parent's client area and follows its size.
    bool alignClient() const { return alignClient_; }
    void setAlignClient(bool align);

    virtual void paint(Painter& painter) const = 0;
    // Painting covers every pixel of the element's place, so nothing under it shows there.
    virtual bool opaque() const { return false; }

    // A view that shows the element with a widget of its own hears of every change here.
    void setChangeListener(std::function<void()> listener) { changeListener_ = std::move(listener); }

    // Mouse events, set by the form that owns the element.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnContextPopup;
    std::function<void(Point)> OnMouseMove;

protected:
    // Tells the form that what this element shows has changed, so the view repaints its place.
    void changed();

    // An element that sizes itself to its content says so when the content changes; the size is worked
    // out only when somebody needs it, so elements nobody looks at cost nothing to change.
    void sizeChanged() { sizeStale_ = true; }
    virtual Size fittedSize() const { return {bounds_.width, bounds_.height}; }

private:
    friend class Form;
    void refitSize() const;
    // The place is painted over only while the form is on screen; elsewhere nothing needs to know it.
    void invalidatePlace() const;

    Form& form_;
    std::string name_;
    Element* parent_;
    std::size_t indexInForm_ = 0;
    bool hasChildren_ = false;
    mutable Rect bounds_;
    mutable bool sizeStale_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    bool alignClient_ = false;
    std::function<void()> changeListener_;
};

// A picture element: sized to its picture or stretched to its own size; a transparent one leaves out the
// backdrop colour, the colour of the picture's bottom-left pixel.
class Image : public Element {
public:
    Image(Form& form, std::string name, Rect bounds, Element* parent = nullptr);

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture);

    bool stretch() const { return stretch_; }
    void setStretch(bool stretch) { stretch_ = stretch; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    // Sized to its picture: takes the picture's size whenever it gets one.
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize) { autoSize_ = autoSize; }

    void paint(Painter& painter) const override;
    // A picture is opaque but for its backdrop colour when transparent; one smaller than the place leaves
    // the rest of it unpainted.
    bool opaque() const override;

private:
    Picture picture_;
    bool stretch_ = false;
    bool transparent_ = false;
    bool autoSize_ = false;
};

// A caption: transparent, sized to its text, growing to the right and down from its top-left corner.
class Label : public Element {
public:
    Label(Form& form, std::string name, Point position, std::string caption, Font font, Element* parent = nullptr);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    const Font& font() const { return font_; }

    // A label of a fixed size whose caption wraps at word boundaries, instead of sizing itself.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(Size box);

    void paint(Painter& painter) const override;

protected:
    Size fittedSize() const override;

private:
    std::string caption_;
    Font font_;
    bool wordWrap_ = false;
};

enum class BevelStyle { None, Raised, Lowered };

// A panel framed by a 3-D border of an outer and an inner bevel, raised both by default; its children lie
// inside the frame. It may carry a caption in its middle.
class Panel : public Element {
public:
    static constexpr int bevelWidth = 2;

    Panel(Form& form, std::string name, Rect bounds, Color color, Element* parent = nullptr);

    // Inside the frame; children placed by position may still lie over the frame.
    Rect alignRect() const override;
    Color color() const { return color_; }

    BevelStyle outerBevel() const { return outer_; }
    BevelStyle innerBevel() const { return inner_; }
    void setBevels(BevelStyle outer, BevelStyle inner);

    const std::string& caption() const { return caption_; }
    const Font& font() const { return font_; }
    void setCaption(std::string caption, Font font);

    void paint(Painter& painter) const override;
    bool opaque() const override { return true; } // its colour fills the whole place

private:
    int frameWidth() const;

    Color color_;
    BevelStyle outer_ = BevelStyle::Raised;
    BevelStyle inner_ = BevelStyle::Raised;
    std::string caption_;
    Font font_;
};

// What a view offers the elements to paint themselves, in form coordinates.
class Painter {
public:
    virtual ~Painter() = default;
    // What follows is drawn only inside the rectangle, until another clip is set.
    virtual void setClip(const Rect& rect) = 0;
    // Draws the picture at the rectangle's corner at its own size (clipped to the rectangle), or scaled to it.
    virtual void drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent) = 0;
    virtual void fillRect(const Rect& rect, Color color) = 0;
    // A text with its top-left corner at the point.
    virtual void drawText(Point at, std::string_view text, const Font& font) = 0;
    // A text in the middle of a rectangle.
    virtual void drawCentredText(const Rect& rect, std::string_view text, const Font& font) = 0;
    // A 3-D frame: light on the top and left edges, dark on the bottom and right ones when raised.
    virtual void drawBevel(const Rect& rect, int width, bool raised) = 0;
};

// Measures texts as the view will draw them.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual Size textSize(std::string_view text, const Font& font) const = 0;
};

} // namespace platform
