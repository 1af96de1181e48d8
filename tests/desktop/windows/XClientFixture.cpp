// A top-level X window for the running-window tests:
//   x-client-fixture INSTANCE CLASS normal|dock|skip-taskbar PID|none
// maps a window with that WM_CLASS, kind and _NET_WM_PID, prints its id and
// stays until it is killed.
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

// Exits with 2 on a wrong number of arguments and with 1 when the display or its EWMH atoms cannot
// be had.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s INSTANCE CLASS normal|dock|skip-taskbar PID|none\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for.
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_ewmh_connection_t ewmh;
    if (!xcb_ewmh_init_atoms_replies(&ewmh, xcb_ewmh_init_atoms(connection, &ewmh), nullptr)) return 1;
    xcb_screen_t* screen = ewmh.screens[screenNumber];
    xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);

    // WM_CLASS is two strings, each ended by a NUL: "calc" and "calc" make 10 bytes. The length is
    // passed on because the data has a NUL in its middle.
    std::string wmClass = std::string(argv[1]) + '\0' + argv[2] + '\0';
    xcb_icccm_set_wm_class(connection, window, std::uint32_t(wmClass.size()), wmClass.data());
    std::string kind = argv[3];
    if (kind == "dock") xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &ewmh._NET_WM_WINDOW_TYPE_DOCK);
    if (kind == "skip-taskbar") xcb_ewmh_set_wm_state(&ewmh, window, 1, &ewmh._NET_WM_STATE_SKIP_TASKBAR);
    if (std::string(argv[4]) != "none") xcb_ewmh_set_wm_pid(&ewmh, window, std::uint32_t(std::atoi(argv[4])));

    // The properties are set before the window is mapped, so the window manager finds them when it
    // first handles the window.
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("%u\n", window);
    // Into a pipe stdout is buffered, and the program does not exit by itself: without the flush
    // the reader would wait in vain for the id.
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) std::free(event);
    // Reached when the connection breaks, since xcb_wait_for_event then returns null.
    return 0;
}
