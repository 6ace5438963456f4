// Reading a PDF back as a reader would: its text laid out as on the page (pdftotext
// -layout, a form feed after each page) and its page count and size (pdfinfo).
#ifndef PELORIN_TESTS_PDF_TOOLS_H
#define PELORIN_TESTS_PDF_TOOLS_H

#include <algorithm>
#include <cstdio>
#include <string>

// Standard output of a command; paths given to it are quoted by the callers below.
inline std::string command_output(const std::string &command) {
  std::string out;
  if (FILE *p = popen(command.c_str(), "r")) {
    char buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline std::string shell_quoted(const std::string &s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The width of one character of the (monospaced) text, from the box that pdftotext
// gives the first word without markup; 0 when there is none.
inline double pdf_pitch(const std::string &path) {
  std::string boxes = command_output("pdftotext -bbox " + shell_quoted(path) + " - 2>/dev/null");
  for (size_t at = 0; (at = boxes.find("<word xMin=\"", at)) != std::string::npos; ++at) {
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    if (std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &x_min, &y_min,
                    &x_max, &y_max) != 4)
      continue;
    size_t start = boxes.find('>', at) + 1, end = boxes.find('<', start);
    std::string word = boxes.substr(start, end - start);
    if (word.find('&') != std::string::npos) continue;
    size_t chars = 0;
    for (unsigned char c : word) chars += (c & 0xC0) != 0x80;
    return (x_max - x_min) / static_cast<double>(chars);
  }
  return 0;
}

// The text with every character in its column: pdftotext's layout with the text's own
// pitch (its default layout guesses, and may print two blanks as one), less the
// indentation that all lines share (the page margin), a form feed after each page.
inline std::string pdf_text(const std::string &path) {
  char pitch[32];
  std::snprintf(pitch, sizeof pitch, "%.5f", pdf_pitch(path));
  std::string text = command_output("pdftotext -layout -fixed " + std::string(pitch) + " " + shell_quoted(path) + " - 2>&1");
  size_t indent = std::string::npos;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t first = text.find_first_not_of(" \f", start);
    if (first < end) indent = std::min(indent, first - text.find_first_not_of('\f', start));
    start = end + 1;
  }
  if (indent == std::string::npos || indent == 0) return text;
  std::string out;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    size_t ff = line.find_first_not_of('\f');
    out += line.substr(0, ff == std::string::npos ? line.size() : ff);  // the form feeds a page starts with
    if (ff != std::string::npos) out += line.substr(std::min(line.size(), ff + indent));
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

// One field of pdfinfo, such as "Pages" or "Page size", without its padding.
inline std::string pdf_info(const std::string &path, const std::string &field) {
  std::string info = "\n" + command_output("pdfinfo " + shell_quoted(path) + " 2>&1");
  size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) return "";
  size_t start = info.find_first_not_of(' ', at + field.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

#endif
