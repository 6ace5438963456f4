// Building the viewer's argument block.
#include "client/view_param.h"

#include <cstring>

std::vector<char> view_make_param(const char *prog, const char *device, const char *title) {
  size_t nlen = std::strlen(prog);
  size_t plen = nlen + 16;
  if (device) plen += std::strlen(device);
  if (title) plen += std::strlen(title);
  std::vector<char> param(plen, '\0');
  size_t pos = 0;
  auto append = [&](const char *text, size_t len) {
    std::memcpy(param.data() + pos, text, len);
    pos += len;
  };
  append(prog, nlen);
  if (device && device[0]) {
    // The blank in front becomes the NUL after the program name below.
    char flg[4] = {' ', ' ', '\0', '\0'};
    if (!std::strchr("+@-/", device[0])) flg[1] = '-';
    append(flg, 2);
    append(device, std::strlen(device));
  }
  if (title && title[0]) {
    // The viewer takes every argument after a lone "--" as a title word, so a title
    // word such as "-draft" cannot redirect the printout.
    append(" -- ", 4);
    append(title, std::strlen(title));
  }
  param[nlen] = '\0';
  return param;
}
