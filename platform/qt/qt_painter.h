// Paints element models with QPainter; pictures come from the program's resources.
#pragma once

#include "core/element.h"
#include "core/lru_cache.h"
#include "qt/fonts.h"

#include <QImage>
#include <QRect>
#include <QPixmap>
#include <QSize>

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

class QPainter;

namespace platform {

class Form;

// What painting needs, made once: each picture loaded once (a transparent one also once with its backdrop
// colour taken out), and each font and caption.
class PaintCache {
public:
    // Room for the background scaled to a screen of 3840 x 2160 beside the scaled barrels; a screen of
    // another size scales its pictures anew, and the old sizes go as room is needed.
    static constexpr std::size_t kMostScaledBytes = 48u << 20;

    CaptionCache& captions() { return captions_; }

    const QPixmap& pixmap(const Picture& picture, bool transparent);
    // The picture scaled to a size, once per size: the background follows the screen, not every paint.
    // It stays valid until another scaled picture is asked for.
    const QPixmap& scaled(const Picture& picture, bool transparent, QSize size);

private:
    using ScaledKey = std::tuple<std::string, bool, int, int>;
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& key) const;
    };

    // The program's own pictures, each once: as many as it ships.
    std::map<std::pair<std::string, bool>, QPixmap> pixmaps_;
    LruCache<ScaledKey, QPixmap, ScaledKeyHash> scaled_{kMostScaledBytes};
    CaptionCache captions_;
};

class QtPainter : public Painter {
public:
    QtPainter(QPainter& painter, PaintCache& cache) : painter_(painter), cache_(cache) {}

    void setClip(const Rect& rect) override;
    void drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent) override;
    void fillRect(const Rect& rect, Color color) override;
    void drawText(Point at, std::string_view text, const Font& font) override;
    void drawCentredText(const Rect& rect, std::string_view text, const Font& font) override;
    void drawBevel(const Rect& rect, int width, bool raised) override;

private:
    QPainter& painter_;
    PaintCache& cache_;
};

// The whole client area of the form as a picture, painted as its window would be; needs no display.
QImage renderForm(const Form& form, PaintCache& cache);

} // namespace platform
