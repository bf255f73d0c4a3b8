// Shared vocabulary of the picture generator: colours other code relies on, seeded noise, and keyed compositing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

namespace artwork {

// The program keys out every pixel equal to a picture's bottom-left pixel, so these exact values matter.
inline constexpr QRgb kCream = 0xFFFFF8DC;          // panel and result windows, and the caption's backdrop
inline constexpr QRgb kBarrelBackdrop = 0xFF260E04; // very dark brown, so the keyed fringe reads as an outline
inline constexpr QRgb kDialogBackdrop = 0xFFF0F0F0; // the settings dialog's own grey

// Integer hashing rather than <random> distributions: those may differ between standard libraries,
// and the committed pictures must come out byte-identical on every rerun.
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

// Every picture is laid out on the grid of its 1x pixels; drawn at a scale of 2 or 3 it has that many device
// pixels to a design pixel. This is where a device pixel's centre falls, in the 1x drawing's pixel indices:
// exactly the index at scale 1, and the same physical spot at every other scale.
inline double designAt(int device, int scale)
{
    return (device + 0.5) / scale - 0.5;
}

// Grain one design pixel across: hash01 at the points of the 1x grid, blended smoothly between them, so a
// grain keeps its physical size at every scale instead of shrinking to one device pixel.
double grain(std::uint32_t seed, double u, double v);

// Runs work(row) for every row, spread over the machine's cores. Each row must write only its own pixels, so
// the picture comes out the same however the rows are shared out.
void forEachRow(int rows, const std::function<void(int row)>& work);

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

// Separable box blur, three passes: close enough to a Gaussian for soft shadows and glows. The radius is in
// design pixels; at a larger scale the passes widen so the blur keeps its physical spread.
QImage blurred(const QImage& image, int radius, int scale);

// Draws a device-sized layer (a blurred shadow, a rendered barrel) whatever the painter's design transform.
void drawLayer(QPainter& painter, const QImage& layer);

QPainterPath textPath(const QString& text, const QString& family, double pixelSize, bool bold);

// Every picture is drawn at 1x, 2x and 3x its design size.
inline constexpr int kLargestScale = 3;

// Picture families, each drawn at a scale of 1, 2 or 3 (the picture's design size times the scale).
QImage makeFur(int scale);
QImage makeTicket(int scale);
QImage makeCreamPaper(int width, int height, std::uint32_t seed, int scale);
QImage makeDrawCaption(int scale);
QImage makeGradient(int scale);
QImage makeLogo(int scale);
QImage makeEmblem(int scale);
QImage makeContactIcon(int scale);

// A barrel face on transparency: the disc of the given radius around centre, with an optional number. Size,
// centre, radius and the number's size are in design pixels.
QImage renderBarrel(QSize size, QPointF centre, double radius, const QString& number, double numberPx, int scale);
QImage makeBarrel(QSize size, int scale);

bool writePreview(const QString& pictureFolder, const QString& outFile);
// Each large variant beside its 1x picture magnified pixel for pixel to the same size, to judge crispness.
bool writeMontage(const QString& pictureFolder, const QString& outFile);

// The program's icon, square, at the sizes the desktop's icon theme is given (varnika_<size>.png).
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
QImage makeAppIcon(int size);
bool writeAppIcons(const QString& folder);

} // namespace artwork
