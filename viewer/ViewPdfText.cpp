// ViewPdf's texts: a display line as the document shows it, and the file name that the
// file dialog proposes.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "ViewPdf.h"

namespace {

constexpr char MARKER = '\xFF';
constexpr ULONG UTF8_CODEPAGE = 1208;
constexpr size_t NAME_MAX_BYTES = 120;  // of the proposed name, before ".pdf"

bool is_directory(const std::string &path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR in
// user-dirs.dirs), else ~/Documents; empty when there is none.
std::string documents_folder() {
  const char *home = std::getenv("HOME");
  if (!home || !*home) return "";
  const char *config = std::getenv("XDG_CONFIG_HOME");
  std::string dirs = (config && *config ? std::string(config) : std::string(home) + "/.config") + "/user-dirs.dirs";
  std::string folder = std::string(home) + "/Documents";
  std::ifstream in(dirs);
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    folder = line.substr(key.size(), line.size() - key.size() - 1);
    if (folder.rfind("$HOME", 0) == 0) folder.replace(0, 5, home);
  }
  return is_directory(folder) ? folder : "";
}

}  // namespace

size_t pdf_text(std::string &out, std::string_view display, ULONG codepage) {
  std::string bytes;
  bytes.reserve(display.size());
  for (char c : display)
    if (c != MARKER && c != '\0') bytes.push_back(c);
  // No character of a code page takes more than 3 UTF-8 bytes a byte.
  std::string utf8(bytes.size() * 3 + 1, '\0');
  if (!WinCpTranslateString(0, codepage, bytes.c_str(), UTF8_CODEPAGE, static_cast<ULONG>(utf8.size()), utf8.data()))
    WinCpTranslateString(0, 437, bytes.c_str(), UTF8_CODEPAGE, static_cast<ULONG>(utf8.size()), utf8.data());
  out.clear();
  size_t columns = 0;
  for (const char *p = utf8.c_str(); *p; ++p) {
    if (*p == '\t') {
      do {
        out.push_back(' ');
      } while (++columns % 8 != 0);
      continue;
    }
    out.push_back(*p);
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++columns;  // not inside a character
  }
  return columns;
}

std::string pdf_default_path(std::string_view title) {
  std::string name;
  for (unsigned char c : title) {
    if (c == '/' || c < 0x20) c = c == '/' ? '-' : ' ';
    if (c == ' ' && (name.empty() || name.back() == ' ')) continue;  // no leading or doubled blanks
    name.push_back(static_cast<char>(c));
  }
  name.erase(0, std::min(name.find_first_not_of(". "), name.size()));  // not a hidden file
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.size() > NAME_MAX_BYTES) {
    size_t cut = NAME_MAX_BYTES;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    name.resize(cut);
  }
  if (name.empty()) name = "report";
  std::string folder = documents_folder();
  return (folder.empty() ? name : folder + "/" + name) + ".pdf";
}
