// A plain X window of a given place, size and colour, as a screensaver daemon or a preview gives a hack to draw
// into. Prints the window's id once it is on screen, then lives until it is killed.
//
//   plain_window WIDTHxHEIGHT+X+Y RRGGBB
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    unsigned width = 0, height = 0;
    int x = 0, y = 0;
    unsigned long colour = 0;
    if (argc != 3 || std::sscanf(argv[1], "%ux%u+%d+%d", &width, &height, &x, &y) != 4 ||
        std::sscanf(argv[2], "%lx", &colour) != 1) {
        std::fprintf(stderr, "usage: plain_window WIDTHxHEIGHT+X+Y RRGGBB\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "plain_window: no display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0, colour);
    // No window manager places it elsewhere: it stands where asked, without a frame.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, window, CWOverrideRedirect, &attributes);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    std::printf("%lu\n", window);
    std::fflush(stdout);
    for (;;)
        pause();
}
