// Paints element models with QPainter; pictures come from the program's resources.
#include "qt/qt_painter.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

namespace platform {

namespace {

QPixmap load(const Picture& picture, bool transparent)
{
    QImage image(QString::fromStdString(":/pictures/" + picture.resource + ".png"));
    if (image.isNull())
        return {};
    if (transparent) {
        // The backdrop colour is the colour of the bottom-left pixel.
        const QRgb backdrop = image.pixel(0, image.height() - 1);
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & 0xFFFFFFu) == (backdrop & 0xFFFFFFu))
                    line[x] = 0;
            }
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

const QPixmap& PictureCache::pixmap(const Picture& picture, bool transparent)
{
    auto key = std::make_pair(picture.resource, transparent);
    auto it = pixmaps_.find(key);
    if (it == pixmaps_.end())
        it = pixmaps_.emplace(key, load(picture, transparent)).first;
    return it->second;
}

void QtPainter::drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent)
{
    const QPixmap& pixmap = pictures_.pixmap(picture, transparent);
    if (pixmap.isNull())
        return;
    if (stretch)
        painter_.drawPixmap(QRect(rect.left, rect.top, rect.width, rect.height), pixmap);
    else
        painter_.drawPixmap(rect.left, rect.top, pixmap, 0, 0, rect.width, rect.height);
}

void QtPainter::fillRect(const Rect& rect, Color color)
{
    painter_.fillRect(QRect(rect.left, rect.top, rect.width, rect.height), QColor(color.r, color.g, color.b));
}

} // namespace platform
