/* Reports, with the moment it saw them, what other X clients put on the screen,
 * one line each on standard output, for the benchmark to read:
 *
 *   xwatch launch [--hold] PROGRAM [ARG...]
 *       starts PROGRAM, waits for its first window to be mapped and to show a
 *       painted frame (contents of more than one colour), then stops PROGRAM;
 *       with --hold, only once standard input has a line or ends, so that a
 *       profiler can be asked for its counts first:
 *         start <monotonic ns> <pid>
 *         map <monotonic ns> <window>
 *         frame <monotonic ns> <window>
 *
 *   xwatch watch [WINDOW...]
 *       until killed, every rectangle drawn into the windows (DAMAGE) and every
 *       pointer button (XInput 2 raw events, so also those sent with XTEST):
 *         damage <monotonic ns> <realtime ns> <window> <x> <y> <width> <height>
 *         press|release <monotonic ns> <realtime ns> <button>
 *
 * Times are taken when the event is read; the watcher sleeps in between, so
 * they trail the server by microseconds.
 */

#define _POSIX_C_SOURCE 200809L

#include <inttypes.h>
#include <poll.h>
#include <signal.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

enum { LaunchTimeoutMs = 60000, MaxWindows = 256 };

static int64_t now_ns(clockid_t clock)
{
    struct timespec now;
    clock_gettime(clock, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static void fail(const char* what)
{
    fprintf(stderr, "xwatch: %s\n", what);
    exit(1);
}

static xcb_connection_t* connect_display(xcb_screen_t** screen)
{
    int number = 0;
    xcb_connection_t* connection = xcb_connect(NULL, &number);
    if (xcb_connection_has_error(connection))
        fail("cannot open the display");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; number > 0; --number)
        xcb_screen_next(&screens);
    *screen = screens.data;
    return connection;
}

static uint8_t damage_events(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        NULL));
    return damage->first_event;
}

static void select_events(xcb_connection_t* connection, xcb_window_t window, uint32_t mask)
{
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

/* Waits for the next event at most until `deadline` (monotonic ns); NULL when
 * the time is up. */
static xcb_generic_event_t* next_event(xcb_connection_t* connection, int64_t deadline)
{
    for (;;) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (event)
            return event;
        if (xcb_connection_has_error(connection))
            fail("lost the display");
        const int64_t left = deadline - now_ns(CLOCK_MONOTONIC);
        if (left <= 0)
            return NULL;
        struct pollfd display = {.fd = xcb_get_file_descriptor(connection), .events = POLLIN};
        poll(&display, 1, (int)(left / 1000000) + 1);
    }
}

/* -- launch ----------------------------------------------------------------- */

struct tracked
{
    xcb_window_t window;
    bool client; /* mapped, and named by its program (WM_CLASS): not a frame */
};

static struct tracked tracked[MaxWindows];
static int tracked_count;

static struct tracked* find(xcb_window_t window)
{
    for (int i = 0; i < tracked_count; ++i)
        if (tracked[i].window == window)
            return &tracked[i];
    return NULL;
}

static bool has_class(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), NULL);
    const bool named = property && xcb_get_property_value_length(property) > 0;
    free(property);
    return named;
}

static bool is_viewable(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), NULL);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

/* True when the window's contents hold more than one colour. */
static bool shows_something(xcb_connection_t* connection, xcb_window_t window, uint16_t width,
                            uint16_t height)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
        NULL);
    if (!image)
        return false;
    const uint8_t* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    bool varied = false;
    for (int at = 4; at + 4 <= length && !varied; at += 4)
        varied = memcmp(data, data + at, 3) != 0;
    free(image);
    return varied;
}

