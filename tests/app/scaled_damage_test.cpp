// What a move repaints when the table is scaled into a large window: the scaled places of what changed, as
// little as at the table's own size, while a change of the background repaints the whole window.
#include "app/Unit1.h"
#include "app/pictures.h"
#include "app/program.h"
#include "core/paint_plan.h"
#include "core/view_damage.h"
#include "core/viewport.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A window as the Qt one keeps its damage, at one viewport: it records the device rectangles it would update.
struct DamageView : platform::FormView {
    explicit DamageView(const platform::Viewport& viewport) { damage.setViewport(viewport); }
    void invalidate(const platform::Rect& rect) override { record(damage.changed(rect)); }
    void elementChanged(const platform::Element& element, const platform::Rect& rect) override
    {
        record(damage.changed(element, rect));
    }
    void formChanged() override {}
    void record(const platform::Rect& rect)
    {
        if (!rect.empty())
            updates.push_back(rect);
    }
    // What a repaint of the updated region paints, in device pixels.
    std::int64_t area()
    {
        std::int64_t total = 0;
        for (const platform::Rect& place : damage.places(updates)) {
            const platform::Rect device = damage.viewport().toDevice(place);
            total += static_cast<std::int64_t>(device.width) * device.height;
        }
        return total;
    }

    platform::ViewDamage damage;
    std::vector<platform::Rect> updates;
};

// Attaches views to the shown table in turn, so that both hear the same changes.
struct BothViews : platform::FormView {
    BothViews(platform::FormView& a, platform::FormView& b) : a_(a), b_(b) {}
    void invalidate(const platform::Rect& rect) override
    {
        a_.invalidate(rect);
        b_.invalidate(rect);
    }
    void elementChanged(const platform::Element& element, const platform::Rect& rect) override
    {
        a_.elementChanged(element, rect);
        b_.elementChanged(element, rect);
    }
    void formChanged() override {}

private:
    platform::FormView& a_;
    platform::FormView& b_;
};

class ScaledDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.application.start();
        form.attachView(&both);
        // On to the moves, then a move's changes from its start.
        for (int i = 0; i < 600 && form.Label5.caption().rfind("Ход: 2", 0) != 0; ++i)
            app.loop.runFor(100);
        ASSERT_EQ(form.Label5.caption().rfind("Ход: 2", 0), 0u);
        scaled.updates.clear();
        actual.updates.clear();
        scaled.damage.setViewport(wide);
        actual.damage.setViewport(platform::Viewport::identity({1024, 768}));
    }

    const platform::Viewport wide = platform::fitViewport({1024, 768}, {1920, 1080});
    HeadlessApplication app{{"/S"}};
    Program program{app.application};
    TForm1& form = *program.forms.Form1;
    DamageView scaled{wide};
    DamageView actual{platform::Viewport::identity({1024, 768})};
    BothViews both{scaled, actual};
};

} // namespace

TEST_F(ScaledDamage, AMoveRepaintsItsScaledPlacesAndNotTheWindow)
{
    const std::string move = form.Label5.caption();
    for (int i = 0; i < 100 && form.Label5.caption() == move; ++i)
        app.loop.runFor(50);
    ASSERT_FALSE(actual.updates.empty());

    const double s = wide.scale();
    const std::int64_t window = 1920 * 1080;
    // The same places, each scaled (with a little room around a caption whose scaled font runs wider).
    const std::int64_t scaledArea = scaled.area(), actualArea = actual.area();
    EXPECT_LT(static_cast<double>(scaledArea), 1.5 * s * s * static_cast<double>(actualArea));
    EXPECT_LT(scaledArea, window / 20);
    // Each update is a place of the form scaled into the window, inside the table's part of it.
    const platform::Rect table = wide.toDevice({0, 0, 1024, 768});
    for (const platform::Rect& update : scaled.updates)
        EXPECT_TRUE(table.contains(update.intersected({0, 0, 1920, 1080})));
}

TEST_F(ScaledDamage, TheBackgroundRepaintsTheWholeWindowBarsAndAll)
{
    form.Image3.setPicture(pictures::resultCream);
    ASSERT_FALSE(scaled.updates.empty());
    EXPECT_TRUE(scaled.updates.back().contains(platform::Rect{0, 0, 1920, 1080}));
}

TEST_F(ScaledDamage, ARepaintOfTheUpdatedRectanglesPaintsTheChangedPlaces)
{
    form.Label5.setCaption("Ход: 77");
    ASSERT_FALSE(scaled.updates.empty());
    // The old caption's place and the new one's, gathered into one.
    const platform::Rect update = scaled.updates.back();
    const std::vector<platform::Rect> places = scaled.damage.places({update});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(wide.toDevice(places.front()), update);
    EXPECT_TRUE(places.front().contains(form.Label5.formBounds()));
}
