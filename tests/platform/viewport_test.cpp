// The viewport's arithmetic: form rectangles tile the device without gaps or overlaps at any scale, device
// points find their form pixel, a form fits a window as large as it can, centred, and pictures pick their
// variant.
#include "core/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::Viewport;

namespace {

// Odd scales among them: a 200 x 150 preview, 1920 x 1080 and 3840 x 2160 for a 1024 x 768 table.
const double kScales[] = {0.1953125, 0.3125, 0.7, 1.0, 1.40625, 2.8125, 3.75};

// Cuts of a length into uneven pieces: one pixel, two, and the widths of barrels and cells.
std::vector<int> cuts(int length)
{
    const int steps[] = {1, 2, 3, 17, 5, 1, 48, 7, 39, 1, 56};
    std::vector<int> at{0};
    for (std::size_t i = 0; at.back() < length; ++i)
        at.push_back(std::min(length, at.back() + steps[i % std::size(steps)]));
    return at;
}

} // namespace

TEST(Viewport, NeighbouringRectanglesTileTheDeviceWithoutGapsOrOverlaps)
{
    const Size design{301, 211};
    for (const double scale : kScales) {
        SCOPED_TRACE(scale);
        const Viewport viewport(scale, {7, 3}, {}, design);
        const Rect whole = viewport.toDevice({0, 0, design.width, design.height});
        // Every device pixel of the scaled form is painted by exactly one rectangle of a grid of the form.
        std::vector<int> hits(static_cast<std::size_t>(whole.width * whole.height), 0);
        const std::vector<int> xs = cuts(design.width), ys = cuts(design.height);
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
                const Rect device = viewport.toDevice({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
                ASSERT_GE(device.width, 0);
                ASSERT_GE(device.height, 0);
                for (int y = device.top; y < device.bottom(); ++y) {
                    for (int x = device.left; x < device.right(); ++x) {
                        ASSERT_TRUE(whole.contains(Point{x, y})) << x << "," << y;
                        ++hits[static_cast<std::size_t>((y - whole.top) * whole.width + x - whole.left)];
                    }
                }
            }
        }
        for (std::size_t k = 0; k < hits.size(); ++k)
            ASSERT_EQ(hits[k], 1) << "device pixel " << k % whole.width << "," << k / whole.width;
    }
}

TEST(Viewport, ADevicePointFindsTheFormPixelThatCoversIt)
{
    for (const double scale : kScales) {
        SCOPED_TRACE(scale);
        const Viewport viewport(scale, {-13, 29}, {}, {1024, 768});
        // Every device pixel, in the bars before the form too, lies in the device rectangle of its form pixel.
        for (int d = -40; d < 900; ++d) {
            const Point at{d, d + 5};
            const Point form = viewport.toForm(at);
            ASSERT_TRUE(viewport.toDevice({form.x, form.y, 1, 1}).contains(at)) << d;
        }
        // And a form pixel that takes a device pixel at all is found again from its first one.
        for (int f = -10; f < 400; ++f) {
            const Rect device = viewport.toDevice({f, f, 1, 1});
            if (!device.empty()) {
                ASSERT_EQ(viewport.toForm(Point{device.left, device.top}), (Point{f, f}));
            }
        }
        // A device rectangle goes back to the form pixels it meets, which cover it again.
        const Rect device{101, 57, 333, 77};
        const Rect form = viewport.toForm(device);
        EXPECT_TRUE(viewport.toDevice(form).contains(device));
        EXPECT_FALSE(viewport.toDevice({form.left + 1, form.top, form.width - 1, form.height}).contains(device));
        EXPECT_FALSE(viewport.toDevice({form.left, form.top, form.width, form.height - 1}).contains(device));
    }
}

