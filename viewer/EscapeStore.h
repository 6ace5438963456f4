// The escape store: the one first-in, first-out store of the viewer process that
// holds, in report order, what each marker byte of the display lines stands for.
// The report reader fills it; the print job reads it. It has no lock: the menu state
// lets only one of those threads use it at a time.
#ifndef PELORIN_VIEWER_ESCAPESTORE_H
#define PELORIN_VIEWER_ESCAPESTORE_H

#include <string>
#include <string_view>

// Makes the store empty, releasing whatever it still holds.
void init_queue();

// Stores a copy of `buf` (any bytes, any length, may be empty) at the newest end. 1
// when stored; 0 when there was no memory, and the store is then as it was.
int enqueue(std::string_view buf);

// Sets `buf` to the oldest entry and removes that entry; an empty store gives the
// empty string. Returns `buf`.
std::string &dequeue(std::string &buf);

#endif
