// Compares a screenshot of the lotto table with the same table painted offscreen, outside the places a game changes.
//
//   screen_match SHOT.png EXPECTED.png
//
// The background to every edge, the statistics captions and whatever else stays put from game to game must be
// where the painted table has them, pixel for pixel give or take a little rounding; the board, the strip, the
// ticket with its draw-number panel and the move caption change with every game and are left out. Prints what
// differs and exits 1 on a difference.
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

bool changes(int x, int y)
{
    for (const Place& place : changing) {
        if (place.rect.contains(x, y))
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_match SHOT.png EXPECTED.png\n");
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

    // Rounding in the scaling of the background and in the edges of letters moves a channel by a few steps. A
    // caption repainted on its own is clipped to its box, where the whole table painted at once lets the soft edge
    // of its last letter overhang the box by a pixel: a few such pixels may differ, where a table out of place or
    // scaled differs in thousands.
    constexpr int tolerance = 24;
    constexpr long strayPixels = 8;
    long compared = 0, differing = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (changes(x, y))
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
    return differing <= strayPixels && shotLime == expectedLime ? 0 : 1;
}
