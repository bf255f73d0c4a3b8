// What a repaint paints and where: the elements as painting sees them, the places a repaint is split into,
// and each place painted bottom to top.
#include "core/paint_plan.h"

#include "core/damage.h"
#include "core/element.h"
#include "core/form.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace platform {

// Flattens a form's elements into entries, splits a repaint into rectangles and paints the entries
// that meet each one. PaintEntries keeps the flattened list between repaints and refreshes it
// lazily; repaintPlaces() works out the rectangles by cutting rectangles out of one another;
// paintForm() takes both results. An element and its entry are tied together by position alone,
// the index in Form::elements(), which is also the painting order, lowest first. So the list
// passed to paintForm() has to be current for the form.
bool fillsView(const Element& element)
{
    return element.alignClient() && !element.parent();
}

PaintEntry paintEntryOf(const Element& element)
{
    return {&element, element.formBounds(), element.showing(), element.opaque(), fillsView(element)};
}

std::vector<PaintEntry> paintEntriesOf(const Form& form)
{
    std::vector<PaintEntry> entries;
    entries.reserve(form.elements().size());
    for (const Element* element : form.elements())
        entries.push_back(paintEntryOf(*element));
    return entries;
}

void PaintEntries::elementChanged(const Element& element)
{
    // An index past the list belongs to an element the list has not learnt yet, so there is no
    // entry to patch. While the list is already stale nothing is patched either, as of() rebuilds
    // it whole.
    if (element.hasChildren() || element.indexInForm() >= entries_.size())
        stale_ = true;
    else if (!stale_)
        entries_[element.indexInForm()] = paintEntryOf(element);
}

const std::vector<PaintEntry>& PaintEntries::of(const Form& form)
{
    // The generation catches a change in the form's set of elements that no elementChanged() call
    // told of. Which form the entries came from is not remembered, so one object serves one form,
    // unless forgetAll() comes before the switch.
    if (stale_ || generation_ != form.elementsGeneration()) {
        entries_ = paintEntriesOf(form);
        generation_ = form.elementsGeneration();
        stale_ = false;
    }
    return entries_;
}

namespace {

// The parts of a rectangle outside another: up to four, the bands above and below and the pieces beside.
void subtract(const Rect& from, const Rect& cut, std::vector<Rect>& out)
{
    // The bands above and below take the full width and the side pieces only the height of the
    // common part, so the pieces never overlap. Cutting a 2 by 2 square at (4, 4) out of a 10 by
    // 10 one at (0, 0) leaves 10 by 4 above, 10 by 4 below, and 4 by 2 on each side: 96 of 100.
    const Rect common = from.intersected(cut);
    if (common.empty()) {
        out.push_back(from);
        return;
    }
    if (common.top > from.top)
        out.push_back({from.left, from.top, from.width, common.top - from.top});
    if (common.bottom() < from.bottom())
        out.push_back({from.left, common.bottom(), from.width, from.bottom() - common.bottom()});
    if (common.left > from.left)
        out.push_back({from.left, common.top, common.left - from.left, common.height});
    if (common.right() < from.right())
        out.push_back({common.right(), common.top, from.right() - common.right(), common.height});
}

std::vector<Rect> subtracted(const std::vector<Rect>& rects, const Rect& cut)
{
    std::vector<Rect> out;
    for (const Rect& r : rects)
        subtract(r, cut, out);
    return out;
}

// The same area as rectangles that do not overlap.
std::vector<Rect> disjoint(const std::vector<Rect>& region)
{
    std::vector<Rect> out;
    for (const Rect& r : region) {
        // Earlier rectangles stay whole and a later one loses what they already hold, so a
        // duplicate adds nothing.
        std::vector<Rect> added{r};
        for (const Rect& kept : out)
            added = subtracted(added, kept);
        for (const Rect& a : added) {
            // The first rectangle meets no cut at all, so an empty one could come this far.
            if (!a.empty())
                out.push_back(a);
        }
    }
    return out;
}

bool meets(const std::vector<Rect>& region, const Rect& rect)
{
    return std::any_of(region.begin(), region.end(), [&](const Rect& r) { return r.intersects(rect); });
}

} // namespace

bool covers(const std::vector<Rect>& region, const Rect& rect)
{
    // Whatever survives every cut is uncovered. Several rectangles may cover together what none
    // covers alone, and with no rectangles the answer is false.
    std::vector<Rect> left{rect};
    for (const Rect& r : region) {
        left = subtracted(left, r);
        if (left.empty())
            return true;
    }
    return left.empty();
}

