// How much of a host's window is drawn: the whole window up to a bound on its pixels, and beyond it the table in
// the middle with as much background as the bound allows; and a screen in a window of any size asks its painter
// for nothing beyond that part, however large the window.
#include "core/application.h"
#include "core/element.h"
#include "core/form.h"
#include "core/hosted_area.h"
#include "core/hosted_screen.h"
#include "core/viewport_painter.h"
#include "headless/virtual_loop.h"
#include "headless/headless_window_system.h"
#include "headless/recording_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using platform::HostedArea;
using platform::HostedScreen;
using platform::Rect;
using platform::Size;

namespace {

const Size kScreen = HostedScreen::kScreen;

std::int64_t pixelsOf(const Rect& r)
{
    return std::int64_t{r.width} * r.height;
}

std::string text(const Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// The table's place in the window.
Rect tableOf(const HostedArea& area)
{
    return area.screen.toDevice({0, 0, kScreen.width, kScreen.height});
}

} // namespace

TEST(HostedArea, AWindowWithinTheBoundIsDrawnWholeAsEver)
{
    for (const Size window : {Size{200, 150}, Size{1024, 768}, Size{1920, 1080}, Size{3840, 2160}, Size{8294, 1000},
                              Size{1000, 8294}, Size{32767, 1}, Size{1, 1}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        const HostedArea area = platform::hostedArea(kScreen, window);
        EXPECT_EQ(area.drawn, (Rect{0, 0, window.width, window.height}));
        EXPECT_EQ(area.screen, platform::fitViewport(kScreen, window));
    }
}

TEST(HostedArea, ALargerWindowHasTheBoundedPartInItsMiddle)
{
    const struct {
        Size window;
        Rect drawn;
        Rect table;
    } cases[] = {
        // The table alone would be larger than the bound: the largest table within it, alone.
        {{8000, 8000}, {2337, 2753, 3325, 2494}, {2337, 2753, 3325, 2494}},
        {{32767, 32767}, {14721, 15136, 3325, 2494}, {14721, 15136, 3325, 2494}},
        {{7680, 4320}, {2177, 913, 3325, 2494}, {2177, 913, 3325, 2494}},
        // The table fits the bound at the window's height: the background beside it as far as the bound allows.
        {{20000, 1080}, {6160, 0, 7680, 1080}, {9280, 0, 1440, 1080}},
        {{32767, 300}, {2559, 0, 27648, 300}, {16183, 0, 400, 300}},
        // ... or at its width, above and below it.
        {{1080, 20000}, {0, 6160, 1080, 7680}, {0, 9595, 1080, 810}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        const HostedArea area = platform::hostedArea(kScreen, c.window);
        EXPECT_EQ(area.drawn, c.drawn) << text(area.drawn);
        EXPECT_EQ(tableOf(area), c.table) << text(tableOf(area));
        EXPECT_LE(pixelsOf(area.drawn), platform::kMostDrawnPixels);
        EXPECT_EQ(area.screen.device(), c.window);
    }
}

TEST(HostedArea, TheTableStaysWithinTheDrawnPartAtEveryBound)
{
    for (const std::int64_t most : {std::int64_t{1}, std::int64_t{786432}, std::int64_t{1000003}, platform::kMostDrawnPixels}) {
        for (const Size window : {Size{30000, 29999}, Size{4097, 4095}, Size{32767, 2}, Size{3, 32767}, Size{1500, 1200}}) {
            SCOPED_TRACE(std::to_string(most) + " in " + std::to_string(window.width) + "x" + std::to_string(window.height));
            const HostedArea area = platform::hostedArea(kScreen, window, most);
            const Rect whole{0, 0, window.width, window.height};
            EXPECT_TRUE(whole.contains(area.drawn)) << text(area.drawn);
            EXPECT_TRUE(pixelsOf(area.drawn) <= most || area.drawn == whole || pixelsOf(area.drawn) == 1) << text(area.drawn);
            EXPECT_TRUE(area.drawn.contains(tableOf(area))) << text(tableOf(area)) << " in " << text(area.drawn);
            // Centred, give or take the odd pixel.
            EXPECT_LE(std::abs(area.drawn.left - (window.width - area.drawn.right())), 1);
            EXPECT_LE(std::abs(area.drawn.top - (window.height - area.drawn.bottom())), 1);
        }
    }
}

TEST(HostedArea, WhatLiesBeyondTheDrawnPartAndTheDrawnPartTileARectangle)
{
    const Rect drawn{100, 50, 300, 200};
    for (const Rect rect : {Rect{0, 0, 1000, 1000}, Rect{150, 60, 10, 10}, Rect{0, 0, 120, 70}, Rect{390, 240, 50, 50},
                            Rect{500, 0, 20, 20}, Rect{0, 100, 1000, 10}, Rect{}}) {
        SCOPED_TRACE(text(rect));
        std::vector<int> hits(1000 * 1000, 0);
        std::vector<Rect> parts = platform::beyond(drawn, rect);
        for (const Rect& part : parts)
            EXPECT_FALSE(part.intersects(drawn)) << text(part);
        parts.push_back(rect.intersected(drawn));
        for (const Rect& part : parts) {
            EXPECT_TRUE(part.empty() || rect.contains(part)) << text(part);
            for (int y = part.top; y < part.bottom(); ++y)
                for (int x = part.left; x < part.right(); ++x)
                    ++hits[static_cast<std::size_t>(y * 1000 + x)];
        }
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x)
                ASSERT_EQ(hits[static_cast<std::size_t>(y * 1000 + x)], rect.contains(platform::Point{x, y}) ? 1 : 0) << x << "," << y;
    }
}

namespace {

// Where a screen painted, in window pixels: each clip it set, and what each drawing touched within the clip.
class RecordingPainter : public platform::DevicePainter {
public:
    void setClip(const Rect& rect) override
    {
        clip_ = rect;
        places.push_back(rect);
    }
    void fillRect(const Rect& rect, platform::Color) override { touched(rect); }
    void drawPicture(const Rect& place, const platform::Picture& picture, Size size, bool) override
    {
        touched(place);
        pictures.push_back({picture.resource, size});
    }
    void drawText(platform::Point at, std::string_view, const platform::Font&) override { touched({at.x, at.y, 1, 1}); }
    void drawCentredText(const Rect& rect, std::string_view, const platform::Font&) override { touched(rect); }
    void drawBevel(const Rect& rect, int, bool) override { touched(rect); }

    struct Drawn {
        std::string resource;
        Size size;
    };
    std::vector<Rect> places;
    std::vector<Drawn> pictures;

private:
    void touched(const Rect& rect) { places.push_back(clip_ ? rect.intersected(*clip_) : rect); }

    std::optional<Rect> clip_;
};

// A window system whose forms show on a screen fitted into a host's window, as the hack and the preview have it.
class HostedWindows : public platform::HeadlessWindowSystem {
public:
    void showForm(platform::Form& form) override { screen.show(form); }
    void hideForm(platform::Form& form) override { screen.hide(form); }
    void releaseForm(platform::Form& form) override { screen.release(form); }

    std::vector<Rect> damaged;
    HostedScreen screen{[this](const Rect& rect) { damaged.push_back(rect); }};
};

// A table in small: the background stretched over the screen, a barrel and a caption on it.
class HostedTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        background.setAlignClient(true);
        background.setStretch(true);
        background.setPicture({"fur", {1024, 768}});
        barrel.setPicture({"barrel_39x40", {39, 40}});
        table.maximize();
        table.show();
    }

    platform::VirtualLoop loop;
    HostedWindows windows;
    platform::RecordingAudio audio;
    platform::Application application{loop, windows, audio, {{}, "/opt/varnika/varnika", {}}};
    platform::Form table{application, "table"};
    platform::Image background{table, "background", {0, 0, 1024, 768}};
    platform::Image barrel{table, "barrel", {1000, 88, 39, 40}};
    platform::Label caption{table, "caption", {832, 544}, "Ход", {"Comic Sans MS", 15, true, platform::colors::lime}};
};

} // namespace

