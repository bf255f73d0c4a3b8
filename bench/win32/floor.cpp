// The floor the screensaver is measured against on Windows: the least a program on the Windows API can do to
// show the same thing, a borderless full-screen window with the same background picture, decoded from the
// executable's resources as the screensaver decodes its pictures, and one caption that changes every pace,
// painted with GDI alone.
//
//   varnika_floor.exe [pace-ms]   (1500 by default)
#include <windows.h>
#include <wincodec.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr UINT_PTR captionTimer = 1;
// Where the table has its move caption, which the floor's caption stands for.
constexpr RECT captionRect{832, 544, 832 + 120, 544 + 24};

// Any failing HRESULT becomes an exception that names the step, while success codes such as
// S_FALSE pass. The code is printed as an unsigned decimal, so E_FAIL, 0x80004005, reads
// 2147500037.
void check(HRESULT result, const char* what)
{
    if (FAILED(result))
        throw std::runtime_error(std::string(what) + " failed: " + std::to_string(static_cast<unsigned long>(result)));
}

// A COM interface released at the end of its scope.
template <class T>
class Com {
public:
    Com() = default;
    // A copy would hold the same pointer without a reference of its own, and the interface would
    // be released twice.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com()
    {
        if (pointer_)
            pointer_->Release();
    }
    T* operator->() const { return pointer_; }
    T* get() const { return pointer_; }
    // For calls that write an interface pointer already counted for the caller. An earlier pointer
    // is not released here, so each holder is filled once.
    T** out() { return &pointer_; }

private:
    T* pointer_ = nullptr;
};

// The background picture: the PNG built into the executable, decoded by the Windows Imaging Component into a
// top-down 32-bit bitmap of its own size.
HBITMAP decodeBackground(int& width, int& height)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!resource)
        throw std::runtime_error("the background picture is not among the resources");
    // Resource memory belongs to the loaded module, so nothing here frees it.
    const auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(nullptr, resource)));
    const DWORD size = SizeofResource(nullptr, resource);

    Com<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                           reinterpret_cast<void**>(factory.out())),
          "CoCreateInstance(WICImagingFactory)");
    Com<IWICStream> stream;
    check(factory->CreateStream(stream.out()), "CreateStream");
    // The stream reads the resource bytes in place without copying them. The cast is needed only
    // because the parameter is not const.
    check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), size), "InitializeFromMemory");
    Com<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad, decoder.out()),
          "CreateDecoderFromStream");
    Com<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, frame.out()), "GetFrame");
    Com<IWICBitmapSource> converted;
    // Four bytes a pixel in blue, green, red order is how a 32-bit BI_RGB bitmap stores them, so
    // the pixels can be copied straight in.
    check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.get(), converted.out()), "WICConvertBitmapSource");
    UINT w = 0, h = 0;
    check(converted->GetSize(&w, &h), "GetSize");

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = static_cast<LONG>(w);
    // A negative height makes the first row in memory the top one, the order CopyPixels writes in.
    // A positive height would show the picture upside down.
    info.bmiHeader.biHeight = -static_cast<LONG>(h);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        throw std::runtime_error("CreateDIBSection failed");
    // Bitmap rows must be a multiple of four bytes, which 32-bit pixels always give: a width of
    // 1024 makes 4096 bytes with no padding.
    const UINT stride = w * 4;
    const HRESULT copied = converted->CopyPixels(nullptr, stride, stride * h, static_cast<BYTE*>(bits));
    // The bitmap is a plain handle that no destructor frees, so it is deleted before check throws.
    // On success it passes to the caller, who must delete it.
    if (FAILED(copied)) {
        DeleteObject(bitmap);
        check(copied, "CopyPixels");
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return bitmap;
}

class Floor {
public:
    Floor(int width, int height) : width_(width), height_(height)
    {
        // The picture is scaled to the screen once; every paint then copies the places it needs.
        int pictureWidth = 0, pictureHeight = 0;
        HBITMAP picture = decodeBackground(pictureWidth, pictureHeight);
        HDC screen = GetDC(nullptr);
        // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and a
        // bitmap compatible with it would have no colours.
        background_ = CreateCompatibleBitmap(screen, width_, height_);
        backgroundDc_ = CreateCompatibleDC(screen);
        HDC pictureDc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        SelectObject(backgroundDc_, background_);
        HGDIOBJ old = SelectObject(pictureDc, picture);
        SetStretchBltMode(backgroundDc_, HALFTONE);
        StretchBlt(backgroundDc_, 0, 0, width_, height_, pictureDc, 0, 0, pictureWidth, pictureHeight, SRCCOPY);
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(pictureDc, old);
        DeleteDC(pictureDc);
        DeleteObject(picture);

        LOGFONTW face{};
        // A negative height asks for characters 15 pixels high, where a positive one would measure
        // the whole cell.
        face.lfHeight = -15;
        face.lfWeight = FW_BOLD;
        face.lfCharSet = DEFAULT_CHARSET;
        face.lfQuality = ANTIALIASED_QUALITY;
        wcscpy(face.lfFaceName, L"Comic Sans MS");
        font_ = CreateFontIndirectW(&face);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;
    ~Floor()
    {
        DeleteObject(font_);
        // The DC goes before the bitmap that is still selected into it.
        DeleteDC(backgroundDc_);
        DeleteObject(background_);
    }

    void paint(HWND window)
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        const RECT& r = paint.rcPaint;
        // Copying the background over the update rectangle also wipes the previous caption, which
        // the transparent text would otherwise be drawn on top of.
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, backgroundDc_, r.left, r.top, SRCCOPY);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 255, 0));
        HGDIOBJ old = SelectObject(dc, font_);
        RECT box = captionRect;
        DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &box,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        EndPaint(window, &paint);
    }

    void nextMove(HWND window)
    {
        // The count rises before it is shown, so the first tick gives 1; until then the caption
        // has no number.
        caption_ = L"\u0425\u043e\u0434: " + std::to_wstring(++move_);
        // Only the 120 by 24 caption rectangle is marked, so a tick does not repaint the whole
        // screen.
        InvalidateRect(window, &captionRect, FALSE);
    }

private:
    int width_, height_;
    HBITMAP background_ = nullptr;
    HDC backgroundDc_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring caption_ = L"\u0425\u043e\u0434";
    int move_ = 0;
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that come before WM_CREATE; those fall to the default branch, which does
    // not use it.
    auto* floor = reinterpret_cast<Floor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE:
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing is done, since paint covers the whole update rectangle itself.
        return 1;
    case WM_PAINT:
        floor->paint(window);
        return 0;
    case WM_TIMER:
        if (wParam == captionTimer)
            floor->nextMove(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int run(int pace)
{
    check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx");
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // Built after COM is initialized, because its constructor decodes through it, and before the
    // window, which keeps a bare pointer to it.
    Floor floor(width, height);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.lpszClassName = L"VarnikaFloor";
    if (!RegisterClassExW(&windowClass))
        throw std::runtime_error("RegisterClassExW failed");
    HWND window = CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"varnika_floor", WS_POPUP | WS_VISIBLE,
                                  0, 0, width, height, nullptr, nullptr, windowClass.hInstance, &floor);
    if (!window)
        throw std::runtime_error("CreateWindowExW failed");
    SetTimer(window, captionTimer, static_cast<UINT>(pace), nullptr);

    MSG message;
    // Stops at 0, which WM_QUIT gives, and also at -1, which reports an error.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc > 1 ? std::atoi(argv[1]) : 1500);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnika_floor: %s\n", error.what());
        return 1;
    }
}
