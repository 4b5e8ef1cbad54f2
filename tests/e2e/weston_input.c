// A weston module for the end-to-end run: one seat with a keyboard, driven by the lines a test
// writes to a named pipe. A headless weston has no input devices at all, so without it no
// client there could ever be given a key.
//
// weston --backend=headless-backend.so --modules=/path/to/lantavue-weston-input.so, with
// LANTAVUE_WESTON_INPUT naming a FIFO. Each line is "key CODE STATE": a Linux input key code,
// STATE 1 pressed and 0 released. The shell gives the keyboard to each window it maps, as it
// would for a real keyboard.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <libweston/zalloc.h>

// Exported by libweston for its backends; the header that declares them is not installed.
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void weston_seat_release(struct weston_seat* seat);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]);

struct input {
  struct weston_seat seat;
  int fd;
  struct wl_event_source* source;
  char line[4096];
  size_t length;
  struct wl_listener destroy;
};

static void send_key(struct input* input, uint32_t code, int pressed) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  notify_key(&input->seat, &now, code,
             pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
             STATE_UPDATE_AUTOMATIC);
}

static void handle_line(struct input* input, char* line) {
  unsigned code;
  int state;
  if (sscanf(line, "key %u %d", &code, &state) == 2)
    send_key(input, code, state);
  else
    weston_log("lantavue input: unknown line '%s'\n", line);
}

static int readable(int fd, uint32_t mask, void* data) {
  struct input* input = data;
  (void)mask;
  for (;;) {
    const ssize_t got =
        read(fd, input->line + input->length, sizeof input->line - 1 - input->length);
    if (got <= 0)
      return 0;
    input->length += (size_t)got;
    char* start = input->line;
    char* end;
    while ((end = memchr(start, '\n', input->length - (size_t)(start - input->line)))) {
      *end = '\0';
      handle_line(input, start);
      start = end + 1;
    }
    input->length -= (size_t)(start - input->line);
    memmove(input->line, start, input->length);
    if (input->length == sizeof input->line - 1)
      input->length = 0; // a line longer than any command: dropped
  }
}

static void compositor_destroyed(struct wl_listener* listener, void* data) {
  struct input* input = wl_container_of(listener, input, destroy);
  (void)data;
  wl_event_source_remove(input->source);
  close(input->fd);
  weston_seat_release(&input->seat);
  free(input);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  const char* fifo = getenv("LANTAVUE_WESTON_INPUT");
  if (!fifo) {
    weston_log("lantavue input: LANTAVUE_WESTON_INPUT names no FIFO\n");
    return -1;
  }
  struct input* input = zalloc(sizeof *input);
  if (!input)
    return -1;
  // Opened for writing too, so that the pipe never reads as closed between two writers.
  input->fd = open(fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (input->fd < 0) {
    weston_log("lantavue input: cannot open %s\n", fifo);
    free(input);
    return -1;
  }
  weston_seat_init(&input->seat, compositor, "default");
  if (weston_seat_init_keyboard(&input->seat, NULL) < 0) {
    weston_seat_release(&input->seat);
    close(input->fd);
    free(input);
    return -1;
  }
  input->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), input->fd,
                                       WL_EVENT_READABLE, readable, input);
  input->destroy.notify = compositor_destroyed;
  wl_signal_add(&compositor->destroy_signal, &input->destroy);
  return 0;
}