TEST_F(HostedTable, NothingIsPaintedOrAskedForBeyondTheDrawnPart)
{
    for (const Size window : {Size{1024, 768}, Size{3840, 2160}, Size{8000, 8000}, Size{32767, 32767}, Size{20000, 1080}}) {
        SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
        windows.damaged.clear();
        windows.screen.fit(window);
        const Rect whole{0, 0, window.width, window.height};
        // Fitted anew, the whole window is to be painted: the drawn part by the screen, the rest by the window system.
        ASSERT_EQ(windows.damaged.size(), 1u);
        EXPECT_EQ(windows.damaged[0], whole);

        const Rect drawn = windows.screen.drawnArea();
        EXPECT_LE(pixelsOf(drawn), platform::kMostDrawnPixels) << text(drawn);
        RecordingPainter painter;
        EXPECT_EQ(windows.screen.paint(painter, whole), drawn);
        // Whole form pixels are painted, so a clip may reach less than one of them past the part.
        const int spare = static_cast<int>(windows.screen.window() == Size{1024, 768} ? 0 : drawn.width / 1024 + 1);
        const Rect reach{drawn.left - spare, drawn.top - spare, drawn.width + 2 * spare, drawn.height + 2 * spare};
        ASSERT_FALSE(painter.places.empty());
        for (const Rect& place : painter.places)
            EXPECT_TRUE(place.empty() || reach.contains(place)) << text(place) << " beyond " << text(drawn);
        // The background is stretched over the drawn part, to its size give or take a form pixel: its picture is
        // as large as the part, however large the window.
        bool stretched = false;
        for (const auto& picture : painter.pictures) {
            if (picture.resource != "fur")
                continue;
            stretched = true;
            EXPECT_GE(picture.size.width, drawn.width);
            EXPECT_GE(picture.size.height, drawn.height);
            EXPECT_LE(picture.size.width, drawn.width + 2 * spare);
            EXPECT_LE(picture.size.height, drawn.height + 2 * spare);
        }
        EXPECT_TRUE(stretched);

        // A change on the table repaints a place within the drawn part.
        windows.damaged.clear();
        caption.setCaption("Ход: 17");
        barrel.hide();
        ASSERT_FALSE(windows.damaged.empty());
        for (const Rect& rect : windows.damaged)
            EXPECT_TRUE(drawn.contains(rect)) << text(rect) << " beyond " << text(drawn);
        barrel.show();
    }
}

