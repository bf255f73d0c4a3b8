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
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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

    void drawPicture(const Rect& rect, const Picture& picture, bool stretch, bool transparent) override;
    void fillRect(const Rect& rect, Color color) override;
    void drawText(Point at, std::string_view text, const Font& font) override;
    void drawCentredText(const Rect& rect, std::string_view text, const Font& font) override;
    void drawBevel(const Rect& rect, int width, bool raised) override;

private:
    QPainter& painter_;
    PaintCache& cache_;
};

// An element as painting sees it, one for each element of the form in its order.
struct PaintEntry {
    const Element* element;
    QRect bounds; // on the form
    bool showing;
    bool opaque;
};
PaintEntry paintEntryOf(const Element& element);
std::vector<PaintEntry> paintEntriesOf(const Form& form);

// What painting knows of each element of a shown form, kept up to date as elements change: a move comes
// after a second or more of rest, and walking hundreds of elements and their parents for every repaint
// costs more in cold memory than the painting itself.
class PaintEntries {
public:
    // The element showed or hid, moved, resized or changed what it shows. One with children changes what
    // they show too, so then every element is learnt afresh at the next paint.
    void elementChanged(const Element& element);
    // Everything is learnt afresh at the next paint: the form itself changed, or it is repainted whole.
    void forgetAll() { stale_ = true; }
    // The entries, one for each element of the form in its order.
    const std::vector<PaintEntry>& of(const Form& form);

private:
    std::vector<PaintEntry> entries_;
    std::uint64_t generation_ = 0;
    bool stale_ = true;
};

// Paints what of the form lies in each place: its colour, then its shown elements bottom to top.
void paintForm(QPainter& painter, const Form& form, const std::vector<PaintEntry>& entries,
               const std::vector<QRect>& places, PaintCache& cache);

// The whole client area of the form as a picture, painted as its window would be; needs no display.
QImage renderForm(const Form& form, PaintCache& cache);

} // namespace platform
