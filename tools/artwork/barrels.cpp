// Lotto barrels seen end-on: a turned wooden face with end grain round a smooth cream centre for the number.
#include "artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

constexpr double kLightX = -0.62;
constexpr double kLightY = -0.78;
constexpr double kCentreEdge = 0.585; // the cream disc the number sits on
constexpr double kGroove = 0.62;
constexpr double kBevel = 0.80;
constexpr double kRim = 0.945;
constexpr double kOutline = 0.968;

struct Rgb {
    double r, g, b;
};

Rgb lerp(const Rgb& a, const Rgb& b, double t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}

Rgb scaled(const Rgb& c, double k)
{
    return {c.r * k, c.g * k, c.b * k};
}

// One sample of the face at normalised position (nx, ny); radiusPx sets the scale of the grain.
Rgb shadeFace(double nx, double ny, double radiusPx)
{
    const double r = std::hypot(nx, ny);
    const double facing = r > 0 ? (nx * kLightX + ny * kLightY) / r : 0;
    const double highlight = std::exp(-(std::pow(nx + 0.42, 2) + std::pow(ny + 0.50, 2)) / 0.10);

    if (r < kCentreEdge) {
        // A shallow dished centre: brightest towards the light, a touch darker at its rim.
        const Rgb cream{249, 240, 212};
        const double lit = 1.0 + 0.03 * (nx * kLightX + ny * kLightY) / kCentreEdge;
        const double dish = 1.0 - 0.06 * smoothstep(0.40, kCentreEdge, r);
        Rgb c = scaled(cream, lit * dish);
        c.r += 4 * highlight;
        c.g += 4 * highlight;
        c.b += 4 * highlight;
        return c;
    }

    // End grain: annual rings that wobble a little, latewood as thin dark bands, and rays across them.
    const double ux = r > 0 ? nx / r : 0;
    const double uy = r > 0 ? ny / r : 0;
    const double wobble = 0.45 * (valueNoise(501, ux * 1.6 + 7, uy * 1.6 + 3) - 0.5)
        + 0.25 * (valueNoise(502, nx * 7 + 1, ny * 7 + 2) - 0.5);
    const double ringPeriod = std::max(3.0, radiusPx * 0.09);
    const double ring = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (r * radiusPx + wobble * radiusPx * 0.12) / ringPeriod);
    const double late = smoothstep(0.55, 0.97, ring);
    const double angle = std::atan2(ny, nx);
    const double ray = smoothstep(0.78, 0.95, valueNoise(503, angle * 26, r * 3));
    const Rgb early{226, 170, 102};
    const Rgb latewood{170, 104, 48};
    // Heartwood darkens a little towards the middle of the ring band, sapwood stays pale at the edge.
    const double heart = smoothstep(kBevel, kGroove, r);
    Rgb wood = lerp(lerp(early, Rgb{214, 150, 84}, heart * 0.5), latewood, late * 0.65);
    wood = lerp(wood, Rgb{240, 196, 135}, ray * 0.35);
    // Seasoning checks: a couple of hairline cracks running out through the rings on the larger faces.
    if (radiusPx > 25) {
        for (const double crackAngle : {-2.35, 0.55}) {
            const double off = std::remainder(angle - crackAngle, 2 * std::numbers::pi) * r * radiusPx;
            const double along = smoothstep(kGroove + 0.03, kGroove + 0.08, r) * smoothstep(kBevel + 0.02, kBevel - 0.04, r);
            wood = lerp(wood, Rgb{120, 66, 28}, 0.7 * along * std::exp(-off * off / 0.18));
        }
    }
    const double pore = (hash01(504, static_cast<int>(nx * radiusPx * 2), static_cast<int>(ny * radiusPx * 2)) - 0.5) * 10;
    wood = {wood.r + pore, wood.g + pore * 0.8, wood.b + pore * 0.5};

    Rgb c;
    if (r < kGroove) {
        // The turned groove between wood and cream: a dark cut whose far wall catches the light.
        const double t = (r - kCentreEdge) / (kGroove - kCentreEdge);
        const double cut = std::exp(-std::pow((t - 0.45) / 0.32, 2));
        c = lerp(Rgb{238, 214, 170}, Rgb{110, 58, 22}, cut * (0.75 - 0.25 * facing));
    } else if (r < kBevel) {
        const double flat = 0.97 + 0.06 * (nx * kLightX + ny * kLightY);
        c = scaled(wood, flat);
    } else if (r < kRim) {
        // The chamfer tilts outward, so it brightens facing the light and falls into shade away from it.
        const double t = (r - kBevel) / (kRim - kBevel);
        c = scaled(wood, 0.95 + 0.42 * facing * (0.5 + 0.5 * t));
    } else if (r < kOutline) {
        // The keg's side, glimpsed past the chamfer: darker, weathered wood.
        c = scaled(Rgb{168, 100, 44}, 0.80 + 0.30 * facing);
    } else {
        // A crisp dark edge, which also makes the keyed fringe read as part of the outline.
        c = scaled(Rgb{66, 30, 10}, 0.9 + 0.2 * facing);
    }
    const double gloss = (r < kRim ? 38 : 12) * highlight;
    return {c.r + gloss, c.g + gloss * 0.9, c.b + gloss * 0.7};
}

} // namespace

