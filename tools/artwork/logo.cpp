// The logo at the top-left of the draw-number panel: the game's name above four numbered barrels.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace artwork {

QImage makeLogo(int scale)
{
    const QSize size(248, 100);
    // The logo lies over the panel's top-left corner, so it reuses the panel's own paper there: no seam.
    QImage image = makeCreamPaper(521, 353, 11, scale).copy(QRect(QPoint(0, 0), size * scale));
    image.setPixel(0, image.height() - 1, kCream);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // Soft contact shadows under the barrels, as if they stood on the panel.
    QImage shadows(size * scale, QImage::Format_ARGB32_Premultiplied);
    shadows.fill(Qt::transparent);
    const double radius = 25.5;
    const double cy = 71.5;
    const double xs[] = {32.0, 93.5, 155.0, 216.5};
    {
        QPainter s(&shadows);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(scale, scale);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(90, 50, 10, 120));
        for (double x : xs)
            s.drawEllipse(QPointF(x + 1.5, cy + 2.5), radius, radius);
    }
    drawLayer(p, blurred(shadows, 2, scale));

    const char* numbers[] = {"7", "23", "58", "90"};
    for (int i = 0; i < 4; ++i) {
        const QImage barrel = renderBarrel(size, QPointF(xs[i], cy), radius, QString::fromLatin1(numbers[i]), 22, scale);
        drawLayer(p, barrel);
    }

    // The name: warm orange letters with a brown edge, a thin light keyline and a soft shadow beneath.
    QPainterPath name = textPath(QString::fromUtf8("ЛОТО ВАРНИКА"), "DejaVu Serif", 30, true);
    const QRectF box = name.boundingRect();
    const double fit = std::min(236.0 / box.width(), 30.0 / box.height());
    QTransform place;
    place.translate((size.width() - box.width() * fit) / 2.0, 5.5);
    place.scale(fit, fit);
    place.translate(-box.left(), -box.top());
    name = place.map(name);

    QImage glow(size * scale, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(scale, scale);
        g.setPen(QPen(QColor(100, 40, 5, 150), 3.0));
        g.setBrush(QColor(100, 40, 5, 150));
        g.drawPath(name.translated(1.2, 1.8));
    }
    drawLayer(p, blurred(glow, 1, scale));

    const QRectF b = name.boundingRect();
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0.0, QColor(255, 196, 80));
    fill.setColorAt(0.45, QColor(255, 128, 0));
    fill.setColorAt(1.0, QColor(196, 74, 0));
    p.setPen(QPen(QColor(255, 250, 232), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(name);
    p.setPen(QPen(QColor(92, 34, 4), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(name);
    return image;
}

} // namespace artwork
