// Paints element models with QPainter; pictures come from the program's resources.
#include "qt/qt_painter.h"

#include "core/form.h"
#include "core/paint_plan.h"
#include "qt/fonts.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

namespace {

QColor toQColor(Color color)
{
    return {color.r, color.g, color.b};
}

QRect toQRect(const Rect& r)
{
    return {r.left, r.top, r.width, r.height};
}

QPixmap load(const Picture& picture, bool transparent)
{
    QImage image(QString::fromStdString(":/pictures/" + picture.resource + ".png"));
    if (image.isNull())
        return {};
    if (transparent) {
        // The backdrop colour is the colour of the bottom-left pixel.
        const QRgb backdrop = image.pixel(0, image.height() - 1) & 0xFFFFFFu;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] & 0xFFFFFFu) == backdrop)
                    line[x] = 0;
            }
        }
    }
    return QPixmap::fromImage(std::move(image)); // in place, with no second copy of the pixels at start
}

} // namespace

const QPixmap& PaintCache::pixmap(const Picture& picture, bool transparent)
{
    auto key = std::make_pair(picture.resource, transparent);
    auto it = pixmaps_.find(key);
    if (it == pixmaps_.end())
        it = pixmaps_.emplace(key, load(picture, transparent)).first;
    return it->second;
}

std::size_t PaintCache::ScaledKeyHash::operator()(const ScaledKey& key) const
{
    const auto& [resource, transparent, width, height] = key;
    std::size_t h = std::hash<std::string>{}(resource);
    for (const std::size_t part : {std::size_t{transparent}, static_cast<std::size_t>(width), static_cast<std::size_t>(height)})
        h = h * 1000003u ^ part;
    return h;
}

const QPixmap& PaintCache::scaled(const Picture& picture, bool transparent, QSize size)
{
    ScaledKey key{picture.resource, transparent, size.width(), size.height()};
    if (const QPixmap* kept = scaled_.find(key))
        return *kept;
    const QPixmap& original = pixmap(picture, transparent);
    if (original.size() == size || original.isNull())
        return scaled_.insert(std::move(key), original, 0); // shares the original's pixels
    QPixmap result = original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto pixelBytes = static_cast<std::size_t>(result.width()) * static_cast<std::size_t>(result.height()) *
                            static_cast<std::size_t>(result.depth()) / 8;
    return scaled_.insert(std::move(key), std::move(result), pixelBytes);
}

void QtPainter::drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent)
{
    const QPixmap& pixmap = cache_.pixmap(picture, transparent);
    if (pixmap.isNull())
        return;
    if (stretch) {
        painter_.drawPixmap(rect.left, rect.top, cache_.scaled(picture, transparent, QSize(rect.width, rect.height)));
    } else {
        painter_.drawPixmap(rect.left, rect.top, pixmap, 0, 0, rect.width, rect.height);
    }
}

void QtPainter::setClip(const Rect& rect)
{
    painter_.setClipRect(toQRect(rect));
}

void QtPainter::fillRect(const Rect& rect, Color color)
{
    painter_.fillRect(toQRect(rect), toQColor(color));
}

void QtPainter::drawText(Point at, std::string_view text, const Font& font)
{
    const CaptionCache::Caption& caption = cache_.captions().caption(text, font);
    painter_.setPen(toQColor(font.color));
    caption.layout->draw(&painter_, QPointF(at.x, at.y));
}

void QtPainter::drawCentredText(const Rect& rect, std::string_view text, const Font& font)
{
    painter_.setFont(cache_.captions().font(font));
    painter_.setPen(toQColor(font.color));
    painter_.drawText(toQRect(rect), Qt::AlignCenter, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtPainter::drawBevel(const Rect& rect, int width, bool raised)
{
    const QColor light(255, 255, 255), shadow(128, 128, 128);
    const QColor topLeft = raised ? light : shadow;
    const QColor bottomRight = raised ? shadow : light;
    for (int i = 0; i < width; ++i) {
        const int l = rect.left + i, t = rect.top + i, r = rect.right() - 1 - i, b = rect.bottom() - 1 - i;
        painter_.fillRect(l, t, r - l + 1, 1, topLeft);
        painter_.fillRect(l, t, 1, b - t + 1, topLeft);
        painter_.fillRect(l, b, r - l + 1, 1, bottomRight);
        painter_.fillRect(r, t, 1, b - t + 1, bottomRight);
    }
}

QImage renderForm(const Form& form, PaintCache& cache)
{
    const Rect client = form.clientRect();
    QImage image(client.width, client.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QtPainter elementPainter(painter, cache);
    paintForm(elementPainter, form, paintEntriesOf(form), {{0, 0, client.width, client.height}});
    return image;
}

} // namespace platform
