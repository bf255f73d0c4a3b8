// What painting with GDI needs, made once: each font the forms name, each caption's measure in it, and each
// picture decoded from its PNG (and each size it is drawn at), 24 bits a pixel where it hides what lies under it.
#include "win32/gdi_paint_cache.h"

#include "core/errors.h"
#include "core/viewport.h"
#include "win32/last_error.h"
#include "winapi/utf16.h"

#include <algorithm>
#include <cwctype>
#include <optional>
#include <utility>
#include <vector>

#include <wincodec.h>

namespace platform {

namespace {

// A COM pointer of ours, released with its owner.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr()
    {
        if (p_)
            p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    T** out() { return &p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

IWICImagingFactory& imagingFactory()
{
    // One factory for the thread's life; COM is started by the program's start (or a test's).
    thread_local ComPtr<IWICImagingFactory> factory;
    if (!factory) {
        const HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out()));
        if (FAILED(hr))
            throw Error("The Windows Imaging Component is not available: " + winapi::errorText(static_cast<DWORD>(hr)));
    }
    return *factory.get();
}

// The source read as premultiplied BGRA, through a converter that the caller copies pixels from.
bool convertToPbgra(IWICBitmapSource& source, ComPtr<IWICFormatConverter>& converter, UINT& width, UINT& height)
{
    return SUCCEEDED(source.GetSize(&width, &height)) && width != 0 && height != 0 &&
           SUCCEEDED(imagingFactory().CreateFormatConverter(converter.out())) &&
           SUCCEEDED(converter->Initialize(&source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                           0.0, WICBitmapPaletteTypeCustom));
}

// The pixels of a bitmap source as premultiplied BGRA in a DIB section of ours.
Dib toDib(IWICBitmapSource& source)
{
    UINT width = 0, height = 0;
    ComPtr<IWICFormatConverter> converter;
    if (!convertToPbgra(source, converter, width, height))
        return {};
    Dib dib(static_cast<int>(width), static_cast<int>(height));
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, dib.bits())))
        return {};
    return dib;
}

// The pixels of a bitmap source in 24 bits a pixel, read a band of rows at a time so that the picture is never
// held in 32 bits as well; nothing when some pixel lets what lies under it show (an empty bitmap when the source
// cannot be read).
std::optional<Dib> toOpaqueDib(IWICBitmapSource& source)
{
    UINT width = 0, height = 0;
    ComPtr<IWICFormatConverter> converter;
    if (!convertToPbgra(source, converter, width, height))
        return Dib();
    constexpr UINT kBandRows = 64;
    std::vector<std::uint32_t> band(static_cast<std::size_t>(width) * kBandRows);
    Dib dib(static_cast<int>(width), static_cast<int>(height), 24);
    for (UINT top = 0; top < height; top += kBandRows) {
        const UINT rows = std::min(kBandRows, height - top);
        const WICRect rect{0, static_cast<INT>(top), static_cast<INT>(width), static_cast<INT>(rows)};
        if (FAILED(converter->CopyPixels(&rect, width * 4, width * 4 * rows, reinterpret_cast<BYTE*>(band.data()))))
            return Dib();
        for (UINT y = 0; y < rows; ++y) {
            const std::uint32_t* from = band.data() + static_cast<std::size_t>(y) * width;
            BYTE* to = dib.bits() + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(dib.stride());
            for (UINT x = 0; x < width; ++x, to += 3) {
                if ((from[x] >> 24) != 0xFF)
                    return std::nullopt;
                to[0] = static_cast<BYTE>(from[x]);
                to[1] = static_cast<BYTE>(from[x] >> 8);
                to[2] = static_cast<BYTE>(from[x] >> 16);
            }
        }
    }
    return dib;
}

// Takes out the backdrop colour, the colour of the bottom-left pixel: those pixels become fully clear.
void keyOutBackdrop(Dib& dib)
{
    std::uint32_t* pixels = dib.pixels();
    const std::size_t count = static_cast<std::size_t>(dib.width()) * static_cast<std::size_t>(dib.height());
    const std::uint32_t backdrop = pixels[static_cast<std::size_t>(dib.height() - 1) * static_cast<std::size_t>(dib.width())] & 0xFFFFFFu;
    for (std::size_t i = 0; i < count; ++i) {
        if ((pixels[i] & 0xFFFFFFu) == backdrop)
            pixels[i] = 0;
    }
}

