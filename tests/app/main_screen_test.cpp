// The main screen's layout: where its elements stand, how they start, and which lies over which.
#include "app/Unit1.h"
#include "app/pictures.h"
#include "app/program.h"

#include "support/headless_program.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::Rect;

namespace {

struct Placed {
    const char* name;
    Rect formBounds;  // for labels only the top-left corner counts: they size themselves to their captions
    bool label;
    bool visible;
};

const Placed kPlaces[] = {
    {"Image1", {256, 344, 524, 356}, false, true},
    {"N1", {40, 88, 17, 17}, false, false},
    {"N20", {952, 88, 17, 17}, false, false},
    {"N21", {40, 136, 17, 17}, false, false},
    {"N80", {952, 232, 17, 17}, false, false},
    {"N81", {280, 280, 17, 17}, false, false},
    {"N90", {712, 280, 17, 17}, false, false},
    {"F1", {54, 101, 0, 0}, true, false},
    {"F90", {726, 293, 0, 0}, true, false},
    {"O1", {424, 8, 70, 74}, false, false},
    {"O2", {488, 11, 65, 66}, false, false},
    {"O5", {632, 23, 41, 42}, false, false},
    {"P1", {451, 34, 0, 0}, true, false},
    {"P4", {611, 35, 0, 0}, true, false},
    {"P5", {647, 36, 0, 0}, true, false},
    {"I1_0", {280, 362, 0, 0}, true, false},
    {"I1_3", {448, 362, 0, 0}, true, false},
    {"I2_3", {448, 420, 0, 0}, true, false},
    {"I3_3", {456, 476, 0, 0}, true, false},
    {"I5_2", {400, 602, 0, 0}, true, false},
    {"I4_2", {392, 546, 0, 0}, true, false},
    {"I6_8", {744, 658, 0, 0}, true, false},
    {"J1_0", {260, 344, 59, 60}, false, false},
    {"J3_4", {490, 462, 59, 60}, false, false},
    {"J6_8", {722, 646, 59, 60}, false, false},
    {"H1_0", {282, 366, 0, 0}, true, false},
    {"H3_4", {512, 486, 0, 0}, true, false},
    {"H6_8", {744, 668, 0, 0}, true, false},
    {"Label5", {832, 544, 0, 0}, true, true},
    {"Label3", {832, 584, 0, 0}, true, true},
    {"Label2", {832, 616, 0, 0}, true, true},
    {"Label4", {832, 648, 0, 0}, true, true},
    {"Panel2", {256, 344, 529, 361}, false, true},
    {"Image4", {260, 348, 521, 353}, false, true},
    {"Image5", {256, 344, 248, 100}, false, true},
    {"Image6", {392, 536, 127, 28}, false, true},
    {"Label6", {536, 528, 0, 0}, true, true},
    {"X0", {456, 272, 70, 74}, false, false},
    {"X1", {424, 272, 70, 74}, false, false},
    {"X222", {528, 272, 70, 74}, false, false},
    {"X", {0, 0, 89, 73}, false, true},
};

platform::Element* find(const TForm1& form, const std::string& name)
{
    for (platform::Element* e : form.elements()) {
        if (e->name() == name)
            return e;
    }
    return nullptr;
}

std::size_t stackIndex(const TForm1& form, const std::string& name)
{
    const auto& all = form.elements();
    return static_cast<std::size_t>(std::find(all.begin(), all.end(), find(form, name)) - all.begin());
}

} // namespace

class MainScreen : public ::testing::Test {
protected:
    HeadlessApplication app{{"/S"}};
    Program program{app.application};
    TForm1& form = *program.forms.Form1;
};

TEST_F(MainScreen, ElementsStandWhereTheTableIsLaidOut)
{
    for (const Placed& p : kPlaces) {
        SCOPED_TRACE(p.name);
        platform::Element* e = find(form, p.name);
        ASSERT_NE(e, nullptr);
        const Rect r = e->formBounds();
        EXPECT_EQ(r.left, p.formBounds.left);
        EXPECT_EQ(r.top, p.formBounds.top);
        if (!p.label) {
            EXPECT_EQ(r.width, p.formBounds.width);
            EXPECT_EQ(r.height, p.formBounds.height);
        }
        EXPECT_EQ(e->visible(), p.visible);
    }
}

