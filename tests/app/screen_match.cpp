// Compares a screenshot of the lotto table with the same table painted offscreen, outside the places a game changes.
//
//   screen_match SHOT.png EXPECTED.png [--other-fonts] [--scale S] [--tolerance STEPS]
//
// The background to every edge, the statistics captions and whatever else stays put from game to game must be
// where the painted table has them, pixel for pixel give or take a little rounding; the board, the strip, the
// ticket with its draw-number panel and the move caption change with every game and are left out. Prints what
// differs and exits 1 on a difference.
//
// With --other-fonts the screenshot comes from a system that draws its letters with other faces and another
// rasteriser (the Windows build under Wine): the pixels in and around the lime captions are left out of the
// pixel comparison, and each line of captions must instead stand where the table has it, as wide and as dark
// as the same words in a face of the same size can be.
//
// With --scale the table is drawn S times its design size from the screen's corner (a screen of more dots an
// inch): the places a game changes, and the slack of the captions, grow with it. --tolerance is how many steps
// a channel of a pixel may differ by (24 unless given): a background drawn from one of its JPEG variants, which
// Wine's decoder and Qt's make a little differently, needs more.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Place {
    const char* name;
    QRect rect;
};

// What a game changes, with a few pixels to spare for captions that grow to the right.
const Place changing[] = {
    {"board", QRect(QPoint(40, 88), QPoint(1010, 340))},
    {"strip", QRect(QPoint(420, 6), QPoint(700, 95))},
    {"ticket and panel", QRect(QPoint(254, 342), QPoint(790, 710))},
    {"move caption", QRect(QPoint(830, 540), QPoint(1040, 580))},
};

// The table's scale on the screen.
double scale = 1.0;

bool changes(int x, int y)
{
    for (const Place& place : changing) {
        const QRect& r = place.rect;
        const QRect scaled(QPoint(static_cast<int>(r.left() * scale), static_cast<int>(r.top() * scale)),
                           QPoint(static_cast<int>((r.right() + 1) * scale), static_cast<int>((r.bottom() + 1) * scale)));
        if (scaled.contains(x, y))
            return true;
    }
    return false;
}

int channelDifference(QRgb a, QRgb b)
{
    const int dr = std::abs(qRed(a) - qRed(b)), dg = std::abs(qGreen(a) - qGreen(b)), db = std::abs(qBlue(a) - qBlue(b));
    return std::max(dr, std::max(dg, db));
}

bool lime(QRgb pixel)
{
    return qGreen(pixel) > 200 && qRed(pixel) < 80 && qBlue(pixel) < 80;
}

// The leftmost and topmost lime pixels: where the captions begin.
QPoint limeCorner(const QImage& image)
{
    int left = image.width(), top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (lime(image.pixel(x, y))) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
        }
    }
    return {left, top};
}

// How far around a lime pixel the soft edges of a letter may reach.
constexpr int inkReach = 2;

// Whether a pixel is a caption's or near one, in either picture.
std::vector<bool> nearInk(const QImage& a, const QImage& b)
{
    const int w = a.width(), h = a.height();
    std::vector<bool> near(static_cast<size_t>(w) * h, false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (changes(x, y) || !(lime(a.pixel(x, y)) || lime(b.pixel(x, y))))
                continue;
            for (int dy = -inkReach; dy <= inkReach; ++dy) {
                for (int dx = -inkReach; dx <= inkReach; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h)
                        near[static_cast<size_t>(ny) * w + nx] = true;
                }
            }
        }
    }
    return near;
}

// A line of captions: the rows from top to bottom that hold lime pixels, with no empty row between them.
struct InkLine {
    int top, bottom, left, right;
    long pixels;
};

std::vector<InkLine> inkLines(const QImage& image)
{
    std::vector<InkLine> lines;
    bool open = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = image.width(), right = -1;
        long pixels = 0;
        for (int x = 0; x < image.width(); ++x) {
            if (!changes(x, y) && lime(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                ++pixels;
            }
        }
        if (pixels == 0) {
            open = false;
            continue;
        }
        if (!open)
            lines.push_back({y, y, left, right, 0});
        InkLine& line = lines.back();
        line.bottom = y;
        line.left = std::min(line.left, left);
        line.right = std::max(line.right, right);
        line.pixels += pixels;
        open = true;
    }
    return lines;
}