// The picture file's first frame: opaque in 24 bits a pixel, with its backdrop taken out or with pixels that let
// what lies under them show in 32 bits; an empty bitmap when the file cannot be read.
Dib decode(std::string_view bytes, bool transparent)
{
    if (bytes.empty())
        return {};
    IWICImagingFactory& factory = imagingFactory();
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(factory.CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory.CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetFrame(0, frame.out())))
        return {};
    if (!transparent) {
        if (std::optional<Dib> opaque = toOpaqueDib(*frame.get()))
            return std::move(*opaque);
    }
    Dib dib = toDib(*frame.get());
    if (dib.empty())
        return dib;
    if (transparent)
        keyOutBackdrop(dib);
    dib.setHasAlpha(true);
    return dib;
}

Dib smoothed(const Dib& original, Size size)
{
    ComPtr<IWICBitmap> bitmap;
    ComPtr<IWICFormatConverter> converter;
    ComPtr<IWICBitmapScaler> scaler;
    IWICImagingFactory& factory = imagingFactory();
    const UINT stride = static_cast<UINT>(original.stride());
    // An opaque original is scaled as premultiplied BGRA all the same, read through a converter row by row: the
    // scaler then works on the very pixels it always did.
    if (FAILED(factory.CreateBitmapFromMemory(static_cast<UINT>(original.width()), static_cast<UINT>(original.height()),
                                              original.bitsPerPixel() == 24 ? GUID_WICPixelFormat24bppBGR
                                                                            : GUID_WICPixelFormat32bppPBGRA,
                                              stride, stride * static_cast<UINT>(original.height()), original.bits(),
                                              bitmap.out())) ||
        FAILED(factory.CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(bitmap.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(factory.CreateBitmapScaler(scaler.out())) ||
        FAILED(scaler->Initialize(converter.get(), static_cast<UINT>(size.width), static_cast<UINT>(size.height),
                                  WICBitmapInterpolationModeFant)))
        return {};
    if (!original.hasAlpha()) {
        if (std::optional<Dib> opaque = toOpaqueDib(*scaler.get()))
            return std::move(*opaque);
    }
    Dib dib = toDib(*scaler.get());
    dib.setHasAlpha(true);
    return dib;
}

std::string resourceName(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c == '@' ? '_' : static_cast<char>(std::toupper(c)); });
    return upper;
}

// The largest variant looked for beside a picture.
constexpr int kLargestFactor = 4;

std::string variantName(const std::string& resource, int factor)
{
    return factor == 1 ? resource : resource + "@" + std::to_string(factor) + "x";
}

} // namespace

Dib::Dib(int width, int height, int bitsPerPixel) : width_(width), height_(height), bitsPerPixel_(bitsPerPixel)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first, as WIC gives them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!bitmap_)
        throwLastError("CreateDIBSection");
}

Dib::~Dib()
{
    if (bitmap_)
        DeleteObject(bitmap_);
}

Dib::Dib(Dib&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), bits_(std::exchange(other.bits_, nullptr)), width_(other.width_),
      height_(other.height_), bitsPerPixel_(other.bitsPerPixel_), hasAlpha_(other.hasAlpha_)
{
}

