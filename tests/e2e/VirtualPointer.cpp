// A pointer device for a Wayland compositor that has none (headless sway):
// `virtual_pointer WIDTH HEIGHT` reads lines from standard input, "move X Y"
// (a place on the WIDTH × HEIGHT layout) and "press" / "release" (the left
// button), and answers each with "done" once the compositor has taken it in.
// The device lasts as long as the program.

#include "virtual-pointer-client-protocol.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <wayland-client.h>

namespace {

constexpr std::uint32_t LeftButton = 0x110; // BTN_LEFT

// Filled by announced during the first round trip in main; a member stays null if the compositor
// does not offer that interface.
struct Globals
{
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

// Called once for each global object of the compositor. The first seat is kept and later ones are
// passed over; both interfaces are bound at version 1.
void announced(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

// The listener needs an entry for this event even though nothing is done with it, because
// libwayland calls through the table.
void withdrawn(void*, wl_registry*, std::uint32_t)
{
}

// libwayland keeps the pointer to this table, so it has to outlive the registry.
constexpr wl_registry_listener RegistryListener = {announced, withdrawn};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: virtual_pointer WIDTH HEIGHT\n");
        return 2;
    }
    const auto width = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
    const auto height = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    // Returns once the compositor has answered everything sent so far, so all its globals have
    // been through announced by then.
    wl_display_roundtrip(display);
    // Only the manager is required; without a seat, null is passed on when the device is created.
    if (!globals.manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    // Makes sure that the device request has been handled before the first "done". That line
    // answers no command, so a caller must read it before sending any.
    wl_display_roundtrip(display);
    std::cout << "done" << std::endl;

    // Event times are counted, not measured: each command adds 10, so the third is stamped 30 and
    // times rise however fast the commands come.
    std::uint32_t time = 0;
    std::string command;
    while (std::cin >> command) {
        time += 10;
        if (command == "move") {
            std::uint32_t x = 0, y = 0;
            std::cin >> x >> y;
            // The place is given relative to the extent: 640 360 on a layout of 1280 × 720 is its
            // centre.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, time, x, y, width, height);
        } else if (command == "press" || command == "release") {
            zwlr_virtual_pointer_v1_button(pointer, time, LeftButton,
                                           command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            std::fprintf(stderr, "virtual_pointer: unknown command %s\n", command.c_str());
            return 2;
        }
        // The frame closes the group of events, and the round trip then waits until the compositor
        // has read it. Only after that may "done" be printed; endl flushes it to a waiting caller.
        zwlr_virtual_pointer_v1_frame(pointer);
        if (wl_display_roundtrip(display) < 0)
            return 1;
        std::cout << "done" << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
