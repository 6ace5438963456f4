// Fuzz target for the intake: any bytes through the line reader (pipe and regular
// file), the line codec and the item splitter, checked against small reference
// models of the text-mode rules and of the escape grammar. Crashes and overflows
// are the sanitizers' part.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "intake/intake_sources.h"
#include "viewer/EscapeStore.h"
#include "viewer/TextLineReader.h"
#include "viewer/ViewFill.h"

namespace {

using Lines = std::vector<std::string>;

void check(bool ok) {
  if (!ok) abort();
}

// The lines that the text-mode rules make of `bytes`.
Lines model_lines(std::string bytes, bool stream) {
  if (stream) {
    bytes.resize(std::min(bytes.size(), bytes.find('\x1A')));
  } else if (!bytes.empty() && bytes.back() == '\x1A') {
    bytes.pop_back();
  }
  auto text = [](std::string line) { return line.substr(0, line.find('\0')); };
  Lines lines;
  size_t pos = 0;
  for (size_t lf; (lf = bytes.find('\n', pos)) != std::string::npos; pos = lf + 1) {
    std::string line = bytes.substr(pos, lf - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(text(line));
  }
  if (pos < bytes.size()) lines.push_back(text(bytes.substr(pos)));
  return lines;
}

// The input line less the bytes that end a sequence without belonging to it.
std::string model_print(std::string_view line) {
  std::string out;
  bool in_sequence = false;
  for (unsigned char c : line) {
    if (in_sequence) {
      in_sequence = c > 0x20 && !((c >= 'A' && c <= 'Z') || c == '@' || c == '=');
      if (c <= 0x20) continue;
    } else {
      in_sequence = c == 0x1B;
    }
    out += static_cast<char>(c);
  }
  return out;
}

Lines read_all(int fd) {
  Lines lines;
  line_reader_open(fd);
  for (std::string_view line; line_reader_next(line);) lines.emplace_back(line);
  close(fd);
  return lines;
}

int open_memory_file(const std::string &bytes) {
  const int fd = memfd_create("intake-fuzz", MFD_CLOEXEC);
  check(fd >= 0);
  write_all(fd, bytes);
  lseek(fd, 0, SEEK_SET);
  return fd;
}

struct Item {
  std::string text;
  int kind;
};

// The list that `lines` make, checking each item's size and kind on the way.
std::vector<Item> fill_list(const Lines &lines) {
  FillWork fill;
  std::vector<Item> list;
  for (const std::string &line : lines) {
    for (const ListItem &item : split_line(fill, line)) {
      check(item.text.size() <= static_cast<size_t>(ITEM_MAX) && item.text.data()[item.text.size()] == '\0');
      if (item.kind == ITEM_CONTINUED) check(item.text.size() == static_cast<size_t>(ITEM_MAX));
      if (item.kind == ITEM_SEPARATOR) {
        check(item.text.size() == static_cast<size_t>(fill.maxlen));
        check(fill.maxlen >= SEPARATOR_MIN && fill.maxlen <= ITEM_MAX);
      }
      list.push_back({std::string(item.text), item.kind});
    }
  }
  return list;
}

// The bytes that the print job writes for `list`.
std::string print_list(const std::vector<Item> &list) {
  PrintWork print;
  std::string out;
  for (const Item &item : list) {
    switch (assemble_print_line(print, item.text, item.kind)) {
      case PRINT_WAIT: break;
      case PRINT_LINE: out += print.line + "\r\n"; break;
      case PRINT_PAGE: out += "\f"; break;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string bytes(reinterpret_cast<const char *>(data), size);

  // The codec on the bytes as one line, printed twice.
  init_queue();
  std::string display;
  std::string print;
  squeeze(display, bytes);
  check(display.find('\x1B') == std::string::npos && display.size() <= bytes.size());
  const std::string expected = model_print(bytes);
  check(absorb(print, display) == expected);
  check(absorb(print, display) == expected);
  init_queue();

  // The reader on both kinds of input.
  const Lines from_file = read_all(open_memory_file(bytes));
  check(from_file == model_lines(bytes, false));
  if (size > 65536) return 0;  // more than a pipe holds without a writer thread
  const Lines from_pipe = read_all(open_source(SourceKind::Pipe, bytes));
  check(from_pipe == model_lines(bytes, true));

  // Items and two prints: each line as the model prints it, a separator as a page
  // break.
  std::string report;
  for (const std::string &line : from_pipe) {
    std::string printed = model_print(line);
    const size_t ff = printed.find('\f');
    if (ff != std::string::npos) printed.replace(ff, 1, "\r\n\f");
    report += printed + "\r\n";
  }
  const std::vector<Item> list = fill_list(from_pipe);
  check(print_list(list) == report);
  check(print_list(list) == report);
  init_queue();
  return 0;
}
