// The lotto ticket: yellow parchment printed with two blocks of 3 × 9 cells in red-brown ink.
#include "artwork.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <numbers>

namespace artwork {

namespace {

constexpr int kWidth = 524;
constexpr int kHeight = 356;
// Cell edges, chosen so each cell frames the program's chip and leaves its number's spot free.
constexpr std::array<double, 10> kColumns = {2.5, 58, 114, 172, 232, 290, 346, 404, 464, 521.5};
constexpr std::array<double, 4> kTopRows = {1.5, 58, 116, 177.5};
constexpr std::array<double, 4> kBottomRows = {182.5, 242, 300, 354.5};

void paintParchment(Canvas& canvas, int scale)
{
    const int w = kWidth;
    const int h = kHeight;
    for (int deviceY = 0; deviceY < canvas.height; ++deviceY) {
        const double y = designAt(deviceY, scale);
        for (int deviceX = 0; deviceX < canvas.width; ++deviceX) {
            const double x = designAt(deviceX, scale);
            double r = 247, g = 224, b = 146;
            // Clouding and a few tea-coloured age stains.
            const double cloud = fbm(601, x / 130.0, y / 130.0, 5);
            const double k = 0.94 + 0.10 * cloud;
            const double stain = smoothstep(0.60, 0.80, fbm(602, x / 70.0 + 9, y / 70.0 + 4, 4));
            r = mix(r * k, 214, stain * 0.35);
            g = mix(g * k, 178, stain * 0.35);
            b = mix(b * k, 100, stain * 0.35);
            // Laid fibres, mostly along the sheet, and a fine tooth.
            const double fibre = (valueNoise(603, x / 16.0, y / 1.6) - 0.5) * 0.045
                + (valueNoise(604, x / 2.0, y / 11.0) - 0.5) * 0.02;
            const double tooth = (grain(605, x, y) - 0.5) * 5;
            r = r * (1 + fibre) + tooth;
            g = g * (1 + fibre) + tooth;
            b = b * (1 + fibre) + tooth * 0.8;
            // Edges browned by handling, unevenly, with the very border the darkest.
            const double edge = std::min({x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5});
            const double ragged = edge + (fbm(606, x / 22.0, y / 22.0, 3) - 0.5) * 14;
            const double burn = smoothstep(18, 0, ragged);
            r = mix(r, 190, burn * 0.55);
            g = mix(g, 140, burn * 0.55);
            b = mix(b, 70, burn * 0.55);
            const double rim = smoothstep(2.5, 0, edge);
            r = mix(r, 150, rim * 0.6);
            g = mix(g, 100, rim * 0.6);
            b = mix(b, 46, rim * 0.6);
            const double nx = (x - w * 0.5) / (w * 0.5);
            const double ny = (y - h * 0.5) / (h * 0.5);
            const double vignette = 1.0 - 0.09 * smoothstep(0.5, 1.4, std::hypot(nx, ny));
            float* p = canvas.at(deviceX, deviceY);
            p[0] = static_cast<float>(r * vignette);
            p[1] = static_cast<float>(g * vignette);
            p[2] = static_cast<float>(b * vignette);
        }
    }
}

void paintFibres(QImage& image, int scale)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    Rng rng(0x71C7);
    for (int i = 0; i < 2600; ++i) {
        double x = rng.range(0, kWidth);
        double y = rng.range(0, kHeight);
        double angle = rng.range(-0.5, 0.5) + (rng.next() < 0.3 ? std::numbers::pi / 2 : 0);
        QPainterPath path(QPointF(x, y));
        const int segments = static_cast<int>(rng.range(2, 7));
        for (int s = 0; s < segments; ++s) {
            angle += rng.range(-0.5, 0.5);
            x += 2.2 * std::cos(angle);
            y += 2.2 * std::sin(angle);
            path.lineTo(x, y);
        }
        const bool dark = rng.next() < 0.6;
        const QColor colour = dark ? QColor(140, 100, 40, static_cast<int>(rng.range(14, 34)))
                                   : QColor(255, 248, 210, static_cast<int>(rng.range(30, 60)));
        p.setPen(QPen(colour, rng.range(0.4, 0.8)));
        p.drawPath(path);
    }
}

// Ink goes on a layer of its own so it can be printed with multiply and an uneven hand.
QImage inkLayer(int scale)
{
    QImage ink(kWidth * scale, kHeight * scale, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor colour(122, 34, 20);

    for (const auto& rows : {kTopRows, kBottomRows}) {
        // A faint engraved frame inside every cell; its corners are notched like a printer's rule.
        p.setPen(QPen(QColor(122, 34, 20, 70), 0.7));
        p.setBrush(Qt::NoBrush);
        for (std::size_t c = 0; c + 1 < kColumns.size(); ++c) {
            for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
                const QRectF cell(QPointF(kColumns[c], rows[r]), QPointF(kColumns[c + 1], rows[r + 1]));
                const QRectF in = cell.adjusted(4.5, 4.5, -4.5, -4.5);
                const double n = 3.5;
                QPainterPath frame;
                frame.moveTo(in.left() + n, in.top());
                frame.lineTo(in.right() - n, in.top());
                frame.arcTo(QRectF(in.right() - n, in.top() - n, 2 * n, 2 * n), 180, 90);
                frame.lineTo(in.right(), in.bottom() - n);
                frame.arcTo(QRectF(in.right() - n, in.bottom() - n, 2 * n, 2 * n), 90, 90);
                frame.lineTo(in.left() + n, in.bottom());
                frame.arcTo(QRectF(in.left() - n, in.bottom() - n, 2 * n, 2 * n), 0, 90);
                frame.lineTo(in.left(), in.top() + n);
                frame.arcTo(QRectF(in.left() - n, in.top() - n, 2 * n, 2 * n), 270, 90);
                p.drawPath(frame);
                // A pale printed wash between rule and frame, so the cell's middle reads as bare paper.
                QPainterPath band;
                band.addRect(cell);
                band.addPath(frame);
                band.setFillRule(Qt::OddEvenFill);
                p.fillPath(band, QColor(150, 60, 20, 18));
            }
        }
        // The ruled grid: fine inner lines, a heavier frame round the block.
        p.setPen(QPen(colour, 1.25));
        for (std::size_t c = 1; c + 1 < kColumns.size(); ++c)
            p.drawLine(QPointF(kColumns[c], rows.front()), QPointF(kColumns[c], rows.back()));
        for (std::size_t r = 1; r + 1 < rows.size(); ++r)
            p.drawLine(QPointF(kColumns.front(), rows[r]), QPointF(kColumns.back(), rows[r]));
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(QRectF(QPointF(kColumns.front(), rows.front()), QPointF(kColumns.back(), rows.back())));
        // Small lozenges where the rules cross.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (std::size_t c = 1; c + 1 < kColumns.size(); ++c) {
            for (std::size_t r = 1; r + 1 < rows.size(); ++r) {
                const QPointF at(kColumns[c], rows[r]);
                const double s = 2.6;
                p.drawPolygon(QPolygonF({at + QPointF(0, -s), at + QPointF(s, 0), at + QPointF(0, s), at + QPointF(-s, 0)}));
            }
        }
    }
    // The tear line between the two halves: a row of small punched dots.
    p.setBrush(QColor(122, 34, 20, 150));
    for (double x = kColumns.front() + 5; x < kColumns.back() - 3; x += 5.0)
        p.drawEllipse(QPointF(x, 180.0), 0.75, 0.75);
    return ink;
}

} // namespace

QImage makeTicket(int scale)
{
    Canvas canvas(kWidth * scale, kHeight * scale);
    paintParchment(canvas, scale);
    QImage image = canvas.toImage();
    paintFibres(image, scale);

    const QImage ink = inkLayer(scale);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* inkLine = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a8 = qAlpha(inkLine[x]);
            if (a8 == 0)
                continue;
            // Ink soaks in unevenly: a little lighter here and there, as with a real letterpress.
            const double soak = valueNoise(607, designAt(x, scale) / 3.0, designAt(y, scale) / 3.0);
            const double a = a8 / 255.0 * (0.80 + 0.20 * soak);
            const double ir = qRed(inkLine[x]) / static_cast<double>(a8);
            const double ig = qGreen(inkLine[x]) / static_cast<double>(a8);
            const double ib = qBlue(inkLine[x]) / static_cast<double>(a8);
            line[x] = rgb(qRed(line[x]) * (1 - a + a * ir), qGreen(line[x]) * (1 - a + a * ig),
                          qBlue(line[x]) * (1 - a + a * ib));
        }
    }
    return image;
}

} // namespace artwork
