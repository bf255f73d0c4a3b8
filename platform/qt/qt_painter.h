// Draws what the paint plan asks in device pixels with QPainter; pictures come from the program's resources.
#pragma once

#include "core/element.h"
#include "core/lru_cache.h"
#include "core/viewport.h"
#include "core/viewport_painter.h"
#include "qt/fonts.h"

#include <QImage>
#include <QRect>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class QPainter;

namespace platform {

class Form;

// What painting needs, made once: each picture loaded once (a transparent one also once with its backdrop
// colour taken out), each size a picture is drawn at made once, and each font and caption.
class PaintCache {
public:
    // Room for the background scaled to a screen of 3840 x 2160 (the most a host's window has drawn, 32 MiB)
    // beside the ticket, the panel, the barrels and the result window at the largest scale a table of that
    // many pixels is drawn at (3.25, 20 MiB): what one game paints must fit, or every move would scale a
    // picture anew. A screen of another size scales its pictures anew, and the old sizes go as room is needed.
    static constexpr std::size_t kMostScaledBytes = 64u << 20;
    // The largest variant kept once read: a barrel's at 3x is some 190 kB.
    static constexpr std::size_t kMostKeptVariantBytes = 256u << 10;

    // The pictures are read from the folder given (the program's resources by default), a variant drawn
    // for a larger scale beside each picture as "name@2x.png", "name@3x.png" and so on.
    explicit PaintCache(QString pictureFolder = QStringLiteral(":/pictures/"));

    CaptionCache& captions() { return captions_; }

    // The picture as it is: an opaque one at 24 bits a pixel, a transparent one at 32.
    const QPixmap& pixmap(const Picture& picture, bool transparent);
    // The picture at a size, once per size: made from the variant that fits the scale and smoothed to the
    // size, so that a scaled table is sharp and no paint scales a picture. It stays valid until another
    // picture at another size is asked for.
    const QPixmap& scaled(const Picture& picture, bool transparent, QSize size);

private:
    using ScaledKey = std::tuple<std::string, bool, int, int>;
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& key) const;
    };

    // The factors of the variants there are of a picture, besides the picture itself.
    const std::vector<int>& factorsOf(const std::string& resource);
    // A variant of a picture, read to make the sizes drawn from it. One small enough (a barrel's) is kept
    // with the sizes, since the table draws it at several (the barrels of the strip grow along it) and each
    // would read it again; a large one (the ticket's, the panel's) goes once its size is made, or it would
    // stay in memory beside the size made from it.
    QPixmap variant(const std::string& resource, bool transparent, int factor);

    QString folder_;
    // The program's own pictures, each once: as many as it ships.
    std::map<std::pair<std::string, bool>, QPixmap> pixmaps_;
    std::map<std::string, std::vector<int>> factors_;
    LruCache<ScaledKey, QPixmap, ScaledKeyHash> scaled_{kMostScaledBytes};
    CaptionCache captions_;
};

// Draws in device pixels with QPainter.
class QtPainter : public DevicePainter {
public:
    QtPainter(QPainter& painter, PaintCache& cache) : painter_(painter), cache_(cache) {}

    void setClip(const Rect& rect) override;
    void fillRect(const Rect& rect, Color color) override;
    void drawPicture(const Rect& place, const Picture& picture, Size size, bool transparent) override;
    void drawText(Point at, std::string_view text, const Font& font) override;
    void drawCentredText(const Rect& rect, std::string_view text, const Font& font) override;
    void drawBevel(const Rect& rect, int width, bool raised) override;

private:
    QPainter& painter_;
    PaintCache& cache_;
};

// The form as its window shows it through the viewport, at the viewport's device size; needs no display.
QImage renderForm(const Form& form, PaintCache& cache, const Viewport& viewport);
// The whole client area of the form pixel for pixel.
QImage renderForm(const Form& form, PaintCache& cache);

} // namespace platform
