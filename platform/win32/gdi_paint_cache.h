// What painting with GDI needs, made once: each font the forms name, each caption's measure in it, and each
// picture decoded from its PNG (and each size it is drawn at): a 32-bit bitmap ready for AlphaBlend where some
// pixel lets what lies under it show, else a 24-bit one, a quarter smaller, which BitBlt copies as it is.
#pragma once

#include "core/element.h"
#include "core/geometry.h"
#include "core/lru_cache.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <windows.h>

namespace platform {

// A bitmap of ours: a DIB section of premultiplied BGRA pixels (or BGR ones, 24 bits a pixel), deleted with its
// owner.
class Dib {
public:
    Dib() = default;
    Dib(int width, int height, int bitsPerPixel = 32);
    ~Dib();
    Dib(Dib&& other) noexcept;
    Dib& operator=(Dib&& other) noexcept;

    HBITMAP handle() const { return bitmap_; }
    // The pixels of a 32-bit bitmap, row after row.
    std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(bits_); }
    // The rows as they lie in memory: each one starts on a 4-byte boundary.
    BYTE* bits() const { return static_cast<BYTE*>(bits_); }
    int stride() const { return ((width_ * bitsPerPixel_ + 31) / 32) * 4; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return !bitmap_; }
    // Whether some pixel lets what lies under it show.
    bool hasAlpha() const { return hasAlpha_; }
    void setHasAlpha(bool hasAlpha) { hasAlpha_ = hasAlpha; }
    std::size_t bytes() const { return static_cast<std::size_t>(stride()) * static_cast<std::size_t>(height_); }

private:
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 32;
    bool hasAlpha_ = false;
};

// The bytes of a picture file: read into memory of their own, or seen where they are kept for the program's life
// (the executable's resources, which are not copied only to be decoded).
class PictureBytes {
public:
    PictureBytes() = default;
    PictureBytes(std::string owned) : owned_(std::move(owned)) {}
    static PictureBytes kept(std::string_view bytes)
    {
        PictureBytes seen;
        seen.kept_ = bytes;
        return seen;
    }
    std::string_view bytes() const { return kept_.empty() ? std::string_view(owned_) : kept_; }

private:
    std::string owned_;
    std::string_view kept_;
};

// The bytes of the picture file of a name ("fur" for fur.png, "fur@2x" for its variant at twice the size), or nothing
// when there is none.
using PictureSource = std::function<PictureBytes(const std::string& name)>;
// The pictures built into the executable as RCDATA resources, named by the picture's name in capitals with "_" for
// "@" ("FUR_2X").
PictureSource resourcePictures();

class GdiPaintCache {
public:
    // Room for the background scaled to a large screen beside the barrels; old sizes go as room is needed.
    static constexpr std::size_t kMostScaledBytes = 48u << 20;
    static constexpr std::size_t kMostCaptionBytes = 1u << 20;

    explicit GdiPaintCache(PictureSource pictures);
    ~GdiPaintCache();
    GdiPaintCache(const GdiPaintCache&) = delete;
    GdiPaintCache& operator=(const GdiPaintCache&) = delete;

    // The font of the face, pixel size and weight; kept for the program's life.
    HFONT font(const Font& font);
    // What the caption takes on screen in its font: its advance and the font's height.
    Size textSize(std::string_view text, const Font& font);

    // The picture as it is, an empty bitmap when it cannot be had. A transparent one has its backdrop colour
    // (the bottom-left pixel's) taken out.
    const Dib& picture(const Picture& picture, bool transparent);
    // The picture at a size, smoothed once per size from the smallest variant that is at least as large (else the
    // largest there is); valid until another size of another picture is asked for.
    const Dib& scaled(const Picture& picture, bool transparent, Size size);

    // A device context for measuring and for selecting the bitmaps into.
    HDC memoryDc() const { return memoryDc_; }

private:
    using FontKey = std::tuple<std::string, int, bool>;
    using ScaledKey = std::string;

    // The factors of the variants there are of a picture, besides the picture itself.
    const std::vector<int>& factorsOf(const std::string& resource);

    PictureSource source_;
    HDC memoryDc_ = nullptr;
    std::map<FontKey, HFONT> fonts_;
    std::map<std::pair<std::string, bool>, Dib> pictures_;
    std::map<std::string, std::vector<int>> factors_;
    LruCache<std::string, Size> sizes_{kMostCaptionBytes};
    LruCache<ScaledKey, Dib> scaled_{kMostScaledBytes};
};

} // namespace platform
