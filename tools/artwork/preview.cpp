// A mock screen built from the generated pictures, for judging them together by eye before committing.
#include "artwork.h"

#include <QDir>
#include <QFont>
#include <QPainter>

namespace artwork {

namespace {

// The same keying the program applies when it shows a picture transparent.
QImage keyed(const QImage& picture)
{
    // ARGB32 gives every pixel a 32-bit QRgb with room for alpha, which the cast of the scan lines
    // below relies on.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    // The key is the colour of the bottom-left pixel, alpha masked off here and in the comparison.
    // Every exact match turns transparent, even inside the drawing, while a shade one step away
    // stays.
    const QRgb backdrop = image.pixel(0, image.height() - 1) & 0xFFFFFFu;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == backdrop)
                line[x] = 0;
    }
    return image;
}

// Takes the top-left corner of the text, whereas drawText wants the baseline, hence the added
// ascent. The painter keeps this font and pen afterwards.
void drawNumber(QPainter& p, QPointF topLeft, int value, const QFont& font, const QColor& colour)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(topLeft + QPointF(0, QFontMetricsF(font).ascent()), QString::number(value));
}

} // namespace

// Paints from back to front, so the order of the calls decides what covers what. Returns false
// when the sheet cannot be saved; a picture that fails to load only leaves its place unpainted.
bool writePreview(const QString& pictureFolder, const QString& outFile)
{
    const QDir dir(pictureFolder);
    auto load = [&](const char* name) { return QImage(dir.filePath(QString::fromLatin1(name) + ".png")); };
    QImage screen(1024, 768, QImage::Format_RGB32);
    QPainter p(&screen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawImage(QRect(0, 0, 1024, 768), load("fur"));

    const QImage panel = load("panel_cream");
    p.drawImage(8, 8, panel.copy(0, 0, 521, 320));
    p.drawImage(8, 8, load("logo"));
    p.drawImage(8 + 262, 8 + 14, keyed(load("draw_caption")));
    QFont barrelFont("Comic Neue");
    barrelFont.setBold(true);
    barrelFont.setPixelSize(28);
    p.drawImage(8 + 300, 8 + 110, keyed(load("barrel_70x74")));
    p.setFont(barrelFont);
    p.setPen(QColor(179, 56, 4));
    // The 60 by 40 box is centred 37 pixels right of and below the barrel's corner: 315 + 30 = 308
    // + 37.
    p.drawText(QRectF(8 + 300 + 37 - 30, 8 + 110 + 37 - 20, 60, 40), Qt::AlignCenter, "47");
    QFont drawNoFont("Liberation Serif");
    drawNoFont.setBold(true);
    drawNoFont.setPixelSize(24);
    drawNumber(p, QPointF(8 + 392, 8 + 14), 128, drawNoFont, QColor(255, 128, 0));

    const QImage small = keyed(load("barrel_39x40"));
    QFont smallFont = barrelFont;
    smallFont.setPixelSize(16);
    // Two rows of five: i = 7 lands in column 2, row 1, at (648, 76), and shows 60.
    for (int i = 0; i < 10; ++i) {
        const QPointF at(560 + (i % 5) * 44, 30 + (i / 5) * 46);
        p.drawImage(at, small);
        p.setFont(smallFont);
        p.setPen(QColor(179, 56, 4));
        p.drawText(QRectF(at.x() + 22 - 15, at.y() + 21 - 10, 30, 20), Qt::AlignCenter, QString::number(11 + i * 7));
    }

    p.setFont(QFont("DejaVu Sans", 16, QFont::Bold));
    p.setPen(QColor(0, 255, 0));
    p.drawText(QPointF(560, 150), QString::fromUtf8("Игра № 12   Выигрыш: 350"));

    const QPointF ticketAt(256, 344);
    p.drawImage(ticketAt, load("ticket"));
    // Offsets from the ticket's corner: cx and cyRows place a chip's corner, nx and ny a bare
    // number's.
    const int cx[] = {4, 60, 116, 174, 234, 292, 348, 406, 466};
    const int cyRows[] = {0, 60, 118, 184, 244, 302};
    const int nx[] = {24, 80, 136, 200, 256, 312, 368, 424, 488};
    const int ny[] = {18, 76, 132, 202, 258, 314};
    QFont ticketFont("Liberation Serif");
    ticketFont.setBold(true);
    ticketFont.setPixelSize(21);
    const QImage chip = keyed(load("barrel_59x60"));
    QFont chipFont = barrelFont;
    chipFont.setPixelSize(24);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 9; ++c) {
            // r * 9 vanishes modulo 9, so columns 0, 1, 3, 5 and 7 are filled in every row.
            if ((r * 9 + c * 4) % 9 >= 5)
                continue; // five numbers per row, as on a real card
            // The remainder is 0 to 8, so a number stays within its column's ten: r = 2, c = 3
            // gives 31.
            const int value = c * 10 + (r * 3 + c) % 9 + 1;
            const bool covered = (r + c) % 4 == 0;
            if (covered) {
                p.drawImage(ticketAt + QPointF(cx[c], cyRows[r]), chip);
                p.setFont(chipFont);
                p.setPen(QColor(179, 56, 4));
                p.drawText(QRectF(ticketAt.x() + cx[c] + 32 - 20, ticketAt.y() + cyRows[r] + 33 - 15, 40, 30),
                           Qt::AlignCenter, QString::number(value));
            } else {
                drawNumber(p, ticketAt + QPointF(nx[c], ny[r]), value, ticketFont, Qt::black);
            }
        }
    }

    p.drawImage(QRect(800, 330, 224, 230), load("gradient"));
    p.drawImage(830, 340, load("emblem"));
    p.drawImage(990, 350, keyed(load("icon_contact")));
    // Only the top-left 465 by 233 pixels are taken, shrunk to about half size.
    p.drawImage(QRect(790, 580, 232, 116), load("result_cream"), QRect(0, 0, 465, 233));
    p.end();
    return screen.save(outFile);
}

} // namespace artwork
