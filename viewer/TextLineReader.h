// The report's line reader: reads a file descriptor with the old desktop's text-mode
// rules, which Linux does not apply, and gives whole lines of any length.
//  - A line ends at a line feed; a carriage return directly before it goes with it.
//  - A NUL ends the text of its line.
//  - Bytes after the last line feed make a line if there is at least one.
//  - On a pipe, socket or character device the first 0x1A ends the input; the bytes
//    before it on its line still make the last line. On a regular file a 0x1A that
//    is the file's last byte is dropped, and any other 0x1A is an ordinary byte.
// A read error ends the input as end of file does. One reader per process.
#ifndef PELORIN_VIEWER_TEXTLINEREADER_H
#define PELORIN_VIEWER_TEXTLINEREADER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// Starts reading `fd` from its current position, dropping anything still buffered
// from an earlier descriptor. The caller keeps `fd` open and closes it. With
// `part_bytes`, a line longer than that may come in parts, so that a line of any
// length costs no more memory than a part.
void line_reader_open(int fd, size_t part_bytes = SIZE_MAX);

// Sets `line` to the next line, without its line end, and returns true; false at
// the end of the input. A line that comes in parts sets *goes_on for every part but
// its last (which may be empty); the parts joined are the line. `line` stays valid
// until the next call.
bool line_reader_next(std::string_view &line, bool *goes_on = nullptr);

// True when no whole line waits in the reader's buffer: the next line_reader_next
// reads, and may wait for the writer.
bool line_reader_drained();

#endif
