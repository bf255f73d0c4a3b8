// Side-by-side sheet of each picture's 3x variant next to its 1x picture magnified three times, pixel for pixel.
#include "artwork.h"

#include <QDir>
#include <QPainter>

#include <vector>

namespace artwork {

namespace {

struct Shown {
    const char* name;
    QRect part; // in design pixels; the large pictures are shown in part only
};

QImage loadVariant(const QDir& dir, const char* name, int scale)
{
    const QString base = QString::fromLatin1(name) + (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
    for (const char* format : {".png", ".jpg"}) {
        QImage image(dir.filePath(base + QString::fromLatin1(format)));
        // Qt reads "@3x" in a file name as a device pixel ratio and would paint the picture at a third of its size.
        image.setDevicePixelRatio(1);
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace

bool writeMontage(const QString& pictureFolder, const QString& outFile)
{
    const QDir dir(pictureFolder);
    const std::vector<Shown> shown = {
        {"barrel_70x74", {0, 0, 70, 74}},  {"barrel_39x40", {0, 0, 39, 40}}, {"logo", {0, 0, 248, 100}},
        {"ticket", {0, 0, 200, 120}},      {"draw_caption", {0, 0, 127, 28}}, {"emblem", {40, 0, 85, 205}},
        {"icon_contact", {0, 0, 13, 16}}, {"fur", {400, 300, 200, 120}},
    };
    constexpr int kGap = 12;
    int width = 0;
    int height = kGap;
    for (const Shown& s : shown) {
        width = std::max(width, 2 * s.part.width() * kLargestScale + 3 * kGap);
        height += s.part.height() * kLargestScale + kGap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(60, 60, 60));
    QPainter p(&sheet);
    int y = kGap;
    for (const Shown& s : shown) {
        const QImage small = loadVariant(dir, s.name, 1);
        const QImage large = loadVariant(dir, s.name, kLargestScale);
        if (small.isNull() || large.isNull())
            return false;
        const QSize shownSize = s.part.size() * kLargestScale;
        // Nearest-neighbour magnification: the 1x picture's own pixels, nothing invented.
        p.drawImage(QPoint(kGap, y), small.copy(s.part).scaled(shownSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        const QRect largePart(s.part.topLeft() * kLargestScale, shownSize);
        p.drawImage(QPoint(2 * kGap + shownSize.width(), y), large.copy(largePart));
        y += shownSize.height() + kGap;
    }
    p.end();
    return sheet.save(outFile);
}

} // namespace artwork
