// What painting knows of each element, kept up to date change by change, against learning it all afresh.
#include "core/element.h"
#include "core/form.h"
#include "core/paint_plan.h"
#include "headless/headless_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A view as the window is: it hears of every changed element and keeps the entries.
struct EntriesView : platform::FormView {
    // Repaint areas are ignored, since the test compares what is known of the elements and paints
    // nothing.
    void invalidate(const platform::Rect&) override {}
    // Passes the element on without the changed area; the entries are asked for its new state
    // later, through of().
    void elementChanged(const platform::Element& element, const platform::Rect&) override { entries.elementChanged(element); }
    // A change to the form as a whole drops everything kept, so the next of() has to learn the
    // form anew.
    void formChanged() override { entries.forgetAll(); }
    platform::PaintEntries entries;
};

// Painting sees the same: the same elements showing, each in the same place and as opaque. Where a
// hidden element stands is nobody's concern until it shows.
void expectSame(const std::vector<platform::PaintEntry>& kept, const std::vector<platform::PaintEntry>& fresh)
{
    // Stops here on a difference in length, because the loop uses one index for both lists.
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(fresh[i].element->name());
        EXPECT_EQ(kept[i].element, fresh[i].element);
        EXPECT_EQ(kept[i].showing, fresh[i].showing);
        // Kept bounds of a hidden element may be out of date, so they are compared only once it
        // shows.
        if (fresh[i].showing) {
            EXPECT_EQ(kept[i].bounds, fresh[i].bounds);
            EXPECT_EQ(kept[i].opaque, fresh[i].opaque);
        }
    }
}

} // namespace