Dib& Dib::operator=(Dib&& other) noexcept
{
    if (this != &other) {
        if (bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        bits_ = std::exchange(other.bits_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        bitsPerPixel_ = other.bitsPerPixel_;
        hasAlpha_ = other.hasAlpha_;
    }
    return *this;
}

PictureSource resourcePictures()
{
    return [](const std::string& name) -> PictureBytes {
        const HMODULE module = GetModuleHandleW(nullptr);
        HRSRC found = FindResourceW(module, winapi::toUtf16(resourceName(name)).c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(module, found);
        const void* bytes = loaded ? LockResource(loaded) : nullptr;
        if (!bytes)
            return {};
        // A resource stays where it is for as long as the executable is loaded.
        return PictureBytes::kept(std::string_view(static_cast<const char*>(bytes), SizeofResource(module, found)));
    };
}

GdiPaintCache::GdiPaintCache(PictureSource pictures) : source_(std::move(pictures))
{
    memoryDc_ = CreateCompatibleDC(nullptr);
    if (!memoryDc_)
        throwLastError("CreateCompatibleDC");
}

GdiPaintCache::~GdiPaintCache()
{
    DeleteDC(memoryDc_);
    for (auto& [key, font] : fonts_)
        DeleteObject(font);
}

HFONT GdiPaintCache::font(const Font& font)
{
    FontKey key{font.family, font.pixelSize, font.bold};
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        LOGFONTW description{};
        // A negative height asks for the em, as a pixel size means, not the cell.
        description.lfHeight = -font.pixelSize;
        description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
        // Any character set the face has: the faces carry Cyrillic, and naming one set would make the system
        // pick another face for the Latin captions.
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfOutPrecision = OUT_TT_PRECIS;
        description.lfQuality = ANTIALIASED_QUALITY;
        const std::wstring face = winapi::toUtf16(font.family);
        face.copy(description.lfFaceName, LF_FACESIZE - 1);
        HFONT made = CreateFontIndirectW(&description);
        if (!made)
            throwLastError("CreateFontIndirectW");
        it = fonts_.emplace(std::move(key), made).first;
    }
    return it->second;
}

Size GdiPaintCache::textSize(std::string_view text, const Font& font)
{
    std::string key = font.family;
    key.append(1, '\0').append(std::to_string(font.pixelSize)).append(font.bold ? "b" : "r").append(1, '\0').append(text);
    if (const Size* kept = sizes_.find(key))
        return *kept;
    const HGDIOBJ old = SelectObject(memoryDc_, this->font(font));
    const std::wstring wide = winapi::toUtf16(text);
    SIZE extent{};
    GetTextExtentPoint32W(memoryDc_, wide.c_str(), static_cast<int>(wide.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(memoryDc_, &metrics);
    SelectObject(memoryDc_, old);
    const Size size{static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
    const std::size_t cost = key.capacity();
    return sizes_.insert(std::move(key), size, cost);
}

const Dib& GdiPaintCache::picture(const Picture& picture, bool transparent)
{
    auto key = std::make_pair(picture.resource, transparent);
    auto it = pictures_.find(key);
    if (it == pictures_.end()) {
        it = pictures_.emplace(std::move(key), decode(source_(picture.resource).bytes(), transparent)).first;
    }
    return it->second;
}

const std::vector<int>& GdiPaintCache::factorsOf(const std::string& resource)
{
    auto it = factors_.find(resource);
    if (it == factors_.end()) {
        // Finding a resource reads only the executable's table of them, not the picture's pages.
        std::vector<int> factors;
        for (int factor = 2; factor <= kLargestFactor; ++factor) {
            if (!source_(variantName(resource, factor)).bytes().empty())
                factors.push_back(factor);
        }
        it = factors_.emplace(resource, std::move(factors)).first;
    }
    return it->second;
}

const Dib& GdiPaintCache::scaled(const Picture& picture, bool transparent, Size size)
{
    const bool ownSize = picture.size.width == size.width && picture.size.height == size.height;
    if (ownSize || picture.size.width <= 0 || picture.size.height <= 0) {
        const Dib& original = this->picture(picture, transparent);
        if (original.empty() || (original.width() == size.width && original.height() == size.height))
            return original;
    }
    std::string key = picture.resource;
    key.append(transparent ? "/t/" : "/o/").append(std::to_string(size.width)).append("x").append(std::to_string(size.height));
    if (const Dib* kept = scaled_.find(key))
        return *kept;
    const double scale = picture.size.width > 0 && picture.size.height > 0
                             ? std::max(static_cast<double>(size.width) / picture.size.width,
                                        static_cast<double>(size.height) / picture.size.height)
                             : 1.0;
    // Drawn smaller than itself (the farther barrels of the strip), a picture needs no variant looked for.
    const int factor = scale <= 1.0 ? 1 : pictureFactor(scale, factorsOf(picture.resource));
    // A variant is decoded only to make the sizes drawn from it: kept, the large ones would stay in memory beside
    // the sizes made from them. The picture itself is decoded only when no variant serves.
    Dib made;
    if (factor != 1)
        made = decode(source_(variantName(picture.resource, factor)).bytes(), transparent);
    if (made.empty()) {
        const Dib& original = this->picture(picture, transparent);
        if (original.empty() || (original.width() == size.width && original.height() == size.height))
            return original;
        made = smoothed(original, size);
    } else if (made.width() != size.width || made.height() != size.height) {
        made = smoothed(made, size);
    }
    const std::size_t cost = made.bytes();
    return scaled_.insert(std::move(key), std::move(made), cost);
}

} // namespace platform
