// Points, sizes, rectangles, colours, fonts and pictures: the plain values the element models are made of.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }
    bool contains(const Rect& r) const
    {
        return !empty() && !r.empty() && r.left >= left && r.top >= top && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const Rect& r) const { return !intersected(r).empty(); }
    // The common part; empty (of no particular place) when there is none.
    Rect intersected(const Rect& r) const
    {
        const int l = std::max(left, r.left), t = std::max(top, r.top);
        const int w = std::min(right(), r.right()) - l, h = std::min(bottom(), r.bottom()) - t;
        return w > 0 && h > 0 ? Rect{l, t, w, h} : Rect{};
    }
    Rect translated(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    Rect united(const Rect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        const int l = std::min(left, o.left), t = std::min(top, o.top);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rect&) const = default;
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Color&) const = default;
};

// The colours the screens are painted in.
namespace colors {
inline constexpr Color buttonFace{240, 240, 240};
inline constexpr Color white{255, 255, 255};
inline constexpr Color black{0, 0, 0};
inline constexpr Color orange{255, 128, 0};
inline constexpr Color barrelBrown{179, 56, 4};
inline constexpr Color lime{0, 255, 0};
} // namespace colors

struct Font {
    std::string family;
    int pixelSize = 11;
    bool bold = true;
    Color color = colors::black;
    bool operator==(const Font&) const = default;
};

// A picture built into the program, named by its resource; its size is known without loading it.
struct Picture {
    std::string resource;
    Size size;
    bool empty() const { return resource.empty(); }
    bool operator==(const Picture&) const = default;
};

} // namespace platform