TEST(PaintEntries, KeptChangeByChangeTheyMatchTheFormLearntAfresh)
{
    platform::HeadlessProgram program{{.environment = {{}, "/opt/varnika/varnika", {}}}};
    platform::Form form{program.application, "form"};
    platform::Image background{form, "background", {0, 0, 1024, 768}};
    platform::Panel ticket{form, "ticket", {100, 300, 400, 200}, platform::colors::buttonFace};
    // The label and the chip have the ticket as parent, so hiding or moving the ticket affects
    // them without a change of their own.
    platform::Label number{form, "number", {20, 30}, "0", {"Times New Roman", 24, true, platform::colors::black}, &ticket};
    platform::Image chip{form, "chip", {60, 30, 40, 40}, &ticket};
    platform::Label move{form, "move", {832, 544}, "Ход", {"Comic Sans MS", 15, true, platform::colors::lime}};
    platform::Image barrel{form, "barrel", {451, 23, 17, 17}};

    EntriesView view;
    form.show();
    form.attachView(&view);
    background.setStretch(true);
    background.setPicture({"fur", {1024, 768}});
    view.entries.of(form); // the first paint learns everything

    // Declared outside the steps because one step creates the label and a later one destroys it,
    // and after the form it belongs to, so it would be destroyed before the form.
    std::unique_ptr<platform::Label> late;
    // The steps build on each other and their order matters: the panel has to be hidden before a
    // child changes under it, and moved before a child changes inside it.
    const struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"a caption grows its label", [&] { move.setCaption("Ход: 57"); }},
        {"a picture sizes its element and covers it", [&] {
             // Auto size is set first, so the picture of 70 by 74 arrives at an element that was
             // made 17 by 17 and is to resize it.
             barrel.setAutoSize(true);
             barrel.setPicture({"barrel_70x74", {70, 74}});
         }},
        {"an element hides", [&] { barrel.hide(); }},
        {"the panel hides its children with it", [&] { ticket.hide(); }},
        {"a child shows while its panel is hidden", [&] { chip.show(); number.setCaption("57"); }},
        {"the panel shows again, children and all", [&] { ticket.show(); }},
        {"the panel moves its children with it", [&] { ticket.setBounds({120, 320, 400, 200}); }},
        {"a child changes inside the moved panel", [&] { number.setCaption("7"); }},
        {"an element is added", [&] {
             late = std::make_unique<platform::Label>(form, "late", platform::Point{5, 5}, "1", platform::Font{"Tahoma", 11, false, platform::colors::black});
         }},
        {"an element goes", [&] { late.reset(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Compared after each step, so a missed update is reported under the change that caused
        // it.
        expectSame(view.entries.of(form), platform::paintEntriesOf(form));
    }
}

namespace {

std::int64_t area(const platform::Rect& r)
{
    // The cast widens the width before multiplying, so the product is not computed in int.
    return static_cast<std::int64_t>(r.width) * r.height;
}

} // namespace

TEST(RepaintPlaces, ChangedPlacesAsGatheredAndTheRestOfTheRegionInsideIt)
{
    using platform::Rect;
    // The changed places and the region are given separately, because a place may lie partly
    // outside the region and the region may hold more than the changes.
    const struct Case {
        const char* what;
        std::vector<Rect> changed;
        std::vector<Rect> region;
        std::vector<Rect> expected; // empty: only that the places tile the region
    } cases[] = {
        {"a move's places far apart, each on its own", {{430, 10, 64, 64}, {832, 544, 72, 20}},
         {{430, 10, 64, 64}, {832, 544, 72, 20}}, {{430, 10, 64, 64}, {832, 544, 72, 20}}},
        {"a changed place the region holds in part is painted only inside it", {{0, 0, 100, 100}},
         {{0, 0, 50, 100}}, {{0, 0, 50, 100}}},
        {"neighbouring bands of an uncovered window go together", {}, {{0, 0, 100, 10}, {0, 10, 100, 10}},
         {{0, 0, 100, 20}}},
        {"a changed place inside a larger repaint", {{10, 10, 20, 20}}, {{0, 0, 300, 300}}, {}},
        {"overlapping rectangles of a region scaled back to the form", {}, {{0, 0, 60, 10}, {40, 0, 60, 10}, {0, 5, 10, 30}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the call empties the list it is given and the original is needed for the
        // last check.
        std::vector<Rect> changed = c.changed;
        const std::vector<Rect> places = platform::repaintPlaces(changed, c.region);
        EXPECT_TRUE(changed.empty());
        if (!c.expected.empty()) {
            // Compares the order of the places as well as their bounds.
            EXPECT_EQ(places, c.expected);
        }
        // Every pixel of the region is painted once, and nothing outside it.
        std::int64_t painted = 0;
        // Three checks together prove the tiling: each place lies inside the region, no two places
        // overlap, and their total area equals the region's.
        for (std::size_t i = 0; i < places.size(); ++i) {
            EXPECT_TRUE(platform::covers(c.region, places[i])) << i;
            painted += area(places[i]);
            for (std::size_t j = i + 1; j < places.size(); ++j)
                EXPECT_FALSE(places[i].intersects(places[j])) << i << " and " << j;
        }
        for (const Rect& r : c.region)
            EXPECT_TRUE(platform::covers(places, r));
        // The region's area is the sum of its rectangles less their overlaps in pairs. In the last
        // case that is 600 + 600 - 200 for the first two, then 300 - 50 for the third, 1250 in
        // all.
        std::int64_t regionArea = 0;
        for (const Rect& r : c.region) {
            // The address of r gives its index, so only the rectangles before it are taken and
            // each overlap is subtracted once. This needs r to be a reference into the vector, not
            // a copy.
            std::vector<Rect> others(c.region.begin(), c.region.begin() + (&r - c.region.data()));
            regionArea += area(r);
            for (const Rect& o : others)
                regionArea -= area(r.intersected(o)); // no three of the cases' rectangles overlap at once
        }
        EXPECT_EQ(painted, regionArea);
        // A changed place the region holds whole is painted as it was gathered.
        for (const Rect& place : c.changed) {
            // A place held only in part is cut to the region and is skipped here, as {0, 0, 100,
            // 100} is with a region 50 wide.
            if (platform::covers(c.region, place)) {
                // In the larger repaint, {10, 10, 20, 20} must appear as a place of its own within
                // the 300 by 300 region, neither split nor merged.
                EXPECT_NE(std::find(places.begin(), places.end(), place), places.end());
            }
        }
    }
}
