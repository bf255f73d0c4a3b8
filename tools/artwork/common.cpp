// Noise, colour arithmetic and compositing helpers that every picture family draws with.
#include "artwork.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace artwork {

std::uint32_t hash(std::uint32_t seed, int x, int y)
{
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double hash01(std::uint32_t seed, int x, int y)
{
    return hash(seed, x, y) / 4294967296.0;
}

double valueNoise(std::uint32_t seed, double x, double y)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    double tx = x - fx;
    double ty = y - fy;
    // Quintic fade keeps the lattice from showing as creases.
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const double a = hash01(seed, ix, iy);
    const double b = hash01(seed, ix + 1, iy);
    const double c = hash01(seed, ix, iy + 1);
    const double d = hash01(seed, ix + 1, iy + 1);
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

double fbm(std::uint32_t seed, double x, double y, int octaves)
{
    double sum = 0;
    double amplitude = 1;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(seed + static_cast<std::uint32_t>(i) * 7919u, x, y);
        total += amplitude;
        amplitude *= 0.5;
        // A slight rotation per octave hides the axis-aligned lattice.
        const double nx = (x * 0.8 - y * 0.6) * 2.0 + 17.3;
        y = (x * 0.6 + y * 0.8) * 2.0 + 5.1;
        x = nx;
    }
    return sum / total;
}

double grain(std::uint32_t seed, double u, double v)
{
    // Value noise is exactly hash01 at whole coordinates, which keeps the 1x pictures as they always were.
    return valueNoise(seed, u, v);
}

void forEachRow(int rows, const std::function<void(int row)>& work)
{
    const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> threads;
    for (int first = 0; first < workers; ++first) {
        threads.emplace_back([first, workers, rows, &work] {
            for (int row = first; row < rows; row += workers)
                work(row);
        });
    }
}

double Rng::next()
{
    // splitmix64: tiny, and the same sequence everywhere.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

QRgb rgb(double r, double g, double b)
{
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return qRgb(channel(r), channel(g), channel(b));
}

QImage Canvas::toImage() const
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* p = &px[static_cast<std::size_t>(y * width + x) * 3];
            line[x] = rgb(p[0], p[1], p[2]);
        }
    }
    return image;
}

QImage keyedOver(const QImage& subject, QRgb backdrop)
{
    const QImage src = subject.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(backdrop);
    {
        QPainter p(&out);
        p.drawImage(0, 0, src);
    }
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* alpha = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (qAlpha(alpha[x]) > 0 && (line[x] & 0xFFFFFFu) == (backdrop & 0xFFFFFFu)) {
                const int r = qRed(line[x]);
                line[x] = qRgb(r < 255 ? r + 1 : r - 1, qGreen(line[x]), qBlue(line[x]));
            }
        }
    }
    return out;
}

namespace {

// The radii of the three box passes whose combined spread (variance) is `scale` times that of three passes
// of `radius`; mixing two neighbouring radii gets close where no single whole radius does.
std::array<int, 3> passRadii(int radius, int scale)
{
    auto variance = [](int r) { return ((2.0 * r + 1) * (2.0 * r + 1) - 1) / 12.0; };
    const double target = 3 * variance(radius) * scale * scale;
    const int low = static_cast<int>(std::floor((std::sqrt(4 * target + 1) - 1) / 2));
    std::array<int, 3> best{low, low, low};
    double bestError = std::abs(3 * variance(low) - target);
    for (int wider = 1; wider <= 3; ++wider) {
        const double error = std::abs((3 - wider) * variance(low) + wider * variance(low + 1) - target);
        if (error < bestError) {
            bestError = error;
            for (int i = 0; i < 3; ++i)
                best[static_cast<std::size_t>(i)] = i < wider ? low + 1 : low;
        }
    }
    return best;
}

} // namespace

QImage blurred(const QImage& image, int radius, int scale)
{
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius < 1)
        return img;
    const int w = img.width();
    const int h = img.height();
    std::vector<int> buf(static_cast<std::size_t>(std::max(w, h)) * 4);
    auto pass = [&](bool horizontal, int boxRadius) {
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto pixel = [&](int i) -> QRgb& {
                const int x = horizontal ? i : l;
                const int y = horizontal ? l : i;
                return reinterpret_cast<QRgb*>(img.scanLine(y))[x];
            };
            for (int i = 0; i < len; ++i) {
                const QRgb c = pixel(i);
                buf[static_cast<std::size_t>(i) * 4 + 0] = qAlpha(c);
                buf[static_cast<std::size_t>(i) * 4 + 1] = qRed(c);
                buf[static_cast<std::size_t>(i) * 4 + 2] = qGreen(c);
                buf[static_cast<std::size_t>(i) * 4 + 3] = qBlue(c);
            }
            for (int i = 0; i < len; ++i) {
                int sum[4] = {0, 0, 0, 0};
                for (int k = -boxRadius; k <= boxRadius; ++k) {
                    const int j = i + k;
                    // Edges fade to nothing rather than smearing the border pixel inwards.
                    if (j < 0 || j >= len)
                        continue;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += buf[static_cast<std::size_t>(j) * 4 + static_cast<std::size_t>(c)];
                }
                const int n = 2 * boxRadius + 1;
                pixel(i) = qRgba(sum[1] / n, sum[2] / n, sum[3] / n, sum[0] / n);
            }
        }
    };
    for (const int passRadius : passRadii(radius, scale)) {
        pass(true, passRadius);
        pass(false, passRadius);
    }
    return img;
}

void drawLayer(QPainter& painter, const QImage& layer)
{
    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, layer);
    painter.restore();
}

QPainterPath textPath(const QString& text, const QString& family, double pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

} // namespace artwork
