// Draws what the paint plan asks in device pixels with QPainter; pictures come from the program's resources.
#include "qt/qt_painter.h"

#include "core/form.h"
#include "core/paint_plan.h"
#include "qt/fonts.h"
#include "qt/qt_text.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The largest variant looked for beside a picture.
constexpr int kLargestFactor = 4;

QColor toQColor(Color color)
{
    return {color.r, color.g, color.b};
}

QRect toQRect(const Rect& r)
{
    return {r.left, r.top, r.width, r.height};
}

// How a picture read is kept: `Kept` pictures stay for the whole run, `ToSmooth` ones are read only to be
// smoothed to another size and then let go.
enum class Reading { Kept, ToSmooth };

QPixmap load(const QString& path, bool transparent, Reading reading = Reading::Kept)
{
    QImage image(path);
    if (image.isNull())
        return {};
    // A file named "name@2x" is read as a picture for a screen of two device pixels a point; the sizes here
    // are all device pixels.
    image.setDevicePixelRatio(1.0);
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
    // An opaque picture is kept at three bytes a pixel, a quarter less for the background the size of the
    // screen; turned to 24 bits in place, it never has a second copy of its pixels beside it. Drawn onto the
    // window's 32-bit pixels, each pixel comes out as it would from 32 bits. One read only to be smoothed
    // stays at the 32 bits it is smoothed from: turned to 24 bits, it would need a 32-bit copy for that.
    if (!image.hasAlphaChannel() && reading == Reading::Kept) {
        image.convertTo(QImage::Format_RGB888);
        return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    }
    return QPixmap::fromImage(std::move(image)); // in place, with no second copy of the pixels at start
}

// The picture smoothed to a size from 32-bit pixels, whatever its own depth: the toolkit smooths a 24-bit
// picture by another path, to colours a little different. An opaque result is kept at 24 bits, turned in place,
// as an opaque picture read is.
QPixmap smoothed(const QPixmap& picture, QSize size)
{
    QImage image = picture.toImage();
    if (image.format() == QImage::Format_RGB888)
        image = image.convertToFormat(QImage::Format_RGB32);
    image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!image.hasAlphaChannel())
        image.convertTo(QImage::Format_RGB888);
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

// An opaque picture kept for the run at three bytes a pixel, as one read to be kept is.
QPixmap atKeptDepth(const QPixmap& picture)
{
    if (picture.hasAlphaChannel() || picture.depth() != 32)
        return picture;
    QImage image = picture.toImage();
    image.convertTo(QImage::Format_RGB888);
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

std::size_t pixelBytes(const QPixmap& picture)
{
    return static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) *
           static_cast<std::size_t>(picture.depth()) / 8;
}

std::string variantName(const std::string& resource, int factor)
{
    return factor == 1 ? resource : resource + "@" + std::to_string(factor) + "x";
}

} // namespace

PaintCache::PaintCache(QString pictureFolder) : folder_(std::move(pictureFolder)) {}

const QPixmap& PaintCache::pixmap(const Picture& picture, bool transparent)
{
    auto key = std::make_pair(picture.resource, transparent);
    auto it = pixmaps_.find(key);
    if (it == pixmaps_.end())
        it = pixmaps_.emplace(std::move(key), load(folder_ + QString::fromStdString(picture.resource) + ".png", transparent)).first;
    return it->second;
}

const std::vector<int>& PaintCache::factorsOf(const std::string& resource)
{
    auto it = factors_.find(resource);
    if (it == factors_.end()) {
        std::vector<int> factors;
        for (int factor = 2; factor <= kLargestFactor; ++factor) {
            if (QFile::exists(folder_ + QString::fromStdString(variantName(resource, factor)) + ".png"))
                factors.push_back(factor);
        }
        it = factors_.emplace(resource, std::move(factors)).first;
    }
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
    if (size.width() == picture.size.width && size.height() == picture.size.height)
        return pixmap(picture, transparent);
    ScaledKey key{picture.resource, transparent, size.width(), size.height()};
    if (const QPixmap* kept = scaled_.find(key))
        return *kept;
    const QPixmap& original = pixmap(picture, transparent);
    if (original.size() == size || original.isNull())
        return scaled_.insert(std::move(key), original, 0); // shares the original's pixels
    const double scale = std::max(static_cast<double>(size.width()) / original.width(),
                                  static_cast<double>(size.height()) / original.height());
    const int factor = pictureFactor(scale, factorsOf(picture.resource));
    const QPixmap variant = factor == 1 ? QPixmap() : this->variant(picture.resource, transparent, factor);
    const bool fromVariant = !variant.isNull();
    QPixmap result = fromVariant && variant.size() == size ? atKeptDepth(variant)
                                                           : smoothed(fromVariant ? variant : original, size);
    const std::size_t bytes = pixelBytes(result);
    return scaled_.insert(std::move(key), std::move(result), bytes);
}

QPixmap PaintCache::variant(const std::string& resource, bool transparent, int factor)
{
    // Kept among the sizes under a size no picture has.
    ScaledKey key{resource, transparent, -factor, -factor};
    if (const QPixmap* kept = scaled_.find(key))
        return *kept;
    const QString path = folder_ + QString::fromStdString(variantName(resource, factor)) + ".png";
    // Whether a variant will be kept is known from its size before its pixels are read.
    const QSize size = QImageReader(path).size();
    const std::size_t keptBytes = static_cast<std::size_t>(std::max(size.width(), 0)) *
                                  static_cast<std::size_t>(std::max(size.height(), 0)) * 4u;
    if (keptBytes > kMostKeptVariantBytes)
        return load(path, transparent, Reading::ToSmooth);
    QPixmap read = load(path, transparent);
    if (const std::size_t bytes = pixelBytes(read); !read.isNull() && bytes <= kMostKeptVariantBytes)
        scaled_.insert(std::move(key), read, bytes); // the same pixels as the picture returned
    return read;
}

void QtPainter::setClip(const Rect& rect)
{
    painter_.setClipRect(toQRect(rect));
}

void QtPainter::fillRect(const Rect& rect, Color color)
{
    painter_.fillRect(toQRect(rect), toQColor(color));
}

void QtPainter::drawPicture(const Rect& place, const Picture& picture, Size size, bool transparent)
{
    const QPixmap& pixmap = cache_.scaled(picture, transparent, QSize(size.width, size.height));
    if (pixmap.isNull())
        return;
    if (pixmap.width() == place.width && pixmap.height() == place.height)
        painter_.drawPixmap(place.left, place.top, pixmap);
    else
        painter_.drawPixmap(place.left, place.top, pixmap, 0, 0, place.width, place.height);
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
    painter_.drawText(toQRect(rect), Qt::AlignCenter, toQString(text));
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

QImage renderForm(const Form& form, PaintCache& cache, const Viewport& viewport)
{
    QImage image(viewport.device().width, viewport.device().height, QImage::Format_RGB32);
    QPainter painter(&image);
    QtPainter device(painter, cache);
    ViewportPainter elementPainter(device, viewport);
    const Rect visible = viewport.visibleArea();
    paintForm(elementPainter, form, paintEntriesOf(form), {visible}, visible);
    return image;
}

QImage renderForm(const Form& form, PaintCache& cache)
{
    const Rect client = form.clientRect();
    return renderForm(form, cache, Viewport::identity({client.width, client.height}));
}

} // namespace platform
