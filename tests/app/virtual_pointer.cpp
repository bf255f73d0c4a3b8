// A mouse for a wlroots compositor that has none (a headless sway): moves and clicks through the compositor's
// virtual pointer protocol, for the tests of the program in a Wayland session.
//
//   virtual_pointer WIDTH HEIGHT
//
// WIDTH x HEIGHT is the size of the output layout. The pointer lives as long as the program, as a mouse stays
// plugged in, and takes one step a line from standard input: "to X Y" (move to that point), "by DX DY" (move by
// that much), "click" (the primary button down and up), "right" (the secondary one). It answers each with a line
// once the compositor has it: "done", or what was wrong.
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The two interfaces of the protocol, as its description gives them; the program needs no generated code.
extern const wl_interface virtualPointerInterface;

const wl_interface* createTypes[] = {&wl_seat_interface, &virtualPointerInterface};
const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", nullptr},
};
const wl_interface managerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};

const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},      {"motion_absolute", "uuuuu", noTypes}, {"button", "uuu", noTypes},
    {"axis", "uuf", noTypes},        {"frame", "", noTypes},                {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes},    {"axis_discrete", "uufi", noTypes},    {"destroy", "", noTypes},
};
const wl_interface virtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, nullptr};

enum Request : uint32_t { Motion = 0, MotionAbsolute = 1, Button = 2, Frame = 4, Destroy = 8 };
constexpr uint32_t leftButton = 0x110, rightButton = 0x111; // BTN_LEFT, BTN_RIGHT

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, "wl_seat") == 0)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, managerInterface.name) == 0)
        globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
}

void globalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {global, globalRemove};

uint32_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: virtual_pointer WIDTH HEIGHT, then a step a line: to X Y | by DX DY | click | right\n");
        return 2;
    }
    const uint32_t width = static_cast<uint32_t>(std::atoi(argv[1])), height = static_cast<uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.seat || !globals.manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    auto* pointer = wl_proxy_marshal_constructor(globals.manager, 0, &virtualPointerInterface, globals.seat, nullptr);
    wl_display_roundtrip(display);

    char line[256];
    while (std::fgets(line, sizeof line, stdin)) {
        char step[16] = "";
        int a = 0, b = 0;
        const int fields = std::sscanf(line, "%15s %d %d", step, &a, &b);
        const std::string name = step;
        if (name == "to" && fields == 3) {
            wl_proxy_marshal(pointer, MotionAbsolute, now(), static_cast<uint32_t>(a), static_cast<uint32_t>(b), width,
                             height);
        } else if (name == "by" && fields == 3) {
            wl_proxy_marshal(pointer, Motion, now(), wl_fixed_from_int(a), wl_fixed_from_int(b));
        } else if (name == "click" || name == "right") {
            const uint32_t button = name == "click" ? leftButton : rightButton;
            wl_proxy_marshal(pointer, Button, now(), button, 1u);
            wl_proxy_marshal(pointer, Frame);
            wl_proxy_marshal(pointer, Button, now(), button, 0u);
        } else {
            std::printf("not a step: %s", line);
            std::fflush(stdout);
            continue;
        }
        wl_proxy_marshal(pointer, Frame);
        if (wl_display_roundtrip(display) < 0) {
            std::printf("the compositor has gone\n");
            return 1;
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    wl_proxy_marshal(pointer, Destroy);
    wl_proxy_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
