// Watches a rectangle of the X screen for some seconds and prints when its pixels changed, then how many
// changes came per second between the first and the last: a test counts the moves of the draw by the move
// caption this way, without asking the program. Usage: screen_changes X Y WIDTH HEIGHT SECONDS [WAIT]
// With WAIT, the SECONDS count from the first change, waited for up to WAIT seconds: a program that a busy
// machine starts late is then watched as long as one started at once.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The rectangle's pixels as bytes, or nothing when the screen could not be read.
std::vector<char> grab(Display* display, int x, int y, unsigned width, unsigned height)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, width, height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<char> bytes(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * height);
    XDestroyImage(image);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: screen_changes X Y WIDTH HEIGHT SECONDS [WAIT]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const auto width = static_cast<unsigned>(std::atoi(argv[3]));
    const auto height = static_cast<unsigned>(std::atoi(argv[4]));
    const std::chrono::duration<double> watch(std::atof(argv[5]));
    const bool fromFirstChange = argc == 7;
    const std::chrono::duration<double> wait(fromFirstChange ? std::atof(argv[6]) : 0.0);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen_changes: no display\n");
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::vector<char> last = grab(display, x, y, width, height);
    std::vector<double> changes;
    // Polling every 10 ms sees each move of any pace the dialog offers but the fastest.
    // Until the first change the watch ends WAIT seconds from the start; from it, SECONDS after it.
    Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(fromFirstChange ? wait : watch);
    for (Clock::time_point next = start; Clock::now() < end;) {
        next += std::chrono::milliseconds(10);
        std::this_thread::sleep_until(next);
        std::vector<char> now = grab(display, x, y, width, height);
        if (now != last) {
            const Clock::time_point at = Clock::now();
            if (fromFirstChange && changes.empty())
                end = at + std::chrono::duration_cast<Clock::duration>(watch);
            changes.push_back(std::chrono::duration<double>(at - start).count());
            last = std::move(now);
        }
    }
    XCloseDisplay(display);

    std::printf("changes at (s):");
    for (double at : changes)
        std::printf(" %.3f", at);
    const double rate = changes.size() > 1 ? static_cast<double>(changes.size() - 1) / (changes.back() - changes.front()) : 0.0;
    std::printf("\nper second: %.3f\n", rate);
    return 0;
}
