// Help instances as the help manager's own files see them: their help tables, the
// windows associated with them, and showing a panel. Not for other platform code.
#ifndef PELORIN_PM_INTERNAL_HELPINSTANCE_H
#define PELORIN_PM_INTERNAL_HELPINSTANCE_H

#include <optional>

#include "pm/pmres.h"

namespace pm {

bool is_help_instance(HWND hwnd);
// The window that carries the association for hwnd: hwnd or its nearest parent that
// is associated with a help instance, else the same for its owner; 0 when none is.
HWND associated_window(HWND hwnd);
HWND help_instance_of(HWND associated);

// The window that help was last given for (or, before that, associated last): what
// keys help, extended help and errors refer to. 0 when it is gone.
HWND help_current_window(HWND instance);
void set_help_current_window(HWND instance, HWND window);

// The instance's help table entry for a window id, and a subtable's panel for an item
// (0: the subtable has none).
std::optional<HELPTITEM> help_table_entry(HWND instance, USHORT window_id);
USHORT help_subtable_panel(HWND instance, USHORT subtable, USHORT item);

// The help manager's requests, run on the thread that asks (helprequest.cpp).
void request_help(HWND instance, HWND window, USHORT table_id, SHORT context, USHORT item);
void request_keys_help(HWND instance);
void request_extended_help(HWND instance);

}  // namespace pm

#endif
