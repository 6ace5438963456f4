// Job names from document titles.
#include "spl/job_name.h"

#include <cstring>

namespace spl {

std::string job_name(const char *title) {
  if (!title) return {};
  std::string name(title, strnlen(title, kMaxJobNameBytes + 1));
  if (name.size() > kMaxJobNameBytes) {
    size_t cut = kMaxJobNameBytes;
    // Back up over continuation bytes (10xxxxxx) to the start of the cut sequence.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  for (char &c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  return name;
}

}  // namespace spl
