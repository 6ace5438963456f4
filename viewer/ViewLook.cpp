// Module ViewLook; see ViewLook.h.
#include "ViewLook.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "Profile.h"
#include "ViewStatus.h"
#include "viewer/Pelorin.h"

namespace {

// Must stay in ascending order, since look_zoomed searches it with upper_bound and lower_bound;
// the first and last entries also bound the sizes that look_open accepts from the profile.
constexpr int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 48};

int font_size = FONT_SIZE_DEFAULT;
bool show_escapes = false;
// While this is 0, the list shows the reader's guess; any other value wins over the guess.
ULONG chosen = 0;         // the code page chosen; 0: the reader's guess
ULONG guessed = 437;      // the reader's guess so far

HWND report_list() { return WinWindowFromID(hwndMainWindow, ID_REPORTLIST); }

void check_item(USHORT id, bool on) {
  WinSendMsg(WinWindowFromID(hwndFrameMainWindow, FID_MENU), MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
             MPFROM2SHORT(MIA_CHECKED, on ? MIA_CHECKED : 0));
}

// The list's font: its face as the template names it, at font_size points.
void apply_font() {
  char face[64] = {};
  ULONG found = WinQueryPresParam(report_list(), PP_FONTNAMESIZE, 0, nullptr, sizeof face - 1, face, QPF_NOINHERIT);
  // A face such as "10.Courier" keeps its part after the dot; with no font set, "Courier" is used.
  const char *dot = found ? std::strchr(face, '.') : nullptr;
  char name[80];
  std::snprintf(name, sizeof name, "%d.%s", font_size, dot ? dot + 1 : "Courier");
  WinSetPresParam(report_list(), PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(name) + 1), name);
}

void apply_markers() {
  WinSendMsg(report_list(), LM_SETMARKERS, MPFROMLONG(show_escapes ? LMK_SHOWN : LMK_HIDDEN), nullptr);
  check_item(ID_ACTIONSHOWESC, show_escapes);
}

void apply_code_page() {
  // The list gets the choice when there is one, else the latest guess.
  WinSendMsg(report_list(), LM_SETCODEPAGE, MPFROMLONG(chosen ? chosen : guessed), nullptr);
  // At most one of the four menu items is checked; a chosen code page outside these four checks
  // none.
  check_item(ID_ACTIONCPAUTO, chosen == 0);
  check_item(ID_ACTIONCP437, chosen == 437);
  check_item(ID_ACTIONCPUTF8, chosen == 1208);
  check_item(ID_ACTIONCPLATIN1, chosen == 819);
  status_update();
}

}  // namespace

long look_code_page_named(std::string_view name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "auto") return 0;
  if (n == "cp437" || n == "437" || n == "ibm437") return 437;
  if (n == "utf-8" || n == "utf8") return 1208;
  if (n == "latin-1" || n == "latin1" || n == "iso-8859-1" || n == "iso8859-1") return 819;
  return -1;
}

int look_zoomed(int points, int step) {
  const int *end = std::end(kSizes);
  if (step > 0) {
    // upper_bound gives the first size above points, so 13 zooms in to 14 and 48 stays at 48.
    const int *up = std::upper_bound(std::begin(kSizes), end, points);
    return up == end ? kSizes[std::size(kSizes) - 1] : *up;
  }
  // lower_bound gives the first size not below points, and the one before it is the next size
  // down: 9 goes to 8, 13 goes to 12, and 6 stays at 6.
  const int *down = std::lower_bound(std::begin(kSizes), end, points);
  return down == std::begin(kSizes) ? kSizes[0] : *(down - 1);
}

void look_open(PGPFPARMS pGpfParms) {
  font_size = prof_read_setting(pGpfParms, "FontSize", FONT_SIZE_DEFAULT);
  if (font_size < kSizes[0] || font_size > kSizes[std::size(kSizes) - 1]) font_size = FONT_SIZE_DEFAULT;
  show_escapes = prof_read_setting(pGpfParms, "ShowEscapes", 0) == 1;
  chosen = 0;
  guessed = 437;
  // Only a named code page overrides the guess; "auto" and unknown names (0 and -1) leave chosen
  // at 0.
  if (const char *env = std::getenv("PELORIN_ENCODING"); env && look_code_page_named(env) > 0)
    chosen = static_cast<ULONG>(look_code_page_named(env));
  // At the default size, the list's own font is left untouched.
  if (font_size != FONT_SIZE_DEFAULT) apply_font();
  apply_markers();
  apply_code_page();
}

void look_save(PGPFPARMS pGpfParms) {
  prof_save_setting(pGpfParms, "FontSize", font_size);
  prof_save_setting(pGpfParms, "ShowEscapes", show_escapes ? 1 : 0);
}

void look_zoom(int step) {
  // A step of 0 goes back to the default size; if the size does not change, the list is not
  // touched.
  int size = step == 0 ? FONT_SIZE_DEFAULT : look_zoomed(font_size, step);
  if (size == font_size) return;
  font_size = size;
  apply_font();
}

void look_toggle_escapes() {
  show_escapes = !show_escapes;
  apply_markers();
}

void look_choose_code_page(ULONG codepage) {
  chosen = codepage;
  apply_code_page();
}

void look_guessed_code_page(ULONG codepage) {
  guessed = codepage;
  // A guess is always stored, so choosing automatic later through look_choose_code_page(0) shows
  // it.
  if (chosen == 0) apply_code_page();
}
