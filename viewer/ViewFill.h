// Module ViewFill: the report intake (standard input into the report list) and the
// print job (the report list out to the print destination), with the line codec
// that hides printer escape sequences from the screen and restores them for print.
#ifndef PELORIN_VIEWER_VIEWFILL_H
#define PELORIN_VIEWER_VIEWFILL_H

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "gpf/gpf.h"

// The module name that ViewFill's checked calls report.
inline constexpr PCSZ VIEWFILL_MODULE = "ViewFill";

// ---------------------------------------------------------------------------------
// Line codec
//
// A display line stands for an input line without its escape sequences: each
// sequence, and each 0xFF byte of the report text, is one marker byte 0xFF there,
// and the escape store keeps what the marker stands for, in report order.
// ---------------------------------------------------------------------------------

// Longest list item and widest separator line, in bytes: the list's read-back
// buffer holds 1536 bytes with the NUL.
inline constexpr int ITEM_MAX = 1535;
// Narrowest separator line.
inline constexpr int SEPARATOR_MIN = 50;

// Makes the display line of the input line `src` in `dst` and stores one entry per
// marker. With `entries`, also appends there what each marker stands for (views into
// src). Reader thread only. Returns `dst`.
std::string &squeeze(std::string &dst, std::string_view src, std::vector<std::string_view> *entries = nullptr);

// Makes the print line of the display line `src` in `dst`: each marker becomes what
// the store's oldest entry holds, and that entry goes back to the newest end, so a
// complete print leaves the store as it found it. With the store empty a marker
// becomes the ESC byte alone. Print thread only. Returns `dst`.
std::string &absorb(std::string &dst, std::string_view src);
// As absorb, but appends the print text of src to dst: a long display line can be
// restored piece by piece.
std::string &absorb_onto(std::string &dst, std::string_view src);

// Makes the separator line of `maxlen` bytes (at least 2): 0xC6, then 0xCD, then
// 0xB5 (a double rule with end caps in code page 437).
void make_line(std::string &line, int maxlen);

// ---------------------------------------------------------------------------------
// List items
//
// Each input line becomes one or more items of the report list. The kind of an
// item is kept as its list item handle (LM_SETITEMHANDLE), because text alone
// cannot tell a separator from a report line that draws the same rule.
// ---------------------------------------------------------------------------------

inline constexpr int ITEM_TEXT = 0;       // a display line, or its last piece
inline constexpr int ITEM_SEPARATOR = 1;  // a separator line: a page break in print
inline constexpr int ITEM_CONTINUED = 2;  // a piece of a long display line: the next item goes on with it

struct ListItem {
  // Into FillWork's buffers and valid until the next split_line. A NUL follows
  // the text, so it can go to the list as it is.
  std::string_view text;
  int kind;  // ITEM_TEXT, ITEM_SEPARATOR or ITEM_CONTINUED
};

// The reader thread's working state, kept across lines so that reading allocates
// nothing per line once the buffers have grown to the longest line.
struct FillWork {
  int maxlen = SEPARATOR_MIN;  // width of the next separator line; never shrinks
  std::string display;         // the display line of the current input line (its part not yet given as items)
  std::string separator;       // the separator line of the current input line
  std::string pieces;          // the pieces of a long display line, each with a NUL
  std::vector<ListItem> items; // the current input line's items, in list order
  std::vector<std::string_view> entries;  // what the markers of the current line (or part) stand for
  // A line that comes in parts (split_line_part):
  bool in_line = false;        // parts of it have come
  bool after_ff = false;       // its first form feed and separator have been given
  size_t line_length = 0;      // its display bytes so far
  std::string carry;           // an escape sequence that the last part cut off, for the next
  std::string fragment;        // the display text of a part
  std::string raw;             // the part behind what the last part left over
};

// Squeezes the input line `line` and gives its list items in order: the text before
// the first form feed, the separator line and the text behind it (the text alone
// without a form feed), each text cut into pieces of at most ITEM_MAX bytes.
// Widens work.maxlen to the display line's length first, up to ITEM_MAX. What the
// line's markers stand for is in work.entries, in order, until the next call. After
// parts of the line through split_line_part, `line` is its last part.
const std::vector<ListItem> &split_line(FillWork &work, std::string_view line);

// Takes a part of a long input line that goes on in the next call, and gives the
// items that are already certain: whole pieces, once the line is known to be longer
// than ITEM_MAX (and so its separator line as wide as can be). The items of all the
// parts and the last one are those that split_line gives for the whole line, and so
// are the entries of work.entries, each call giving those of its part.
const std::vector<ListItem> &split_line_part(FillWork &work, std::string_view part);

// What the print job does with an item read back from the list.
enum PrintStep {
  PRINT_WAIT,  // a continued piece: PrintWork::line holds the line so far, without its end
  PRINT_LINE,  // write PrintWork::line and a line end
  PRINT_PAGE,  // write a page break
};

// Joins the items read back from the list into whole display lines again.
struct LineJoin {
  std::string pending;  // continued pieces waiting for the rest of their line
  bool given = false;   // pending holds the line that the last call gave out
};

// Takes the next item read back from the list, with its kind: PRINT_LINE with `line`
// the whole display line (valid until the next call), PRINT_PAGE for a separator,
// PRINT_WAIT for a continued piece.
PrintStep join_display_line(LineJoin &join, std::string_view item, int kind, std::string_view &line);

// The print thread's working state, kept across items.
struct PrintWork {
  std::string line;        // the print line, once PRINT_LINE was returned
  bool continuing = false; // line holds continued pieces, waiting for the rest of their line
};

