// The GDI painter under the real (or Wine's) GDI and imaging component: pictures land where and as they are asked
// for, the backdrop of a transparent one lets what lies under it show, clips hold, and text stays inside what
// measuring it says it takes.
#include "core/geometry.h"
#include "win32/gdi_painter.h"

#include "support/source_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <objbase.h>
#include <wincodec.h>

using platform::Color;
using platform::Dib;
using platform::Font;
using platform::GdiPaintCache;
using platform::GdiPainter;
using platform::Picture;
using platform::Rect;
using platform::Size;

namespace {

// A canvas of ours: a bitmap selected into a device context, filled with one colour to begin with.
class Canvas {
public:
    Canvas(int width, int height, Color fill) : dib_(width, height), dc_(CreateCompatibleDC(nullptr))
    {
        old_ = SelectObject(dc_, dib_.handle());
        for (int i = 0; i < width * height; ++i)
            dib_.pixels()[i] = 0xFF000000u | (std::uint32_t{fill.r} << 16) | (std::uint32_t{fill.g} << 8) | fill.b;
    }
    ~Canvas()
    {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // RRGGBB of a pixel, as a test states it.
    std::uint32_t at(int x, int y) const
    {
        GdiFlush();
        return dib_.pixels()[y * dib_.width() + x] & 0xFFFFFFu;
    }
    // The smallest rectangle that holds every pixel other than the colour given.
    Rect inkBounds(std::uint32_t background) const
    {
        int left = dib_.width(), top = dib_.height(), right = -1, bottom = -1;
        for (int y = 0; y < dib_.height(); ++y)
            for (int x = 0; x < dib_.width(); ++x)
                if (at(x, y) != background) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        return right < 0 ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
    }

private:
    Dib dib_;
    HDC dc_;
    HGDIOBJ old_;
};

class GdiPainterTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
};

// The picture file's pixels (RRGGBB) at a size, as the imaging component decodes and smooths them in 32 bits a
// pixel, apart from any cache: what drawing the picture must show.
std::vector<std::uint32_t> imagingComponentPixels(const std::string& name, Size size)
{
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    IWICBitmapScaler* scaler = nullptr;
    std::string bytes = readPictureFile(name);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    const UINT stride = static_cast<UINT>(size.width) * 4;
    const bool read =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(factory->CreateBitmapScaler(&scaler)) &&
        SUCCEEDED(scaler->Initialize(converter, static_cast<UINT>(size.width), static_cast<UINT>(size.height),
                                     WICBitmapInterpolationModeFant)) &&
        SUCCEEDED(scaler->CopyPixels(nullptr, stride, stride * static_cast<UINT>(size.height),
                                     reinterpret_cast<BYTE*>(pixels.data())));
    for (IUnknown* object : std::initializer_list<IUnknown*>{scaler, converter, frame, decoder, stream, factory})
        if (object)
            object->Release();
    if (!read)
        pixels.clear();
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    return pixels;
}

const Picture barrel{"barrel_39x40", {39, 40}};
const Picture gradient{"gradient", {256, 16}};
constexpr Color red{255, 0, 0};

} // namespace