std::vector<Rect> repaintPlaces(std::vector<Rect>& changedPlaces, const std::vector<Rect>& region)
{
    std::vector<Rect> rest = disjoint(region);
    std::vector<Rect> places;
    for (const Rect& changed : changedPlaces) {
        // Holding is tested against the whole region, so a changed place that overlaps an earlier
        // one is still painted in one piece; the second test drops one that earlier places have
        // painted entirely. A place only partly in the region is left to the loop below, which
        // paints the part asked for.
        if (covers(region, changed) && meets(rest, changed)) {
            places.push_back(changed);
            rest = subtracted(rest, changed);
        }
    }
    changedPlaces.clear();
    for (const Rect& grouped : groupDamage(rest)) {
        // A place must lie inside the region, so that its clip stays a plain rectangle.
        if (covers(rest, grouped)) {
            places.push_back(grouped);
        } else {
            // The grouped box reaches over area that is outside the region or already placed, so
            // only the pieces within it are taken.
            for (const Rect& piece : rest) {
                if (const Rect part = piece.intersected(grouped); !part.empty())
                    places.push_back(part);
            }
        }
    }
    return places;
}

namespace {

// Paints an element stretched from the rectangle it has on the form over another: what fills the form's
// client area paints itself over the whole visible area.
class StretchingPainter : public Painter {
public:
    StretchingPainter(Painter& painter, const Rect& from, const Rect& to) : painter_(painter), from_(from), to_(to) {}

    void setClip(const Rect& rect) override { painter_.setClip(map(rect)); }
    void drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent) override
    {
        painter_.drawPicture(map(rect), picture, stretch, transparent);
    }
    void fillRect(const Rect& rect, Color color) override { painter_.fillRect(map(rect), color); }
    void drawText(Point at, std::string_view text, const Font& font) override
    {
        // Only the position is mapped: the font keeps its size, as a bevel keeps its width.
        painter_.drawText({mapX(at.x), mapY(at.y)}, text, font);
    }
    void drawCentredText(const Rect& rect, std::string_view text, const Font& font) override
    {
        painter_.drawCentredText(map(rect), text, font);
    }
    void drawBevel(const Rect& rect, int width, bool raised) override { painter_.drawBevel(map(rect), width, raised); }

private:
    static int along(int v, int fromStart, int fromLength, int toStart, int toLength)
    {
        // An empty source has no scale to divide by, so the value is only shifted.
        if (fromLength <= 0)
            return toStart + (v - fromStart);
        // The product is taken in 64 bits so that it cannot overflow an int. With 0 to 800
        // stretched over -100 to 900, 400 becomes -100 + 400 * 1000 / 800 = 400.
        return toStart + static_cast<int>(static_cast<long long>(v - fromStart) * toLength / fromLength);
    }
    int mapX(int x) const { return along(x, from_.left, from_.width, to_.left, to_.width); }
    int mapY(int y) const { return along(y, from_.top, from_.height, to_.top, to_.height); }
    Rect map(const Rect& r) const
    {
        // Both edges are mapped and the size is their difference, so neighbours that share an edge
        // still meet after rounding: three columns 1 wide stretched to 10 become 3, 3 and 4 wide.
        const int left = mapX(r.left), top = mapY(r.top);
        return {left, top, mapX(r.right()) - left, mapY(r.bottom()) - top};
    }

    Painter& painter_;
    Rect from_;
    Rect to_;
};

} // namespace

void paintForm(Painter& painter, const Form& form, const std::vector<PaintEntry>& entries, const std::vector<Rect>& places,
               const Rect& visibleArea)
{
    const auto boundsOf = [&](const PaintEntry& entry) { return entry.fillsView ? visibleArea : entry.bounds; };
    std::vector<std::size_t> inPlace;
    for (const Rect& place : places) {
        inPlace.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].showing && boundsOf(entries[i]).intersects(place))
                inPlace.push_back(i);
        }
        // What lies wholly under an opaque element is not painted: the form's colour under the background,
        // and the ticket and its pictures while the panel covers them.
        const auto covered = [&](std::size_t k) {
            // Only the part inside the place has to be hidden, as the clip cuts off the rest. The
            // search starts one above the element, so an opaque one does not hide itself, and a
            // single element must hide the whole part: two that hide it together do not count.
            const Rect part = boundsOf(entries[inPlace[k]]).intersected(place);
            return std::any_of(inPlace.begin() + static_cast<std::ptrdiff_t>(k) + 1, inPlace.end(), [&](std::size_t above) {
                return entries[above].opaque && boundsOf(entries[above]).contains(part);
            });
        };
        painter.setClip(place);
        const bool backdropHidden = std::any_of(inPlace.begin(), inPlace.end(), [&](std::size_t i) {
            return entries[i].opaque && boundsOf(entries[i]).contains(place);
        });
        if (!backdropHidden)
            painter.fillRect(place, form.color());
        for (std::size_t k = 0; k < inPlace.size(); ++k) {
            const PaintEntry& entry = entries[inPlace[k]];
            if (covered(k))
                continue;
            // With equal rectangles the mapping would change nothing, so the element paints
            // directly. Otherwise it still draws in its own form coordinates and the wrapper moves
            // them.
            if (entry.fillsView && entry.bounds != visibleArea) {
                StretchingPainter stretching(painter, entry.bounds, visibleArea);
                entry.element->paint(stretching);
            } else {
                entry.element->paint(painter);
            }
        }
    }
}

} // namespace platform