TEST_F(MainScreen, EveryFamilyIsCompleteAndReachableByItsAccessor)
{
    EXPECT_EQ(form.elements().size(), 1u + 2 + 1 + 54 + 3 + 90 + 108 + 90 + 3 + 5 + 1 + 6 + 1 + 5);
    EXPECT_EQ(&form.N(17), find(form, "N17"));
    EXPECT_EQ(&form.F(17), find(form, "F17"));
    EXPECT_EQ(&form.I(2, 4), find(form, "I2_4"));
    EXPECT_EQ(&form.J(2, 4), find(form, "J2_4"));
    EXPECT_EQ(&form.H(2, 4), find(form, "H2_4"));
    EXPECT_EQ(form.F(7).caption(), "07");
    EXPECT_EQ(form.F(90).caption(), "90");
    EXPECT_EQ(form.I(6, 8).caption(), "0");
    EXPECT_EQ(form.H(1, 0).caption(), "17");
    EXPECT_EQ(form.P3.caption(), "*");
    EXPECT_EQ(form.Label6.caption(), "0");
    EXPECT_EQ(form.Label5.caption(), "Ход");
}

TEST_F(MainScreen, TheStackingOrderRunsBottomToTopAsLaidOut)
{
    const char* order[] = {"Image3", "O5", "O4", "Image1", "I1_0", "I6_8", "Label2", "Label3", "Label4", "N1", "N90",
                           "J1_0", "H1_0", "J1_1", "H6_8", "F1", "F90", "O3", "O2", "O1", "P1", "P5", "Label5",
                           "X0", "X222", "X", "Panel2", "Image4", "Image5", "Image6", "Label6"};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        SCOPED_TRACE(std::string(order[i - 1]) + " under " + order[i]);
        EXPECT_LT(stackIndex(form, order[i - 1]), stackIndex(form, order[i]));
    }
    // Each chip lies over its number and under its own label.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 0; c <= 8; ++c) {
            const std::string cell = std::to_string(r) + "_" + std::to_string(c);
            EXPECT_LT(stackIndex(form, "I" + cell), stackIndex(form, "J" + cell));
            EXPECT_EQ(stackIndex(form, "J" + cell) + 1, stackIndex(form, "H" + cell));
        }
    }
}

TEST_F(MainScreen, OnlyTheBackgroundFollowsTheWindowAndTheRestKeepsItsPixels)
{
    for (platform::Size screen : {platform::Size{800, 600}, platform::Size{1024, 768}, platform::Size{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        form.clientAreaChanged({0, 0, screen.width, screen.height});
        EXPECT_EQ(form.Image3.bounds(), (Rect{0, 0, screen.width, screen.height}));
        EXPECT_EQ(form.N(90).formBounds(), (Rect{712, 280, 17, 17}));
        EXPECT_EQ(form.Panel2.formBounds(), (Rect{256, 344, 529, 361}));
        EXPECT_EQ(form.Image4.formBounds(), (Rect{260, 348, 521, 353}));
    }
}

TEST_F(MainScreen, ALabelGrowsToTheRightOfItsFixedLeftEdge)
{
    platform::Label& label = form.I(1, 0);
    const Rect one = (label.setCaption("7"), label.formBounds());
    const Rect two = (label.setCaption("77"), label.formBounds());
    EXPECT_EQ(one.left, two.left);
    EXPECT_EQ(one.top, two.top);
    EXPECT_GT(two.width, one.width);
}

TEST_F(MainScreen, APictureGivenToABarrelSizesItOrIsStretchedToIt)
{
    form.N(5).setPicture(pictures::smallBarrel);
    EXPECT_EQ(form.N(5).formBounds(), (Rect{232, 88, 39, 40}));
    form.O3.setPicture(pictures::largeBarrel);
    EXPECT_EQ(form.O3.formBounds(), (Rect{544, 15, 57, 58}));
    EXPECT_TRUE(form.O3.stretch());
    form.O1.setPicture(pictures::largeBarrel);
    EXPECT_EQ(form.O1.formBounds(), (Rect{424, 8, 70, 74}));
    EXPECT_FALSE(form.O1.stretch());
}
