// The preview's window system under the real (or Wine's) GDI: the program plays in a child window over a host's
// client area of any size, the table scaled to fit it with the background filling it, errors as lines rather than
// boxes, and the end of the host's window as the end of the run. The host is a window of this process: Wine
// shows no painting of one process in another's window, so the screenshot of a host in another process, which
// the black-box test takes, would stay black under it.
#include "app/program.h"
#include "core/application.h"
#include "core/os_path.h"
#include "core/timer.h"
#include "headless/memory_files.h"
#include "headless/recording_audio.h"
#include "store/settings_file.h"
#include "win32/gdi_paint_cache.h"
#include "win32/preview_window_system.h"
#include "win32/win32_event_loop.h"

#include "support/source_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A top-level window of the client size given, standing in for the settings page's little monitor.
class HostWindow {
public:
    HostWindow(int width, int height, int left = 0, int top = 0)
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = L"PreviewHost";
        RegisterClassExW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, left, top, width, height, nullptr,
                                nullptr, wc.hInstance, nullptr);
    }
    ~HostWindow()
    {
        if (IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

struct Rgb {
    int r, g, b;
};

// What the host's window shows, read back from it.
class Shot {
public:
    explicit Shot(HWND hwnd)
    {
        RECT client{};
        GetClientRect(hwnd, &client);
        width_ = client.right;
        height_ = client.bottom;
        platform::Dib dib(width_, height_);
        const HDC window = GetDC(hwnd);
        const HDC memory = CreateCompatibleDC(window);
        const HGDIOBJ old = SelectObject(memory, dib.handle());
        BitBlt(memory, 0, 0, width_, height_, window, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        ReleaseDC(hwnd, window);
        pixels_.assign(dib.pixels(), dib.pixels() + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    }

    Rgb at(int x, int y) const
    {
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    // The mean colour of a rectangle.
    Rgb mean(int left, int top, int width, int height) const
    {
        long r = 0, g = 0, b = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const Rgb c = at(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
            }
        }
        const long n = static_cast<long>(width) * height;
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// The fur's dark orange and brown, and not the host's black.
bool isFur(Rgb c)
{
    return c.r > c.b + 10 && c.r >= c.g && c.r < 250;
}

// The warm light colour of the ticket, or of the panel or a result window over it.
bool isPaper(Rgb c)
{
    return c.r > 150 && c.g > 110 && c.r >= c.b;
}

std::string colourText(Rgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

const std::string kSettings = "0\r\n0\r\n0\r\n1500\r\n0\r\n\xF0\xF3\xE1\r\n10\r\n";

// The program in the preview's window system over a host window, as varnika.scr /p runs it.
class PreviewRun {
public:
    explicit PreviewRun(HWND host) : windows(readPictureFile, host)
    {
        const std::filesystem::path executable = std::filesystem::temp_directory_path() / "varnika-preview" / "varnika.scr";
        files->contents[store::settingsPath(platform::fromOsPath(executable.parent_path()))] = kSettings;
        platform::Application::Environment environment{{"/S"}, executable, {",", ":"}};
        environment.files = files;
        environment.printLine = [this](std::string_view line) { lines.emplace_back(line); };
        environment.printError = [this](std::string_view line) { errors.emplace_back(line); };
        environment.instances = platform::Instances::Preview;
        application = std::make_unique<platform::Application>(loop, windows, audio, std::move(environment));
        windows.onHostGone([this] { application->terminate(); });
    }

    // Runs the program until the action, due after the time given, has ended it.
    void runThen(unsigned ms, const std::function<void()>& action)
    {
        Program program(*application);
        platform::Timer then(loop, ms, [&] {
            action();
            application->terminate();
        });
        then.setEnabled(true);
        application->run();
    }

    platform::Win32EventLoop loop;
    platform::PreviewWindowSystem windows;
    platform::RecordingAudio audio;
    std::shared_ptr<platform::MemoryFiles> files = std::make_shared<platform::MemoryFiles>();
    std::vector<std::string> lines;
    std::vector<std::string> errors;
    std::unique_ptr<platform::Application> application;
};

// Paints what is due now, as the loop would before its next wait.
void paintNow(HWND hwnd)
{
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

TEST(PreviewWindowSystemTest, TheTableFillsHostsOfAnySizeScaledAndCentred)
{
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"the settings page's monitor", 152, 112},
        {"wider than the table", 300, 112},
        {"taller than the table", 152, 200},
        {"a daemon's window", 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostWindow host(c.width, c.height);
        PreviewRun run(host.hwnd());
        std::unique_ptr<Shot> shot;
        run.runThen(1000, [&] {
            paintNow(host.hwnd());
            shot = std::make_unique<Shot>(host.hwnd());
        });
        ASSERT_TRUE(shot);
        // The fur to every corner, the bars beside the table included.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {1, 1}, {c.width - 2, 1}, {1, c.height - 2}, {c.width - 2, c.height - 2}}) {
            EXPECT_TRUE(isFur(shot->at(x, y))) << "at " << x << "," << y << ": " << colourText(shot->at(x, y));
        }
        // The ticket's place (design 300,420 to 740,680) on the table fitted into the host, centred.
        const double scale = std::min(c.width / 1024.0, c.height / 768.0);
        const int left = static_cast<int>((c.width - 1024 * scale) / 2), top = static_cast<int>((c.height - 768 * scale) / 2);
        const Rgb ticket = shot->mean(left + static_cast<int>(320 * scale), top + static_cast<int>(440 * scale),
                                      static_cast<int>(400 * scale), static_cast<int>(220 * scale));
        EXPECT_TRUE(isPaper(ticket)) << colourText(ticket);
        // Beside the table's left edge, in the bar where there is one: a table drawn at its own size from the
        // corner would show its ticket there.
        EXPECT_TRUE(isFur(shot->at(left / 2, c.height / 2))) << colourText(shot->at(left / 2, c.height / 2));
    }
}

TEST(PreviewWindowSystemTest, AHostLargerThanAMonitorShowsTheTableInItsMiddleAndAPlainSurround)
{
    // At 4000 x 3000 the table is drawn alone, as large as a 3840 x 2160 monitor's pixels allow: 3325 x 2494 from
    // (337,253). The host stands so that this corner is in the middle of the screen, which shows the host's pixels
    // from (0,0) to (849,637).
    const int left = 337, top = 253;
    HostWindow host(4000, 3000, 512 - left, 384 - top);
    PreviewRun run(host.hwnd());
    std::unique_ptr<Shot> shot;
    run.runThen(1000, [&] {
        paintNow(host.hwnd());
        shot = std::make_unique<Shot>(host.hwnd());
    });
    ASSERT_TRUE(shot);
    const auto isSurround = [](Rgb c) { return c.r == 40 && c.g == 17 && c.b == 4; };
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{2, 2}, {800, 2}, {2, 600}, {left - 6, top + 6}, {left + 6, top - 6}})
        EXPECT_TRUE(isSurround(shot->at(x, y))) << "at " << x << "," << y << ": " << colourText(shot->at(x, y));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{left + 6, top + 6}, {left + 20, top + 200}, {left + 6, 630}})
        EXPECT_TRUE(isFur(shot->at(x, y))) << "at " << x << "," << y << ": " << colourText(shot->at(x, y));
}

TEST(PreviewWindowSystemTest, TheRunEndsWhenTheHostWindowIsDestroyed)
{
    HostWindow host(152, 112);
    PreviewRun run(host.hwnd());
    const HWND child = run.windows.hwnd();
    ASSERT_EQ(GetParent(child), host.hwnd());
    bool endedWithHost = false;
    run.runThen(300, [&] {
        DestroyWindow(host.hwnd());
        endedWithHost = run.application->terminated();
    });
    EXPECT_TRUE(endedWithHost);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(run.windows.hwnd(), nullptr);
}

TEST(PreviewWindowSystemTest, AnErrorIsALineNotABox)
{
    HostWindow host(152, 112);
    PreviewRun run(host.hwnd());
    // A settings file that is not there stops the engine at its start, which would show the error box.
    run.files->contents.clear();
    run.runThen(300, [] {});
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0].rfind("Varnika: ", 0), 0u) << run.errors[0];
}

} // namespace
