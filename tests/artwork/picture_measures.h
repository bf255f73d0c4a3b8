// Measures for holding a picture drawn at 2x or 3x to its 1x original: block averages, differences, and fine detail.
#pragma once

#include <QImage>

#include <cmath>
#include <cstdlib>

namespace picture_measures {

// Each k x k block of the large picture averaged into one pixel: what the large picture looks like at 1x.
inline QImage downscaled(const QImage& large, int k)
{
    QImage small(large.width() / k, large.height() / k, QImage::Format_RGB32);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < k; ++dy) {
                for (int dx = 0; dx < k; ++dx) {
                    const QRgb p = large.pixel(x * k + dx, y * k + dy);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
            }
            const int n = k * k;
            small.setPixel(x, y, qRgb((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n));
        }
    }
    return small;
}

// Mean absolute difference per channel, over the pixels the two pictures share after shifting b by (dx, dy).
inline double meanDifference(const QImage& a, const QImage& b, int dx = 0, int dy = 0)
{
    double sum = 0;
    long count = 0;
    for (int y = std::max(0, -dy); y < a.height() && y + dy < b.height(); ++y) {
        for (int x = std::max(0, -dx); x < a.width() && x + dx < b.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x + dx, y + dy);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            count += 3;
        }
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

// How far pixels stray from the mean of their k x k block, on average per channel: detail finer than one 1x
// pixel. A 1x picture magnified pixel for pixel has none; magnified smoothly it has only gentle slopes.
inline double finerDetail(const QImage& image, int k)
{
    double sum = 0;
    for (int by = 0; by + k <= image.height(); by += k) {
        for (int bx = 0; bx + k <= image.width(); bx += k) {
            double mean[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy) {
                for (int dx = 0; dx < k; ++dx) {
                    const QRgb p = image.pixel(bx + dx, by + dy);
                    mean[0] += qRed(p);
                    mean[1] += qGreen(p);
                    mean[2] += qBlue(p);
                }
            }
            for (double& m : mean)
                m /= k * k;
            for (int dy = 0; dy < k; ++dy) {
                for (int dx = 0; dx < k; ++dx) {
                    const QRgb p = image.pixel(bx + dx, by + dy);
                    sum += std::abs(qRed(p) - mean[0]) + std::abs(qGreen(p) - mean[1]) + std::abs(qBlue(p) - mean[2]);
                }
            }
        }
    }
    return sum / (3.0 * (image.width() / k) * (image.height() / k) * k * k);
}

} // namespace picture_measures
