// The quiet surfaces: cream paper for the panel and result windows, the "Тираж №" caption, and the dialog's gradient.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace artwork {

QImage makeCreamPaper(int width, int height, std::uint32_t seed, int scale)
{
    // Grain only ever darkens: red is already at full, and an even hand keeps the cream reading as one colour.
    Canvas canvas(width * scale, height * scale);
    const double cr = qRed(kCream), cg = qGreen(kCream), cb = qBlue(kCream);
    for (int deviceY = 0; deviceY < canvas.height; ++deviceY) {
        const double y = designAt(deviceY, scale);
        for (int deviceX = 0; deviceX < canvas.width; ++deviceX) {
            const double x = designAt(deviceX, scale);
            const double cloud = fbm(seed, x / 90.0, y / 90.0, 3);
            const double fibre = valueNoise(seed + 1, x / 14.0, y / 2.5) * 0.6 + grain(seed + 2, x, y) * 0.4;
            const double d = 2.2 * smoothstep(0.45, 0.85, cloud) + 1.6 * smoothstep(0.55, 0.95, fibre);
            float* p = canvas.at(deviceX, deviceY);
            p[0] = static_cast<float>(cr - d * 0.6);
            p[1] = static_cast<float>(cg - d);
            p[2] = static_cast<float>(cb - d * 1.3);
        }
    }
    QImage image = canvas.toImage();
    // The bottom-left pixel is what the program keys on; it must be the exact cream the caption is laid on.
    image.setPixel(0, image.height() - 1, kCream);
    return image;
}

QImage makeDrawCaption(int scale)
{
    // Drawn large and reduced, for a smoother edge than direct text rendering.
    const int enlarge = 4 * scale;
    const QSize size(127, 28);
    QPainterPath path = textPath(QString::fromUtf8("Тираж №"), "Liberation Serif", 24, true);
    const QRectF box = path.boundingRect();
    const double fit = std::min(121.0 / box.width(), 22.0 / box.height());
    QTransform place;
    place.scale(enlarge, enlarge);
    place.translate(2.5, (size.height() - box.height() * fit) / 2.0);
    place.scale(fit, fit);
    place.translate(-box.left(), -box.top());
    path = place.map(path);

    QImage big(size * enlarge, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF b = path.boundingRect();
        QLinearGradient fill(b.topLeft(), b.bottomLeft());
        fill.setColorAt(0.0, QColor(255, 150, 26));
        fill.setColorAt(0.5, QColor(255, 128, 0));
        fill.setColorAt(1.0, QColor(236, 108, 0));
        p.setPen(QPen(QColor(168, 66, 0), 0.9 * enlarge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPath(path);
        // The stroke eats into thin serifs; a second fill restores the letter's own orange inside.
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.setOpacity(0.55);
        p.drawPath(path);
    }
    const QImage small = big.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return keyedOver(small, kCream);
}

QImage makeGradient(int scale)
{
    QImage image(256 * scale, 16 * scale, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x) {
        const double v = 192.0 + 63.0 * designAt(x, scale) / 255.0;
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, rgb(v, v, v));
    }
    return image;
}

} // namespace artwork
