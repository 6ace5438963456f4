// Reading a PDF back as a reader would: its text laid out as on the page (pdftotext
// -layout, a form feed between pages) and its page count and size (pdfinfo).
#ifndef PELORIN_TESTS_PDF_TOOLS_H
#define PELORIN_TESTS_PDF_TOOLS_H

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

inline std::string pdf_text(const std::string &path) {
  return command_output("pdftotext -layout " + shell_quoted(path) + " - 2>&1");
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