QImage renderBarrel(QSize size, QPointF centre, double radius, const QString& number, double numberPx, int scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    constexpr int kGrid = 5; // supersampling gives the round edge a clean anti-aliased outline
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            double r = 0, g = 0, b = 0;
            int inside = 0;
            for (int sy = 0; sy < kGrid; ++sy) {
                for (int sx = 0; sx < kGrid; ++sx) {
                    const double nx = ((x + (sx + 0.5) / kGrid) / scale - centre.x()) / radius;
                    const double ny = ((y + (sy + 0.5) / kGrid) / scale - centre.y()) / radius;
                    if (nx * nx + ny * ny > 1.0)
                        continue;
                    const Rgb c = shadeFace(nx, ny, radius);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++inside;
                }
            }
            const double n = kGrid * kGrid;
            const double a = inside / n;
            line[x] = inside == 0 ? 0u : qRgba(static_cast<int>(std::lround(std::clamp(r / n, 0.0, 255.0 * a))),
                                               static_cast<int>(std::lround(std::clamp(g / n, 0.0, 255.0 * a))),
                                               static_cast<int>(std::lround(std::clamp(b / n, 0.0, 255.0 * a))),
                                               static_cast<int>(std::lround(a * 255)));
        }
    }
    if (!number.isEmpty()) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font("Comic Neue");
        font.setBold(true);
        font.setPixelSize(static_cast<int>(std::lround(numberPx * scale)));
        painter.setFont(font);
        painter.setPen(QColor(179, 56, 4));
        const QFontMetricsF metrics(font);
        const QRectF box = metrics.tightBoundingRect(number);
        const QPointF at = centre * scale;
        painter.drawText(QPointF(at.x() - box.center().x(), at.y() - box.center().y()), number);
    }
    return image;
}

QImage makeBarrel(QSize size, int scale)
{
    // Each size is laid out so the disc fills its square and sits round the spot where the program
    // centres the number; what is left at the bottom-right carries a small contact shadow.
    double radius = 18.2;
    QPointF centre(20.2, 19.9);
    QPointF shadowOffset(0.5, 0.9);
    if (size.width() == 59) {
        radius = 27.4;
        centre = {30.2, 30.0};
        shadowOffset = {0.8, 1.5};
    } else if (size.width() == 70) {
        radius = 33.0;
        centre = {35.4, 35.6};
        shadowOffset = {1.0, 2.6};
    }

    // The shadow only darkens the backdrop; where it would be too faint to read it stays exact backdrop,
    // otherwise the keyed picture would carry a ragged halo of almost-backdrop pixels.
    const QSize device = size * scale;
    QImage shadow(device, QImage::Format_RGB32);
    const double br = qRed(kBarrelBackdrop), bg = qGreen(kBarrelBackdrop), bb = qBlue(kBarrelBackdrop);
    for (int y = 0; y < device.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < device.width(); ++x) {
            const double d = std::hypot((x + 0.5) / scale - centre.x() - shadowOffset.x(),
                                        (y + 0.5) / scale - centre.y() - shadowOffset.y());
            const double dark = 0.6 * smoothstep(radius + 1.2, radius - 0.8, d);
            line[x] = dark < 0.2 ? kBarrelBackdrop : rgb(br * (1 - dark), bg * (1 - dark), bb * (1 - dark));
        }
    }
    const QImage face = renderBarrel(size, centre, radius, QString(), 0, scale);
    QImage subject(device, QImage::Format_ARGB32_Premultiplied);
    subject.fill(Qt::transparent);
    // Shadow pixels are opaque where they differ from the backdrop, so keyedOver protects them too.
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            if (shadow.pixel(x, y) != kBarrelBackdrop)
                subject.setPixel(x, y, shadow.pixel(x, y));
    {
        QPainter p(&subject);
        p.drawImage(0, 0, face);
    }
    return keyedOver(subject, kBarrelBackdrop);
}

} // namespace artwork