static void on_created(xcb_connection_t* connection, const xcb_create_notify_event_t* created,
                       int64_t seen)
{
    if (created->override_redirect || tracked_count == MaxWindows || find(created->window))
        return;
    tracked[tracked_count++] = (struct tracked){.window = created->window};
    select_events(connection, created->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    /* Mapped before the selection took effect: its MapNotify went past us. */
    if (is_viewable(connection, created->window) && has_class(connection, created->window)) {
        tracked[tracked_count - 1].client = true;
        printf("map %" PRId64 " %u\n", seen, created->window);
    }
}

static void on_mapped(xcb_connection_t* connection, const xcb_map_notify_event_t* mapped,
                      int64_t seen)
{
    struct tracked* window = find(mapped->window);
    if (!window || window->client || mapped->override_redirect ||
        !has_class(connection, mapped->window))
        return;
    window->client = true;
    printf("map %" PRId64 " %u\n", seen, mapped->window);
}

/* True once the damaged window shows its first frame. */
static bool on_damaged(xcb_connection_t* connection, uint8_t damage_notify,
                       const xcb_damage_notify_event_t* damaged, int64_t seen)
{
    const struct tracked* window = find(damaged->drawable);
    if (!window || !window->client)
        return false;
    /* Later drawing already on its way counts for this look at the contents. */
    xcb_generic_event_t* event;
    while ((event = xcb_poll_for_event(connection))) {
        if ((event->response_type & 0x7f) == damage_notify &&
            ((xcb_damage_notify_event_t*)event)->drawable == damaged->drawable)
            seen = now_ns(CLOCK_MONOTONIC);
        free(event);
    }
    if (!shows_something(connection, damaged->drawable, damaged->geometry.width,
                         damaged->geometry.height))
        return false;
    printf("frame %" PRId64 " %u\n", seen, damaged->drawable);
    return true;
}

/* Returns once standard input has a line or ends. */
static void wait_for_go_ahead(void)
{
    int character;
    do
        character = getchar();
    while (character != '\n' && character != EOF);
}

static int launch(char** program, bool hold)
{
    xcb_screen_t* screen;
    xcb_connection_t* connection = connect_display(&screen);
    const uint8_t damage_notify = damage_events(connection) + XCB_DAMAGE_NOTIFY;
    select_events(connection, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));

    const int64_t start = now_ns(CLOCK_MONOTONIC);
    const pid_t child = fork();
    if (child < 0)
        fail("cannot start the program");
    if (child == 0) {
        close(xcb_get_file_descriptor(connection));
        execvp(program[0], program);
        _exit(127);
    }
    printf("start %" PRId64 " %d\n", start, (int)child);

    const int64_t deadline = start + (int64_t)LaunchTimeoutMs * 1000000;
    bool shown = false;
    xcb_generic_event_t* event;
    while (!shown && (event = next_event(connection, deadline))) {
        const int64_t seen = now_ns(CLOCK_MONOTONIC);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY)
            on_created(connection, (xcb_create_notify_event_t*)event, seen);
        else if (type == XCB_MAP_NOTIFY)
            on_mapped(connection, (xcb_map_notify_event_t*)event, seen);
        else if (type == damage_notify)
            shown = on_damaged(connection, damage_notify, (xcb_damage_notify_event_t*)event, seen);
        free(event);
        fflush(stdout);
    }
    if (shown && hold)
        wait_for_go_ahead();
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    xcb_disconnect(connection);
    if (!shown)
        fail("the program showed no frame in time");
    return 0;
}

/* -- watch ------------------------------------------------------------------ */

static uint8_t select_raw_buttons(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection, &xcb_input_id);
    if (!input || !input->present)
        fail("the X server has no XInput extension");
    free(xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2),
                                          NULL));
    struct
    {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask = {{XCB_INPUT_DEVICE_ALL_MASTER, 1},
              XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
                  XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
    xcb_input_xi_select_events(connection, root, 1, &mask.head);
    return input->major_opcode;
}

static int watch(char** windows)
{
    xcb_screen_t* screen;
    xcb_connection_t* connection = connect_display(&screen);
    const uint8_t damage_notify = damage_events(connection) + XCB_DAMAGE_NOTIFY;
    for (; *windows; ++windows)
        xcb_damage_create(connection, xcb_generate_id(connection),
                          (xcb_window_t)strtoul(*windows, NULL, 0),
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    const uint8_t input = select_raw_buttons(connection, screen->root);
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
    printf("ready\n");
    fflush(stdout);

    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(connection))) {
        const int64_t seen = now_ns(CLOCK_MONOTONIC);
        const uint8_t type = event->response_type & 0x7f;
        if (type == damage_notify) {
            const xcb_damage_notify_event_t* damaged = (xcb_damage_notify_event_t*)event;
            printf("damage %" PRId64 " %" PRId64 " %u %d %d %u %u\n", seen, now_ns(CLOCK_REALTIME),
                   damaged->drawable, damaged->area.x, damaged->area.y, damaged->area.width,
                   damaged->area.height);
        } else if (type == XCB_GE_GENERIC && ((xcb_ge_generic_event_t*)event)->extension == input) {
            const xcb_input_raw_button_press_event_t* button =
                (xcb_input_raw_button_press_event_t*)event;
            if (button->event_type == XCB_INPUT_RAW_BUTTON_PRESS ||
                button->event_type == XCB_INPUT_RAW_BUTTON_RELEASE)
                printf("%s %" PRId64 " %" PRId64 " %u\n",
                       button->event_type == XCB_INPUT_RAW_BUTTON_PRESS ? "press" : "release", seen,
                       now_ns(CLOCK_REALTIME), button->detail);
        }
        free(event);
        fflush(stdout);
    }
    return 1;
}

int main(int argc, char** argv)
{
    if (argc >= 4 && strcmp(argv[1], "launch") == 0 && strcmp(argv[2], "--hold") == 0)
        return launch(argv + 3, true);
    if (argc >= 3 && strcmp(argv[1], "launch") == 0)
        return launch(argv + 2, false);
    if (argc >= 2 && strcmp(argv[1], "watch") == 0)
        return watch(argv + 2);
    fprintf(stderr, "usage: xwatch launch [--hold] PROGRAM [ARG...] | xwatch watch [WINDOW...]\n");
    return 2;
}