// A mirror of the screen on another monitor hears of the forms beside their own view and takes nothing from it:
// the view stays, the maximised form keeps the client area its window system gave it, and once the mirror goes,
// the forms no longer know it.
TEST_F(HostedTable, AMirrorHearsTheFormsBesideTheirViewAndLeavesThemAsItGoes)
{
    platform::FormView* view = table.view();
    const Rect client = table.clientRect();
    std::vector<Rect> mirrored;
    {
        HostedScreen mirror([&](const Rect& rect) { mirrored.push_back(rect); }, {1024, 768},
                            HostedScreen::Role::Mirror);
        mirror.fit({512, 384});
        mirror.show(table);
        EXPECT_EQ(table.view(), view);
        EXPECT_EQ(table.clientRect(), client);
        EXPECT_EQ(mirror.top(), &table);

        mirrored.clear();
        windows.damaged.clear();
        barrel.setVisible(false);
        ASSERT_FALSE(windows.damaged.empty());
        ASSERT_FALSE(mirrored.empty());
        // The barrel's place at half the size, give or take a scaled caption's slack.
        const Rect half{500, 44, 20, 20};
        EXPECT_TRUE(mirrored.back().intersects(half)) << text(mirrored.back());

        barrel.setVisible(true);
        RecordingPainter painter;
        mirror.paint(painter, {0, 0, 512, 384});
        bool barrelDrawn = false;
        for (const auto& picture : painter.pictures)
            barrelDrawn = barrelDrawn || picture.resource == "barrel_39x40";
        EXPECT_TRUE(barrelDrawn);
    }
    mirrored.clear();
    windows.damaged.clear();
    barrel.setVisible(false);
    EXPECT_FALSE(windows.damaged.empty());
    EXPECT_TRUE(mirrored.empty());
    EXPECT_EQ(table.view(), view);
}
