// The settings dialog's art: the maker's emblem and the small messenger-number icon.
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace artwork {

namespace {

// Traces the outline clockwise from the upper left corner. Both corners sit 8 percent of the width
// below the top centre (9.6 units for a width of 120), the sides run straight to 55 percent of the
// height, and two mirrored cubics meet in the bottom point.
QPainterPath shieldPath(const QRectF& r)
{
    QPainterPath path;
    const double notch = r.width() * 0.08;
    path.moveTo(r.left(), r.top() + notch);
    path.quadTo(r.left() + r.width() * 0.25, r.top() + notch * 0.4, r.center().x(), r.top());
    path.quadTo(r.right() - r.width() * 0.25, r.top() + notch * 0.4, r.right(), r.top() + notch);
    path.lineTo(r.right(), r.top() + r.height() * 0.55);
    path.cubicTo(r.right(), r.top() + r.height() * 0.80, r.center().x() + r.width() * 0.2, r.bottom() - r.height() * 0.06,
                 r.center().x(), r.bottom());
    path.cubicTo(r.center().x() - r.width() * 0.2, r.bottom() - r.height() * 0.06, r.left(), r.top() + r.height() * 0.80,
                 r.left(), r.top() + r.height() * 0.55);
    path.closeSubpath();
    return path;
}

QPainterPath starPath(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Starts at minus 90 degrees because y grows downwards, so the first point is straight up.
        // Steps of 36 degrees alternate outer and inner radius, and ten of them make five tips.
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double rr = i % 2 == 0 ? outer : inner;
        const QPointF pt(centre.x() + rr * std::cos(a), centre.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// The two points are in the painter's coordinates at the time of drawing, so a caller that has
// translated or rotated gets a gradient that turns with the shape.
QLinearGradient gold(QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, QColor(255, 236, 150));
    g.setColorAt(0.45, QColor(232, 178, 52));
    g.setColorAt(1.0, QColor(160, 100, 20));
    return g;
}

// A laurel branch sweeping up one side; mirror for the other.
void drawLaurel(QPainter& p, QPointF base, double side)
{
    const QColor edge(96, 56, 8);
    QPainterPath stem;
    stem.moveTo(base);
    // The value of side is -1 or 1 and flips only the x offsets, so both branches rise equally, 68
    // units, while bending outwards.
    const QPointF c1 = base + QPointF(side * 40, -6);
    const QPointF end = base + QPointF(side * 50, -68);
    stem.quadTo(c1, end);
    p.setPen(QPen(edge, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stem);
    for (int i = 1; i <= 7; ++i) {
        // Runs from 1/8 to 7/8 of the stem, which keeps leaves off the base and the tip.
        const double t = i / 8.0;
        const QPointF at = stem.pointAtPercent(t);
        const double angle = stem.angleAtPercent(t);
        for (int s = -1; s <= 1; s += 2) {
            p.save();
            p.translate(at);
            // QPainterPath measures angles counter-clockwise but QPainter rotates clockwise, hence
            // the minus sign. The 38 degrees then splay one leaf to each side of the stem.
            p.rotate(-angle + s * 38);
            // Leaves shrink towards the tip, from about 10.6 units at the first pair to 8.4 at the
            // last.
            const double len = 11 - t * 3;
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            leaf.quadTo(len * 0.5, -len * 0.32, len, 0);
            leaf.quadTo(len * 0.5, len * 0.32, 0, 0);
            p.setPen(QPen(edge, 0.8));
            p.setBrush(gold(QPointF(0, -4), QPointF(0, 4)));
            p.drawPath(leaf);
            p.restore();
        }
    }
}

} // namespace

// Everything is placed in 165 x 205 design units and the painter's scale turns them into device
// pixels. Layers are painted from back to front, so the order of the blocks decides what covers
// what.
QImage makeEmblem(int scale)
{
    const QSize size(165, 205);
    QImage art(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so each layer has to be cleared before anything is
    // drawn on it.
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    const QRectF shieldRect(22.5, 22, 120, 148);
    const QPainterPath shield = shieldPath(shieldRect);

    QImage shadow(size * scale, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the shadow image is read for blurring.
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(scale, scale);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(40, 30, 20, 110));
        s.drawPath(shield.translated(3, 4));
    }
    drawLayer(p, blurred(shadow, 3, scale));

    // The bright centre lies up and to the left of the shield's middle, at (64.5, 66), which
    // agrees with the shadow falling down and to the right.
    QRadialGradient field(shieldRect.center() + QPointF(-18, -30), 110);
    field.setColorAt(0.0, QColor(255, 176, 70));
    field.setColorAt(0.6, QColor(236, 112, 10));
    field.setColorAt(1.0, QColor(168, 66, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawPath(shield);
    // A faint lozenge diaper over the field, the old way of keeping a plain tincture from looking empty.
    p.save();
    p.setClipPath(shield);
    p.setPen(QPen(QColor(150, 56, 0, 46), 1.0));
    // Each line drops 205 units over 205 across, so the two sets cross at right angles. Starting
    // at -200 lets the slanted lines reach the shield's lower left part too.
    for (double d = -200; d < 200; d += 13) {
        p.drawLine(QPointF(d, 0), QPointF(d + 205, 205));
        p.drawLine(QPointF(d + 205, 0), QPointF(d, 205));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 120, 60));
    for (double y = 0; y < 205; y += 13)
        for (double x = 0; x < 200; x += 13)
            p.drawEllipse(QPointF(x + std::fmod(y / 13, 2) * 6.5, y + 6.5), 1.0, 1.0);
    // Drops the clip as well; with it still set, the outer half of the border strokes below would
    // be cut away.
    p.restore();
    // A gold border band, outlined in brown on both sides.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 40, 8), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shield);
    // Strokes are centred on the path, so 6.4 over 9 leaves 1.3 units of brown showing on either
    // side of the gold.
    p.setPen(QPen(QBrush(gold(shieldRect.topLeft(), shieldRect.bottomRight())), 6.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shield);
    p.setPen(QPen(QColor(120, 50, 8, 200), 1.0));
    // The transform written last is applied first: the shield moves to the origin, shrinks, and
    // moves back. That keeps it concentric, 4.8 units inside the original at its sides.
    p.drawPath(QTransform()
                   .translate(shieldRect.center().x(), shieldRect.center().y())
                   .scale(0.92, 0.94)
                   .translate(-shieldRect.center().x(), -shieldRect.center().y())
                   .map(shield));

    drawLaurel(p, QPointF(78, 150), -1);
    drawLaurel(p, QPointF(87, 150), 1);

    const QPointF barrelCentre(82.5, 98);
    QImage barrelShadow(size * scale, QImage::Format_ARGB32_Premultiplied);
    barrelShadow.fill(Qt::transparent);
    {
        QPainter s(&barrelShadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(scale, scale);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(70, 20, 0, 150));
        s.drawEllipse(barrelCentre + QPointF(2, 3), 31, 31);
    }
    drawLayer(p, blurred(barrelShadow, 2, scale));
    drawLayer(p, renderBarrel(size, barrelCentre, 31, QStringLiteral("90"), 26, scale));

    // Centred on the middle of the shield's top edge, so it must be drawn after the border it
    // covers.
    const QPainterPath star = starPath(QPointF(82.5, 22), 17, 7.2);
    p.setPen(QPen(QColor(90, 40, 8), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold(QPointF(70, 6), QPointF(95, 38)));
    p.drawPath(star);

    // The ribbon with the name, its ends folded behind.
    const QColor ribbonDark(110, 34, 6);
    p.setPen(QPen(QColor(70, 22, 4), 1.2));
    for (int s = -1; s <= 1; s += 2) {
        // The tails start at x = 20.5 and 144.5, inside the band's span of 12 to 153, so the band
        // drawn afterwards hides their inner ends.
        const double x0 = 82.5 + s * 62;
        QPolygonF tail({QPointF(x0, 168), QPointF(x0 + s * 18, 168), QPointF(x0 + s * 11, 178),
                        QPointF(x0 + s * 18, 188), QPointF(x0, 188)});
        p.setBrush(ribbonDark);
        p.drawPolygon(tail);
    }
    QPainterPath band;
    band.moveTo(12, 162);
    // A control point 12 units higher lifts the middle of the curve by half of that, 6 units. The
    // lower edge bends equally, keeping the band 22 units high throughout.
    band.quadTo(82.5, 150, 153, 162);
    band.lineTo(153, 184);
    band.quadTo(82.5, 172, 12, 184);
    band.closeSubpath();
    QLinearGradient ribbon(0, 158, 0, 184);
    ribbon.setColorAt(0, QColor(200, 70, 16));
    ribbon.setColorAt(1, QColor(140, 42, 8));
    p.setBrush(ribbon);
    p.drawPath(band);

    QPainterPath name = textPath(QString::fromUtf8("ВАРНИКА"), "DejaVu Serif", 15, true);
    const QRectF nb = name.boundingRect();
    // Centring by the bounding box makes the position independent of where the text path has its
    // origin.
    name.translate(82.5 - nb.center().x(), 171.5 - nb.center().y());
    p.setPen(QPen(QColor(80, 24, 4), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(name);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    // The fill goes over the stroke and hides its inner half, leaving a 0.8 unit outline without
    // thinning the letters.
    p.drawPath(name);
    p.end();
    // The caller in main converts to RGB32, which has no alpha, so the transparent surroundings
    // are dealt with here.
    return keyedOver(art, kDialogBackdrop);
}

QImage makeContactIcon(int scale)
{
    // Drawn large and reduced: at this size the anti-aliasing of direct drawing is too coarse.
    const int enlarge = 8 * scale;
    const QSize size(13, 16);
    // At scale 1 this is 104 x 128 pixels for a 13 x 16 icon, so each final pixel draws on about 8
    // x 8 drawn ones.
    QImage big(size * enlarge, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(enlarge, enlarge);
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(0.6, 1.2, 11.8, 10.0), 3.6, 3.6);
        QPainterPath tail;
        tail.moveTo(3.2, 10.0);
        tail.lineTo(3.0, 14.8);
        tail.lineTo(7.4, 10.0);
        tail.closeSubpath();
        // Merging the shapes gives one contour; otherwise the pen would also draw the edges where
        // the tail overlaps the bubble.
        bubble = bubble.united(tail);
        QLinearGradient green(0, 1, 0, 12);
        green.setColorAt(0, QColor(150, 236, 100));
        green.setColorAt(1, QColor(34, 150, 40));
        p.setPen(QPen(QColor(18, 92, 24), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(green);
        p.drawPath(bubble);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Dots on pixel centres: at this size anything between pixels smears into a grey bar.
        for (double x : {3.5, 6.5, 9.5})
            p.drawEllipse(QPointF(x, 6.5), 0.9, 0.9);
    }
    return keyedOver(big.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), kDialogBackdrop);
}

} // namespace artwork
