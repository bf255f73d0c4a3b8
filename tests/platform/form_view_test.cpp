// What a view hears of a form's changes: the places that look different, and nothing while nothing changes.
#include "core/element.h"
#include "core/form.h"
#include "headless/headless_program.h"

#include <gtest/gtest.h>

#include <vector>

using platform::Rect;

namespace {

// Keeps each invalidated rectangle in the order it came, until a test clears the list.
struct RecordingView : platform::FormView {
    void invalidate(const Rect& rect) override { dirty.push_back(rect); }
    void formChanged() override {}
    std::vector<Rect> dirty;
};

// The union of what was invalidated covers exactly the expected rectangle.
Rect covered(const std::vector<Rect>& dirty)
{
    // Starts from an empty rectangle, which must add nothing to the union: otherwise the result
    // would reach to 0, 0 and no expected place would match.
    Rect all;
    for (const Rect& r : dirty)
        all = all.united(r);
    return all;
}

// Members are built in the order they are declared, so the program must stay above the form, the
// form above its elements, and the panel above the label that takes its address.
class FormView : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        form.attachView(&view);
        // Showing and attaching may invalidate places themselves; dropping these leaves each test
        // only what its own changes cause.
        view.dirty.clear();
    }

    platform::HeadlessProgram program{{.environment = {{}, "/opt/varnika/varnika", {}}}};
    platform::Form form{program.application, "form"};
    platform::Image barrel{form, "barrel", {100, 50, 17, 17}};
    platform::Label caption{form, "caption", {300, 20}, "Ход", {"Comic Sans MS", 15, true, platform::colors::lime}};
    platform::Panel panel{form, "panel", {400, 400, 200, 100}, platform::colors::buttonFace};
    platform::Label inside{form, "inside", {10, 10}, "0", {"Times New Roman", 32, true, platform::colors::orange}, &panel};
    RecordingView view;
};

} // namespace

TEST_F(FormView, NothingIsRepaintedWhileNothingChanges)
{
    // Each setter is given the value the element already has. The loop is then run as well, so
    // that a repaint put off to a later turn would also be caught.
    barrel.setVisible(true);
    caption.setCaption("Ход");
    barrel.setPicture({});
    program.loop.runFor(60'000);
    EXPECT_TRUE(view.dirty.empty());
}

TEST_F(FormView, ShowingOrHidingRepaintsTheElementsPlaceOnly)
{
    barrel.hide();
    EXPECT_EQ(covered(view.dirty), (Rect{100, 50, 17, 17}));
    // Without this the place left over from hiding would satisfy the check on showing.
    view.dirty.clear();
    barrel.show();
    EXPECT_EQ(covered(view.dirty), (Rect{100, 50, 17, 17}));
}

TEST_F(FormView, ANewPictureRepaintsTheOldAndTheNewPlace)
{
    barrel.setAutoSize(true);
    barrel.setPicture({"barrel_39x40", {39, 40}});
    // With auto size the element grows from 17x17 to 39x40 at the same corner, so the old place
    // lies within the new one and the union is simply the new.
    EXPECT_EQ(covered(view.dirty), (Rect{100, 50, 39, 40}));
}

TEST_F(FormView, ACaptionRepaintsTheOldAndTheNewExtentOfTheLabel)
{
    // Taken before the change, as the label's bounds follow its caption.
    const Rect before = caption.formBounds();
    caption.setCaption("Ход: 17");
    const Rect after = caption.formBounds();
    EXPECT_GT(after.width, before.width);
    EXPECT_EQ(covered(view.dirty), before.united(after));

    view.dirty.clear();
    caption.setCaption("Ход");
    // Going back to the shorter caption must repaint the wide extent too, or the end of the longer
    // text would stay on the screen.
    EXPECT_EQ(covered(view.dirty), before.united(after));
}

TEST_F(FormView, AChildOfAPanelRepaintsInFormCoordinatesAndNotWhileThePanelIsHidden)
{
    inside.setCaption("12");
    // The panel's 400 plus the label's own 10. Only the corner is checked, since the extent
    // depends on how the text is measured.
    EXPECT_EQ(covered(view.dirty).left, 410);
    EXPECT_EQ(covered(view.dirty).top, 410);

    // Hidden before the list is cleared, because hiding the panel repaints its place.
    panel.hide();
    view.dirty.clear();
    inside.setCaption("13");
    EXPECT_TRUE(view.dirty.empty());
}

namespace {

// Gives text a size that can be worked out by hand, one square of the font's pixel size for each
// byte, and counts how often it is asked.
struct CountingMetrics : platform::TextMetrics {
    platform::Size textSize(std::string_view text, const platform::Font& font) const override
    {
        ++measured;
        return {static_cast<int>(text.size()) * font.pixelSize, font.pixelSize};
    }
    // Mutable, since textSize is const and still has to count.
    mutable int measured = 0;
};

// A view that says through paints() that it draws nothing; it counts the invalidations that reach
// it all the same.
struct QuietView : platform::FormView {
    void invalidate(const Rect&) override { ++invalidated; }
    void formChanged() override {}
    bool paints() const override { return false; }
    int invalidated = 0;
};

} // namespace

TEST(CaptionSize, IsMeasuredOnlyWhenSomebodyNeedsIt)
{
    CountingMetrics metrics;
    platform::HeadlessProgram program{{.environment = {{}, "/opt/varnika/varnika", {}}, .metrics = &metrics}};
    platform::Form form{program.application, "form"};
    platform::Label label{form, "label", {30, 40}, "*", {"Comic Sans MS", 10, true, platform::colors::black}};

    // A form nobody looks at: captions change without a single measurement.
    for (int move = 1; move <= 90; ++move)
        label.setCaption(std::to_string(move));
    // Neither building the label nor its 90 changes of caption may measure.
    EXPECT_EQ(metrics.measured, 0);

    // The size is worked out when asked for, once.
    EXPECT_EQ(label.bounds(), (Rect{30, 40, 20, 10}));
    // The last caption, "90", is two bytes of ten pixels, so 20 wide. This second question must be
    // answered from the size already worked out.
    EXPECT_EQ(label.formBounds(), (Rect{30, 40, 20, 10}));
    EXPECT_EQ(metrics.measured, 1);

    // A view that paints nothing needs no changed places either.
    QuietView quiet;
    form.show();
    form.attachView(&quiet);
    label.setCaption("Ход: 1");
    // Still the one measurement from before, so the size of "Ход: 1" is not known when the
    // painting view comes.
    EXPECT_EQ(metrics.measured, 1);
    EXPECT_EQ(quiet.invalidated, 0);

    // A painting view is told the old and the new place, which takes measuring the new caption.
    RecordingView painting;
    form.attachView(&painting);
    label.setCaption("Ход: 12");
    EXPECT_EQ(covered(painting.dirty), (Rect{30, 40, 100, 10})); // ten bytes of ten pixels
    // Two more than before: the old caption, "Ход: 1", whose size nobody had needed until now, and
    // the new one. The old is nine bytes, 90 pixels wide, and lies within the new 100.
    EXPECT_EQ(metrics.measured, 3);
    form.attachView(nullptr);
}
