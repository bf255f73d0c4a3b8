// What a repaint paints and where: the elements as painting sees them, the places a repaint is split into,
// and each place painted bottom to top; back ends only draw what this asks of them.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

class Element;
class Form;
class Painter;

// An element as painting sees it, one for each element of the form in its order.
struct PaintEntry {
    const Element* element;
    Rect bounds; // on the form
    bool showing;
    bool opaque;
    // Fills the form's client area: painted over all of the window that shows the form.
    bool fillsView;
};
// A top-level element aligned to the form's client area (the background): in a window wider or taller than
// the form it fills the whole window, bars beside the form included, while everything else stays centred.
bool fillsView(const Element& element);
PaintEntry paintEntryOf(const Element& element);
std::vector<PaintEntry> paintEntriesOf(const Form& form);

// What painting knows of each element of a shown form, kept up to date as elements change: a move comes
// after a second or more of rest, and walking hundreds of elements and their parents for every repaint
// costs more in cold memory than the painting itself.
class PaintEntries {
public:
    // The element showed or hid, moved, resized or changed what it shows. One with children changes what
    // they show too, so then every element is learnt afresh at the next paint.
    void elementChanged(const Element& element);
    // Everything is learnt afresh at the next paint: the form itself changed, or it is repainted whole.
    void forgetAll() { stale_ = true; }
    // The entries, one for each element of the form in its order.
    const std::vector<PaintEntry>& of(const Form& form);

private:
    std::vector<PaintEntry> entries_;
    std::uint64_t generation_ = 0;
    bool stale_ = true;
};

// Splits a repaint into the places painted one by one. The region is what the window system asks for, as
// rectangles that may overlap; the changed places are those gathered as elements changed (taken and
// cleared here). Each changed place the region holds whole is painted on its own, as gathered: the bounding
// box of a move's places (the strip at the top, a board barrel, the move caption at the bottom) would
// repaint half the screen, and each pass over the elements costs more than its pixels. The rest of the
// region (the first frame, a window uncovered) is painted in its bands, neighbouring bands together, each
// place inside the region.
std::vector<Rect> repaintPlaces(std::vector<Rect>& changedPlaces, const std::vector<Rect>& region);

// Whether the rectangles cover the whole of a rectangle.
bool covers(const std::vector<Rect>& region, const Rect& rect);

// Paints what of the form lies in each place, clipped to it: the form's colour, then its shown elements
// bottom to top. The visible area is the part of the form the window shows (see Viewport::visibleArea);
// elements that fill the view are painted over all of it.
void paintForm(Painter& painter, const Form& form, const std::vector<PaintEntry>& entries, const std::vector<Rect>& places,
               const Rect& visibleArea);

} // namespace platform
