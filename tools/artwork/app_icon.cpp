// The program's icon for menus and launchers: one numbered barrel on transparency, drawn large and scaled down
// to each size the desktop's icon theme asks for.
#include "artwork.h"

#include <QDir>
#include <QPainter>

#include <cstdio>

namespace artwork {

namespace {

constexpr int kMasterSize = 256;

QImage drawMaster(const QString& number, double numberPx)
{
    const QSize size(kMasterSize, kMasterSize);
    const QPointF centre(127.0, 125.0);
    const double radius = 118.0;

    // A soft shadow below and to the right, so that the barrel stands off light and dark panels alike.
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor(40, 18, 4, 150));
        s.drawEllipse(centre + QPointF(2.5, 5.0), radius, radius);
    }
    QImage icon = blurred(shadow, 4, 1);
    QPainter p(&icon);
    p.drawImage(0, 0, renderBarrel(size, centre, radius, number, numberPx, 1));
    return icon;
}

} // namespace

QImage makeAppIcon(int size)
{
    // Two digits blur into one blot at the smallest sizes, so those carry one digit, larger.
    const QImage master = size <= 24 ? drawMaster(QStringLiteral("9"), 150) : drawMaster(QStringLiteral("90"), 112);
    if (size == kMasterSize)
        return master;
    return master.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool writeAppIcons(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return false;
    }
    for (const int size : kAppIconSizes) {
        const QString path = QDir(folder).filePath(QStringLiteral("varnika_%1.png").arg(size));
        if (!makeAppIcon(size).convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace artwork
