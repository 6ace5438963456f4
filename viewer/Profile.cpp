// Module Profile: finds the profile file through the environment (PELOINI, then
// TEMP, then TMP; when none is set, the user's settings directory
// $XDG_CONFIG_HOME/pelorin, else the current directory) and restores or saves the
// main frame window's position and size in it, restored within the desktop's work
// area. The profile is opened anew for each of the two moments and closed before
// returning.
#include "Profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "errormgr/errormgr.h"

namespace {

const char this_module[] = "Profile";  // names this module in checked-call reports

HINI hini = 0;  // the open profile; 0 outside the two operations
const char window_name[] = "Pelorin";  // the application in the profile and the file's base name
const char *const envar[] = {"PELOINI", "TEMP", "TMP", nullptr};
char path[260];  // the directory found last by path_from_env: empty, or ending in '/'

// The value of the first variable of `names` that is set, the empty text too; null
// when none is.
const char *first_set(const char *const *names) {
  for (; *names != nullptr; ++names) {
    char onevar[128];
    memset(onevar, 0, sizeof onevar);
    strncpy(onevar, *names, sizeof onevar - 1);
    for (char *c = onevar; *c != '\0'; ++c) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
    if (const char *value = getenv(onevar)) return value;
  }
  return nullptr;
}

// The directory named by the first variable of `names` that is set, else `defval`,
// with a '/' behind it. A variable set to the empty text ends the search and gives
// the empty text (the current directory). Null when the value does not fit in
// `path`: a cut value would name some other directory.
const char *path_from_env(const char *defval, const char *const *names) {
  memset(path, 0, sizeof path);
  const char *value = first_set(names);
  if (value == nullptr) value = defval;
  if (value == nullptr) return path;
  size_t len = strlen(value);
  bool add_separator = len > 0 && value[len - 1] != '/';
  if (len + add_separator >= sizeof path) return nullptr;
  memcpy(path, value, len);
  if (add_separator) path[len] = '/';
  return path;
}

// The longest directory name that leaves room for "/Pelorin.ini" in a file name.
constexpr size_t kLongestDirectory = sizeof path - sizeof "/Pelorin.ini";

// A directory that is there, or made now with mode 0700 (settings are the user's
// own), and that the user can write in.
bool usable_directory(const std::string &dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK | X_OK) == 0;
}

// Where a desktop program keeps a user's settings: $XDG_CONFIG_HOME/pelorin, by
// default ~/.config/pelorin (a base that is empty or not absolute does not count),
// made when missing. The empty text, the current directory, when it cannot be had.
const char *user_settings_dir() {
  static std::string dir;
  dir.clear();
  const char *xdg = getenv("XDG_CONFIG_HOME");
  const char *home = getenv("HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/')
    base = xdg;
  else if (home != nullptr && home[0] == '/')
    base = std::string(home) + "/.config";
  else
    return "";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string settings = base + "/pelorin";
  if (settings.size() > kLongestDirectory || !usable_directory(base) || !usable_directory(settings)) return "";
  dir = settings;
  return dir.c_str();
}

// Opens the profile file into hini; hini is 0 when it cannot be opened.
void prof_open(HAB hab) {
  char filename[260];
  memset(filename, 0, sizeof filename);
  hini = 0;
  // The user's settings directory is looked for (and made) only when no variable
  // names a directory.
  const char *dir = path_from_env(first_set(envar) ? nullptr : user_settings_dir(), envar);
  if (dir == nullptr) return;
  int needed = snprintf(filename, sizeof filename, "%s%s.ini", dir, window_name);
  if (needed < 0 || static_cast<size_t>(needed) >= sizeof filename) return;  // not cut: see path_from_env
  hini = EMPrfOpenProfile(hab, filename, this_module, __LINE__);
}

void prof_close() {
  EMPrfCloseProfile(hini, this_module, __LINE__);
  hini = 0;
}

int prof_read_int(const char *applic, const char *keyval, int intval) {
  if (hini == 0) return intval;
  return EMPrfQueryProfileInt(hini, applic, keyval, intval, this_module, __LINE__);
}

void prof_save_int(const char *applic, const char *keyval, int intval) {
  if (hini == 0) return;
  char buf[32];
  memset(buf, 0, sizeof buf);
  snprintf(buf, sizeof buf, "%d", intval);
  EMPrfWriteProfileString(hini, applic, keyval, buf, this_module, __LINE__);
}

// A saved place from another screen, or a profile edited by hand or by someone else,
// could put the window out of sight for good or make it larger than any screen: it
// is shrunk to the desktop's work area and moved into it.
void fit_work_area(int &x, int &y, int &cx, int &cy) {
  RECTL area;
  if (!EMWinQueryDesktopWorkArea(HWND_DESKTOP, &area, this_module, __LINE__) || area.xRight <= area.xLeft ||
      area.yTop <= area.yBottom)
    return;
  cx = static_cast<int>(std::min<LONG>(cx, area.xRight - area.xLeft));
  cy = static_cast<int>(std::min<LONG>(cy, area.yTop - area.yBottom));
  x = static_cast<int>(std::clamp<LONG>(x, area.xLeft, area.xRight - cx));
  y = static_cast<int>(std::clamp<LONG>(y, area.yBottom, area.yTop - cy));
}

}  // namespace

void prof_make_siz_pos(PGPFPARMS pGpfParms) {
  prof_open(pGpfParms->hab);
  if (hini == 0) return;
  int x = prof_read_int(window_name, "Xposition", -1);
  int y = prof_read_int(window_name, "Yposition", -1);
  int cx = prof_read_int(window_name, "Xsize", -1);
  int cy = prof_read_int(window_name, "Ysize", -1);
  // The four values are used together or not at all; 0 counts like a missing key.
  if (x > 0 && y > 0 && cx > 0 && cy > 0) {
    fit_work_area(x, y, cx, cy);
    EMWinSetWindowPos(GpfGetHwndFrame(pGpfParms->hwnd), HWND_TOP, x, y, cx, cy, SWP_SIZE | SWP_MOVE,
                      this_module, __LINE__);
  }
  prof_close();
}

void prof_save_siz_pos(PGPFPARMS pGpfParms) {
  prof_open(pGpfParms->hab);
  if (hini == 0) return;
  SWP swp;
  memset(&swp, 0, sizeof swp);
  // Only a record that the platform filled is stored.
  if (EMWinQueryWindowPos(GpfGetHwndFrame(pGpfParms->hwnd), &swp, this_module, __LINE__)) {
    prof_save_int(window_name, "Xposition", swp.x);
    prof_save_int(window_name, "Yposition", swp.y);
    prof_save_int(window_name, "Xsize", swp.cx);
    prof_save_int(window_name, "Ysize", swp.cy);
  }
  prof_close();
}

int prof_read_setting(PGPFPARMS pGpfParms, const char *keyval, int defval) {
  prof_open(pGpfParms->hab);
  if (hini == 0) return defval;
  int value = prof_read_int(window_name, keyval, defval);
  prof_close();
  return value;
}

void prof_save_setting(PGPFPARMS pGpfParms, const char *keyval, int intval) {
  prof_open(pGpfParms->hab);
  if (hini == 0) return;
  prof_save_int(window_name, keyval, intval);
  prof_close();
}
