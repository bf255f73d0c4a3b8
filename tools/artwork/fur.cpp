// The screen's background: a close-up ginger pelt with wavy dark stripes and hair that flows.
#include "artwork.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artwork {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kBaseAngle = 0.42; // hair lies diagonally, down and to the right
constexpr int kSteps = 14;          // half a streamline, in design pixels
// Grain blended between the 1x grid points varies less than the grid's own values, and so does its average
// along a streamline; these gains (the spread of that average at 1x over its spread at 2x and 3x, measured
// over a 400 x 300 patch) give the larger strands the contrast of the 1x ones.
constexpr double kStrandGain[] = {1.0, 1.20, 1.22};

double hairAngle(double x, double y)
{
    return kBaseAngle + 0.65 * (fbm(101, x / 340.0, y / 340.0, 3) * 2 - 1)
        + 0.22 * (fbm(102, x / 95.0, y / 95.0, 2) * 2 - 1);
}

// Stripes run across the hair, as on a tiger's flank. Warping, a wandering period and a wandering
// threshold make them taper, fork and break like real markings instead of a sine pattern.
double stripeField(double x, double y)
{
    const double along = x * std::cos(kBaseAngle) + y * std::sin(kBaseAngle);
    const double across = -x * std::sin(kBaseAngle) + y * std::cos(kBaseAngle);
    const double warp = 110 * (fbm(201, x / 280.0, y / 280.0, 4) * 2 - 1) + 22 * std::sin(across / 83.0)
        + 9 * (fbm(205, x / 60.0, y / 60.0, 2) * 2 - 1);
    const double period = 128 + 40 * (fbm(206, x / 400.0, y / 400.0, 2) * 2 - 1);
    const double phase = (along + warp) / period;
    const double main = std::sin(2 * std::numbers::pi * phase);
    const double threshold = 0.42 + 0.75 * (fbm(202, x / 130.0, y / 130.0, 4) * 2 - 1);
    double value = main - threshold;
    // Here and there a broad stripe splits along its middle into two thin ones.
    const double fork = smoothstep(0.50, 0.66, fbm(204, x / 170.0, y / 170.0, 3));
    value -= fork * 1.7 * smoothstep(0.25, 0.75, value);
    // Short thin marks between the main stripes.
    const double between = std::sin(2 * std::numbers::pi * (phase + 0.5)) - (0.90 + 0.45 * (fbm(203, x / 90.0, y / 90.0, 3) * 2 - 1));
    return std::max(value, between * 1.4);
}

} // namespace

QImage makeFur(int scale)
{
    const int w = kWidth * scale;
    const int h = kHeight * scale;
    std::vector<float> dirX(static_cast<std::size_t>(w * h));
    std::vector<float> dirY(dirX.size());
    std::vector<float> stripe(dirX.size());
    std::vector<double> speckle(dirX.size());
    forEachRow(h, [&](int y) {
        const double v = designAt(y, scale);
        for (int x = 0; x < w; ++x) {
            const double u = designAt(x, scale);
            const double a = hairAngle(u, v);
            const auto i = static_cast<std::size_t>(y * w + x);
            dirX[i] = static_cast<float>(std::cos(a));
            dirY[i] = static_cast<float>(std::sin(a));
            stripe[i] = static_cast<float>(stripeField(u, v));
            speckle[i] = grain(301, u, v);
        }
    });

    // Line integral convolution: averaging noise along the hair direction turns speckle into strands.
    // Fine noise gives single hairs, coarse noise gives the clumps that hair naturally falls into.
    // The streamline keeps its physical length at every scale, walked in steps of one device pixel.
    Canvas canvas(w, h);
    const int steps = kSteps * scale;
    const double strandGain = kStrandGain[scale - 1];
    forEachRow(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            double fine = 0;
            double clump = 0;
            double stripeSmear = 0;
            int n = 0;
            for (int dir = -1; dir <= 1; dir += 2) {
                double px = x + 0.5;
                double py = y + 0.5;
                for (int s = 0; s < steps; ++s) {
                    const int ix = static_cast<int>(px);
                    const int iy = static_cast<int>(py);
                    if (ix < 0 || iy < 0 || ix >= w || iy >= h)
                        break;
                    const auto i = static_cast<std::size_t>(iy * w + ix);
                    fine += speckle[i];
                    clump += valueNoise(302, px / scale / 2.2, py / scale / 2.2);
                    stripeSmear += stripe[i];
                    ++n;
                    px += dir * static_cast<double>(dirX[i]);
                    py += dir * static_cast<double>(dirY[i]);
                }
            }
            fine /= n;
            clump /= n;
            stripeSmear /= n;
            const double strand = clamp01(0.5 + (fine - 0.5) * 4.2 * strandGain);
            const double tuft = clamp01(0.5 + (clump - 0.5) * 3.0);

            const double u = designAt(x, scale);
            const double v = designAt(y, scale);
            // Broad colour: burnt amber patches drifting into deeper orange.
            const double tone = fbm(401, u / 210.0, v / 210.0, 4);
            double r = mix(124, 190, tone);
            double g = mix(48, 88, tone);
            double b = mix(10, 22, tone);

            // Stripe edges take their ragged outline from the strands, so they look combed, not cut.
            const double edgeNoise = (strand - 0.5) * 0.55 + (tuft - 0.5) * 0.5;
            const double inStripe = smoothstep(-0.12, 0.22, stripeSmear + edgeNoise);
            const double depth = 0.80 + 0.12 * smoothstep(0.2, 0.8, stripeSmear);
            r = mix(r, 50, inStripe * depth);
            g = mix(g, 19, inStripe * depth);
            b = mix(b, 6, inStripe * depth);

            const double shade = 0.60 + 0.42 * strand + 0.30 * (tuft - 0.5);
            // Soft light from the upper left, and the corners sinking into shadow.
            const double nx = (u - kWidth * 0.5) / (kWidth * 0.5);
            const double ny = (v - kHeight * 0.5) / (kHeight * 0.5);
            const double light = 0.88 + 0.16 * clamp01(1.0 - std::hypot(nx + 0.45, ny + 0.55) * 0.7);
            const double vignette = 1.0 - 0.30 * smoothstep(0.55, 1.45, std::hypot(nx, ny));
            const double k = shade * light * vignette;
            float* p = canvas.at(x, y);
            p[0] = static_cast<float>(r * k);
            p[1] = static_cast<float>(g * k);
            p[2] = static_cast<float>(b * k);
        }
    });
    QImage image = canvas.toImage();

    // Guard hairs: longer, glossier strands laid over the undercoat, following the same flow.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    Rng rng(0xF0F0);
    for (int i = 0; i < 9000; ++i) {
        double px = rng.range(-20, kWidth + 20);
        double py = rng.range(-20, kHeight + 20);
        const double length = rng.range(10, 34);
        const bool light = rng.next() < 0.55;
        const double stripeHere = stripeField(px, py);
        QPainterPath path(QPointF(px, py));
        for (double s = 0; s < length; s += 3) {
            const double a = hairAngle(px, py);
            px += 3 * std::cos(a);
            py += 3 * std::sin(a);
            path.lineTo(px, py);
        }
        QColor colour;
        if (light) {
            // Highlights fade inside the dark stripes, where hair is dark to the tip.
            const int alpha = stripeHere > 0 ? 14 : static_cast<int>(rng.range(22, 48));
            colour = QColor(236, 150, 62, alpha);
        } else {
            colour = QColor(28, 10, 3, static_cast<int>(rng.range(30, 70)));
        }
        painter.setPen(QPen(colour, rng.range(0.6, 1.2), Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    }
    return image;
}

} // namespace artwork