TEST_F(GdiPainterTest, APictureLandsAtItsPlaceWithItsOwnColours)
{
    GdiPaintCache cache(readPictureFile);
    Canvas canvas(300, 60, red);
    {
        GdiPainter painter(canvas.dc(), cache);
        painter.drawPicture({10, 5, 256, 16}, gradient, {256, 16}, false);
        painter.drawPicture({10, 20, 39, 40}, barrel, {39, 40}, false);
    }
    // The gradient runs from silver on the left to white on the right; the barrel's face is cream, and opaque
    // drawn, its backdrop corner is its own dark brown.
    EXPECT_EQ(canvas.at(10, 5), 0xC0C0C0u);
    EXPECT_EQ(canvas.at(265, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(9, 5), 0xFF0000u) << "nothing left of the place";
    EXPECT_EQ(canvas.at(10 + 19, 20 + 20), 0xF9F0D4u);
    EXPECT_EQ(canvas.at(10, 20 + 39), 0x260E04u);
}

TEST_F(GdiPainterTest, ATransparentPictureLetsWhatLiesUnderItsBackdropShow)
{
    GdiPaintCache cache(readPictureFile);
    Canvas canvas(60, 60, red);
    {
        GdiPainter painter(canvas.dc(), cache);
        painter.drawPicture({10, 10, 39, 40}, barrel, {39, 40}, true);
    }
    EXPECT_EQ(canvas.at(10, 10), 0xFF0000u) << "top-left corner";
    EXPECT_EQ(canvas.at(10, 49), 0xFF0000u) << "bottom-left corner, the backdrop's own pixel";
    EXPECT_EQ(canvas.at(29, 30), 0xF9F0D4u) << "the face";
}

TEST_F(GdiPainterTest, PlacesAndClipsCutWhatIsDrawn)
{
    GdiPaintCache cache(readPictureFile);
    Canvas canvas(300, 40, red);
    {
        GdiPainter painter(canvas.dc(), cache);
        // A place smaller than the picture shows its top-left part only.
        painter.drawPicture({0, 0, 100, 10}, gradient, {256, 16}, false);
        // A clip holds for fills and pictures until another is set.
        painter.setClip({0, 20, 50, 20});
        painter.fillRect({0, 20, 300, 20}, Color{0, 0, 255});
    }
    EXPECT_NE(canvas.at(99, 9), 0xFF0000u);
    EXPECT_EQ(canvas.at(100, 5), 0xFF0000u);
    EXPECT_EQ(canvas.at(50, 12), 0xFF0000u);
    EXPECT_EQ(canvas.at(49, 30), 0x0000FFu);
    EXPECT_EQ(canvas.at(50, 30), 0xFF0000u);
}

TEST_F(GdiPainterTest, AScaledPictureIsMadeOnceAtItsSize)
{
    GdiPaintCache cache(readPictureFile);
    const Dib& twice = cache.scaled(barrel, false, {78, 80});
    EXPECT_EQ(twice.width(), 78);
    EXPECT_EQ(twice.height(), 80);
    EXPECT_EQ(&cache.scaled(barrel, false, {78, 80}), &twice);
    EXPECT_EQ(&cache.scaled(barrel, false, {39, 40}), &cache.picture(barrel, false)) << "its own size is itself";
    EXPECT_TRUE(cache.picture({"no_such_picture", {10, 10}}, false).empty());
}

TEST_F(GdiPainterTest, AnOpaquePictureShowsEveryPixelAsDecodedAtItsOwnSizeAndScaled)
{
    // Rows of an odd width in memory; a size between the picture's own and twice it, made from the variant at
    // twice the size; that variant's own size; and a size past it, made from the variant at three times.
    const struct {
        Size size;
        const char* file;
    } cases[] = {
        {{39, 40}, "barrel_39x40"},
        {{57, 58}, "barrel_39x40@2x"},
        {{78, 80}, "barrel_39x40@2x"},
        {{100, 103}, "barrel_39x40@3x"},
    };
    for (const auto& [size, file] : cases) {
        SCOPED_TRACE(size.width);
        const std::vector<std::uint32_t> expected = imagingComponentPixels(file, size);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(size.width * size.height));
        GdiPaintCache cache(readPictureFile);
        Canvas canvas(size.width, size.height, red);
        {
            GdiPainter painter(canvas.dc(), cache);
            painter.drawPicture({0, 0, size.width, size.height}, barrel, size, false);
        }
        int wrong = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                wrong += canvas.at(x, y) != expected[static_cast<std::size_t>(y * size.width + x)];
        EXPECT_EQ(wrong, 0) << "pixels unlike the imaging component's";
    }
}

TEST_F(GdiPainterTest, TextStaysInsideWhatMeasuringItSays)
{
    // Captions are laid out by their measured size and repainted by it: ink outside it would be left behind.
    const struct {
        Font font;
        const char* text;
    } cases[] = {
        {{"Tahoma", 16, true, {0, 0, 0}}, "Ход: 88"},
        {{"Times New Roman", 32, true, {0, 0, 0}}, "88"},
        {{"Comic Sans MS", 11, true, {0, 0, 0}}, "Заработанно денег: 1200 руб"},
        {{"MS Sans Serif", 11, false, {0, 0, 0}}, "Настройки заставки"},
    };
    for (const auto& c : cases) {
        GdiPaintCache cache(readPictureFile);
        Canvas canvas(400, 80, Color{255, 255, 255});
        const Size size = cache.textSize(c.text, c.font);
        {
            GdiPainter painter(canvas.dc(), cache);
            painter.drawText({20, 20}, c.text, c.font);
        }
        const Rect ink = canvas.inkBounds(0xFFFFFFu);
        ASSERT_FALSE(ink.empty()) << c.text << ": nothing drawn";
        const Rect measured{20, 20, size.width, size.height};
        // Antialiasing may reach a pixel past the advance.
        const Rect allowed{measured.left - 1, measured.top, measured.width + 2, measured.height};
        EXPECT_TRUE(allowed.contains(ink)) << c.text << " in " << c.font.family << ": ink " << ink.left << ","
                                           << ink.top << " " << ink.width << "x" << ink.height << ", measured "
                                           << size.width << "x" << size.height;
        EXPECT_GT(ink.width, size.width / 2) << c.text;
    }
}
