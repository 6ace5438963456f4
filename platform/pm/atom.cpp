// The system atom table: names mapped to message ids that every thread agrees on.
#include <mutex>
#include <string>
#include <vector>

#include "pm/internal/core.h"

namespace {
// Names are stored in order of addition, and nothing here removes one, so an atom keeps meaning
// the same name for the life of the process.
std::mutex g_atom_lock;
std::vector<std::string> g_atoms;  // atom = kFirstAtom + index
// The first name added gets 0xC000 and the third 0xC002; 0 is never an atom, so it can mean "not
// found".
constexpr ATOM kFirstAtom = 0xC000;
constexpr HATOMTBL kSystemAtomTable = 1;
}  // namespace

extern "C" {

HATOMTBL WinQuerySystemAtomTable(void) { return kSystemAtomTable; }

ATOM WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName) {
  // A wrong table or a null name returns 0 without setting the last error, which WinAddAtom does
  // set.
  if (hAtomTbl != kSystemAtomTable || !pszAtomName) return 0;
  std::lock_guard<std::mutex> g(g_atom_lock);
  for (size_t i = 0; i < g_atoms.size(); ++i)
    if (g_atoms[i] == pszAtomName) return kFirstAtom + static_cast<ATOM>(i);
  return 0;
}

ATOM WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName) {
  if (hAtomTbl != kSystemAtomTable || !pszAtomName || !*pszAtomName) {
    pm::set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  // The lookup runs before this function takes the lock, because WinFindAtom takes the same
  // non-recursive mutex itself.
  if (ATOM a = WinFindAtom(hAtomTbl, pszAtomName)) return a;
  std::lock_guard<std::mutex> g(g_atom_lock);
  g_atoms.emplace_back(pszAtomName);
  return kFirstAtom + static_cast<ATOM>(g_atoms.size() - 1);
}

}  // extern "C"
