// Shared vocabulary of the picture generator: colours other code relies on, seeded noise, and keyed compositing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <vector>

namespace artwork {

// The program keys out every pixel equal to a picture's bottom-left pixel, so these exact values matter.
inline constexpr QRgb kCream = 0xFFFFF8DC;          // panel and result windows, and the caption's backdrop
inline constexpr QRgb kBarrelBackdrop = 0xFF260E04; // very dark brown, so the keyed fringe reads as an outline
inline constexpr QRgb kDialogBackdrop = 0xFFF0F0F0; // the settings dialog's own grey

// Integer hashing rather than <random> distributions: those may differ between standard libraries,
// and the committed PNGs must come out byte-identical on every rerun.
std::uint32_t hash(std::uint32_t seed, int x, int y);
double hash01(std::uint32_t seed, int x, int y);
double valueNoise(std::uint32_t seed, double x, double y);
double fbm(std::uint32_t seed, double x, double y, int octaves);

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    double next();
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

double clamp01(double v);
double smoothstep(double edge0, double edge1, double x);
double mix(double a, double b, double t);
QRgb rgb(double r, double g, double b);

// A float RGB canvas for pictures shaded pixel by pixel.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w * h) * 3, 0.0f) {}
    int width;
    int height;
    std::vector<float> px;
    float* at(int x, int y) { return &px[static_cast<std::size_t>(y * width + x) * 3]; }
    QImage toImage() const;
};

// Lays a premultiplied subject over a solid backdrop, nudging any covered pixel that happens to land
// exactly on the backdrop colour so the program's keying cannot punch a hole in the subject.
QImage keyedOver(const QImage& subject, QRgb backdrop);

// Separable box blur, three passes: close enough to a Gaussian for soft shadows and glows.
QImage blurred(const QImage& image, int radius);

QPainterPath textPath(const QString& text, const QString& family, double pixelSize, bool bold);

// Picture families.
QImage makeFur();
QImage makeTicket();
QImage makeCreamPaper(int width, int height, std::uint32_t seed);
QImage makeDrawCaption();
QImage makeGradient();
QImage makeLogo();
QImage makeEmblem();
QImage makeContactIcon();

// A barrel face on transparency: the disc of the given radius around centre, with an optional number.
QImage renderBarrel(QSize size, QPointF centre, double radius, const QString& number, double numberPx);
QImage makeBarrel(QSize size);

bool writePreview(const QString& pictureFolder, const QString& outFile);

// The program's icon, square, at the sizes the desktop's icon theme is given (varnika_<size>.png).
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QImage makeAppIcon(int size);
bool writeAppIcons(const QString& folder);

} // namespace artwork