// Takes the next item read back from the list, with its kind, and tells what to
// write: continued pieces are joined with the item after them, so that a long
// line prints exactly as the report had it.
PrintStep assemble_print_line(PrintWork &work, std::string_view item, int kind);

// Reads the report list back in order, many items to one message (LM_QUERYITEMS)
// rather than two messages an item.
struct ItemReader {
  HWND hwnd = 0;   // the client window whose child is the report list
  LONG first = 0;  // the first item of the batch in hand
  LONG count = 0;  // how many items the batch holds
  std::vector<char> text;
  std::vector<ULONG> offsets;
  std::vector<ULONG> handles;
};

// Sets text (NUL-terminated, valid until the next call) and kind to item i of the
// list; i counts up from 0. False, with an empty text, when the item cannot be read.
bool read_item(ItemReader &reader, LONG i, std::string_view &text, int &kind);

// ---------------------------------------------------------------------------------
// Report reader
// ---------------------------------------------------------------------------------

// The main window's client window, whose child is the report list and whose frame
// holds the menu. Set by view_fill; 0 before, and again once the reader thread has
// sent its last message and is about to end.
extern std::atomic<HWND> in_hwnd;

// True from view_fill until the reader has put the report's last item into the list:
// the report is still arriving.
extern std::atomic<bool> report_arriving;

// Starts the reader thread on the client window pGpfParms->hwnd and returns at once.
// Main thread, once per run.
void view_fill(PGPFPARMS pGpfParms);

// The reader thread: reads standard input to its end into the report list, one
// synchronous insert per item, then enables Print and Exit.
void view_fill_sub(void *dummy);

// The reader's notes to the main window, as WM_CONTROL from the status line
// (ID_STATUSLINE): the report grew (at most a few times a second, and once at its
// end), and the code page the report's text seems to be in (mp2).
inline constexpr USHORT SN_GROWN = 1;
inline constexpr USHORT SN_CODEPAGE = 2;
// The print job's note to the main window, the same way: how far it has come changed
// (at most a few times a second, and once when it stops writing).
inline constexpr USHORT SN_PRINTING = 3;

// ---------------------------------------------------------------------------------
// Code page guess
//
// A report is code page 437 unless its text is UTF-8: well-formed throughout, with at
// least one character of more than one byte. The guess looks at the first 64 KiB.
// ---------------------------------------------------------------------------------

inline constexpr size_t GUESS_BYTES = 65536;

struct CodePageGuess {
  size_t seen = 0;         // bytes looked at
  bool multibyte = false;  // a well-formed sequence of more than one byte was seen
  bool broken = false;     // a byte that is not UTF-8 was seen
};

// Feeds the report's next line (without its line end) and returns the code page that
// the lines so far point to: 1208 or 437.
ULONG guess_code_page(CodePageGuess &guess, std::string_view line);
// True once the guess can no longer change.
inline bool guess_final(const CodePageGuess &guess) { return guess.broken || guess.seen >= GUESS_BYTES; }

// ---------------------------------------------------------------------------------
// Window titles and the print destination
// ---------------------------------------------------------------------------------

// The print destination that the command line names; the print job reads it.
extern int qflag;          // 1: outdev is a print queue; 0: a device or file
extern char outdev[260];   // queue, device or file name; "PRN" when none is named
// The destination named did not fit outdev, which holds its first 259 bytes: the
// print job fails rather than reach the other name that those bytes make.
extern bool outdev_too_long;
extern char title[512];    // the title words, each followed by one space

// Reads the destination and the title from the command line (Argc, Argv) and, when
// there is a title, shows it in the title bar of pGpfParms->hwnd's frame and in a
// task-list entry of its own. Main thread, while the main window is initialised.
void view_title(PGPFPARMS pGpfParms);

// Makes a task-list entry for the frame of the client window hwnd that shows
// new_name, cut to the entry's 63 bytes.
void view_title_sub(HWND hwnd, PCSZ new_name);

// ---------------------------------------------------------------------------------
// Print job
// ---------------------------------------------------------------------------------

// The main window's client window while a print job runs: set by view_print, 0 again
// once the job has enabled Print and Exit and is about to end.
extern std::atomic<HWND> out_hwnd;

// Starts the print job thread on the client window pGpfParms->hwnd and returns at
// once. Main thread, with Print and Exit disabled; the job enables them again.
void view_print(PGPFPARMS pGpfParms);

// Starts a print job thread as view_print does, of the pages and copies that `choice`
// names, to the destination given here instead of the command line's: a queue when
// use_queue is non-zero, else a device or file. Main thread, with the job commands
// disabled; the job enables them again.
struct PrintChoice;
void view_print_to(PGPFPARMS pGpfParms, int use_queue, const std::string &dest, const PrintChoice &choice);

// How far the running print job has come, for the status line: the page that it
// writes, counted among the pages that it prints (1 to pages), and the copy. pages is
// 0 while no job writes. Any thread.
struct PrintProgress {
  LONG page = 0, pages = 0;
  LONG copy = 0, copies = 0;
  bool stopping = false;  // cancelling was asked; the job is letting go of its destination
};
PrintProgress print_progress();

// Asks the print job to stop: it writes no more, drops what it sent (no job stays in
// the queue, a file keeps what it had), shows that printing was cancelled and enables
// the commands again. True when a job was writing; a job that has already written
// everything and is closing its destination completes. Main thread.
bool print_cancel();

// The print job thread: sends the report list to the destination (qflag, outdev,
// title), one page break per separator and one print line per report line, then
// shows message 10020 when the destination has the whole report, 10022 when it was
// cancelled, or 10021, with what went wrong under its text, when anything failed (and
// then the destination keeps nothing of the job).
void view_print_sub(void *dummy);

#endif