TEST(Viewport, AFormFitsTheWindowAsLargeAsItCanCentred)
{
    const Size table{1024, 768};
    const struct Case {
        const char* what;
        Size window;
        double scale;
        Point offset;
    } cases[] = {
        {"the screen it was made for", {1024, 768}, 1.0, {0, 0}},
        {"a preview pane", {200, 150}, 0.1953125, {0, 0}},
        {"a small window", {320, 240}, 0.3125, {0, 0}},
        {"a wide screen", {1920, 1080}, 1.40625, {240, 0}},
        {"a wide screen of four times the pixels", {3840, 2160}, 2.8125, {480, 0}},
        {"a very wide window", {4000, 300}, 300.0 / 768, {1800, 0}},
        {"a very tall window", {300, 4000}, 300.0 / 1024, {0, 1887}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Viewport viewport = platform::fitViewport(table, c.window);
        EXPECT_DOUBLE_EQ(viewport.scale(), c.scale);
        EXPECT_EQ(viewport.offset(), c.offset);
        EXPECT_EQ(viewport.device(), c.window);
        EXPECT_EQ(viewport.design(), table);
        // The table lies inside the window, touching two opposite edges, with even bars on the other two.
        const Rect scaled = viewport.toDevice({0, 0, table.width, table.height});
        EXPECT_TRUE((Rect{0, 0, c.window.width, c.window.height}).contains(scaled));
        EXPECT_TRUE(scaled.width == c.window.width || scaled.height == c.window.height);
        EXPECT_LE(std::abs(scaled.left - (c.window.width - scaled.right())), 1);
        EXPECT_LE(std::abs(scaled.top - (c.window.height - scaled.bottom())), 1);
        // What the window shows of the form reaches every edge of the window and no pixel beyond.
        const Rect visible = viewport.visibleArea();
        EXPECT_TRUE(visible.contains(Rect{0, 0, table.width, table.height}));
        const Rect covered = viewport.toDevice(visible);
        EXPECT_TRUE(covered.contains(Rect{0, 0, c.window.width, c.window.height}));
        const int pixel = static_cast<int>(std::ceil(viewport.scale()));
        EXPECT_TRUE((Rect{-pixel, -pixel, c.window.width + 2 * pixel, c.window.height + 2 * pixel}).contains(covered));
    }
}

TEST(Viewport, PixelForPixelLeavesEveryCoordinateAsItIs)
{
    const Viewport viewport = Viewport::identity({1024, 768});
    EXPECT_TRUE(viewport.isIdentity());
    EXPECT_EQ(viewport.toDevice({832, 544, 61, 19}), (Rect{832, 544, 61, 19}));
    EXPECT_EQ(viewport.toForm(Point{-3, 767}), (Point{-3, 767}));
    EXPECT_EQ(viewport.visibleArea(), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(viewport.toDeviceLength(2), 2);
}

TEST(Viewport, LengthsKeepAtLeastOnePixel)
{
    const Viewport preview = platform::fitViewport({1024, 768}, {200, 150});
    EXPECT_EQ(preview.toDeviceLength(2), 1);
    EXPECT_EQ(preview.toDeviceLength(15), 3);
    EXPECT_EQ(preview.toDeviceLength(0), 0);
    EXPECT_EQ(platform::fitViewport({1024, 768}, {3840, 2160}).toDeviceLength(15), 42);
}

TEST(Viewport, APictureIsDrawnFromTheSmallestVariantThatIsLargeEnough)
{
    const struct Case {
        double scale;
        std::vector<int> factors;
        int factor;
    } cases[] = {
        {1.0, {2, 3}, 1},     {0.1953125, {2, 3}, 1}, {1.40625, {2, 3}, 2}, {2.0, {2, 3}, 2},
        {2.8125, {2, 3}, 3},  {2.8125, {3, 2}, 3},    {2.8125, {2}, 2},     {3.75, {2, 3}, 3},
        {3.75, {2, 3, 4}, 4}, {1.40625, {}, 1},       {1.40625, {3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(platform::pictureFactor(c.scale, c.factors), c.factor);
    }
}

TEST(Viewport, AScreenOfMoreDotsShowsFewerFormPixelsFromItsCorner)
{
    const struct Case {
        double scale;
        Size device, design;
    } cases[] = {
        {1.0, {1024, 768}, {1024, 768}},
        {1.5, {1024, 768}, {683, 512}},
        {2.0, {1024, 768}, {512, 384}},
        {2.0, {1025, 767}, {513, 384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const Viewport viewport = platform::cornerViewport(c.scale, c.device);
        EXPECT_EQ(viewport.design(), c.design);
        EXPECT_EQ(viewport.device(), c.device);
        EXPECT_EQ(viewport.offset(), (Point{0, 0}));
        // The design reaches the screen's right and bottom edges, and no form pixel lies wholly beyond them.
        const Rect last = viewport.toDevice({c.design.width - 1, c.design.height - 1, 1, 1});
        EXPECT_LE(last.left, c.device.width - 1);
        EXPECT_GE(last.right(), c.device.width);
        EXPECT_LE(last.top, c.device.height - 1);
        EXPECT_GE(last.bottom(), c.device.height);
    }
}