// Whether the lines of captions on the screen match the table's within what another face of the same size
// allows: each begins within a few pixels of its place and ends within a fifth of its width. The statistics'
// face has no bold of its own, and each system makes it bold its own way: under Wine, in the same face, those
// lines came out 16 % wider than Qt draws them. Letters sized in points rather than pixels would be a third wider. Its count of
// lime pixels may be up to twice the table's, since letters drawn without soft edges are lime to the rim, but
// not far below it: letters missing from a face come out as narrow marks or nothing. Prints each line.
bool sameLines(const QImage& shot, const QImage& expected)
{
    const std::vector<InkLine> a = inkLines(shot), b = inkLines(expected);
    if (a.size() != b.size()) {
        std::printf("%zu lines of captions on the screen, %zu in the table\n", a.size(), b.size());
        return false;
    }
    bool same = true;
    for (size_t i = 0; i < a.size(); ++i) {
        const InkLine& s = a[i];
        const InkLine& e = b[i];
        const int slack = static_cast<int>(std::ceil(3 * scale)), widthSlack = std::max(6, (e.right - e.left) / 5);
        const double ink = e.pixels > 0 ? static_cast<double>(s.pixels) / static_cast<double>(e.pixels) : 0;
        const bool fits = std::abs(s.top - e.top) <= slack && std::abs(s.bottom - e.bottom) <= slack &&
                          std::abs(s.left - e.left) <= slack && std::abs(s.right - e.right) <= widthSlack &&
                          ink >= 0.5 && ink <= 2.2;
        std::printf("captions (%d,%d)-(%d,%d), %ld lime pixels on the screen; (%d,%d)-(%d,%d), %ld in the table%s\n",
                    s.left, s.top, s.right, s.bottom, s.pixels, e.left, e.top, e.right, e.bottom, e.pixels,
                    fits ? "" : ": out of place");
        same = same && fits;
    }
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    bool otherFonts = false, usage = argc < 3;
    // Rounding in the scaling of the background and in the edges of letters moves a channel by a few steps.
    int tolerance = 24;
    for (int i = 3; i < argc && !usage; ++i) {
        if (std::strcmp(argv[i], "--other-fonts") == 0)
            otherFonts = true;
        else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc)
            tolerance = std::atoi(argv[++i]);
        else
            usage = true;
    }
    if (usage || !(scale > 0.0)) {
        std::fprintf(stderr, "usage: screen_match SHOT.png EXPECTED.png [--other-fonts] [--scale S] [--tolerance STEPS]\n");
        return 2;
    }
    const QImage shot = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull() || expected.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", shot.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    if (shot.size() != expected.size()) {
        std::printf("the screenshot is %d x %d, the table %d x %d\n", shot.width(), shot.height(), expected.width(),
                    expected.height());
        return 1;
    }

    // A caption repainted on its own is clipped to its box, where the whole table painted at once lets the soft
    // edge of its last letter overhang the box by a pixel: a few such pixels may differ, where a table out of place
    // or scaled differs in thousands.
    constexpr long strayPixels = 8;
    const std::vector<bool> letters = otherFonts ? nearInk(shot, expected) : std::vector<bool>();
    long compared = 0, differing = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (changes(x, y) || (otherFonts && letters[static_cast<size_t>(y) * shot.width() + x]))
                continue;
            ++compared;
            const QRgb a = shot.pixel(x, y), b = expected.pixel(x, y);
            if (channelDifference(a, b) <= tolerance)
                continue;
            if (++differing <= 10)
                std::printf("(%d,%d): #%06x on the screen, #%06x in the table\n", x, y, a & 0xffffff, b & 0xffffff);
        }
    }
    const QPoint shotLime = limeCorner(shot), expectedLime = limeCorner(expected);
    std::printf("%ld of %ld pixels differ; the lime captions begin at (%d,%d) on the screen, (%d,%d) in the table\n",
                differing, compared, shotLime.x(), shotLime.y(), expectedLime.x(), expectedLime.y());
    if (otherFonts)
        return differing <= strayPixels && sameLines(shot, expected) ? 0 : 1;
    return differing <= strayPixels && shotLime == expectedLime ? 0 : 1;
}
