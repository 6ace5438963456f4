/* Asks a top-level window to close, as a window manager's close box does: sends it
 * WM_DELETE_WINDOW. The virtual display of the end-to-end tests has no window manager.
 * Usage: close_window WINDOW_ID (decimal, as xdotool prints it) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t atom(xcb_connection_t *c, const char *name) {
  xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  free(r);
  return a;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
    return 2;
  }
  xcb_connection_t *c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "%s: cannot open the display\n", argv[0]);
    return 1;
  }
  xcb_client_message_event_t event;
  memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = (xcb_window_t)strtoul(argv[1], NULL, 10);
  event.type = atom(c, "WM_PROTOCOLS");
  event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, event.window, XCB_EVENT_MASK_NO_EVENT, (const char *)&event);
  xcb_generic_error_t *error = xcb_request_check(c, sent);
  int status = error ? 1 : 0;
  if (error) fprintf(stderr, "%s: no window %s\n", argv[0], argv[1]);
  free(error);
  xcb_disconnect(c);
  return status;
}
