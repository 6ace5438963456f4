// ViewFill's command-line reading: the print destination and the window title, with
// the title's own task-list entry.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "ViewFill.h"
#include "errormgr/errormgr.h"
#include "printf/pmprintf.h"
#include "viewer/Pelorin.h"

int qflag = 0;
char outdev[260];
bool outdev_too_long = false;
char title[512];

namespace {

// Copies src to dst, cut to cap - 1 bytes, and a NUL behind it. Returns the bytes
// copied. A cut never leaves half of a UTF-8 character behind: titles are shown as
// the locale's text.
size_t copy_cut(char *dst, size_t cap, std::string_view src) {
  size_t n = std::min(src.size(), cap - 1);
  if (n < src.size())
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
  return n;
}

}  // namespace

void view_title(PGPFPARMS pGpfParms) {
  std::memset(title, 0, sizeof title);
  std::memset(outdev, 0, sizeof outdev);
  copy_cut(outdev, sizeof outdev, "PRN");
  outdev_too_long = false;
  qflag = 0;
  PmPrintf("in view_title\n");

  size_t title_len = 0;  // title holds at most 511 bytes: whatever does not fit is cut
  // After a lone "--" every argument is a title word: the launcher puts one before the
  // caller's title, so that no title word can become a destination.
  bool words_only = false;
  for (LONG i = 1; i < Argc; ++i) {
    const char *arg = Argv[i];
    if (!words_only && std::strcmp(arg, "--") == 0) {
      words_only = true;
      continue;
    }
    switch (words_only ? '\0' : arg[0]) {
      case '/':
      case '-':
        outdev_too_long = copy_cut(outdev, sizeof outdev, arg + 1) < std::strlen(arg + 1);
        qflag = 0;
        break;
      case '@':
      case '+':
        outdev_too_long = copy_cut(outdev, sizeof outdev, arg + 1) < std::strlen(arg + 1);
        qflag = 1;
        break;
      default:
        title_len += copy_cut(title + title_len, sizeof title - title_len, arg);
        title_len += copy_cut(title + title_len, sizeof title - title_len, " ");
        break;
    }
  }

  // A title that starts with a blank (an empty first word) is no title to show.
  if (static_cast<unsigned char>(title[0]) > 0x20) {
    GpfSetTextTitleBar(pGpfParms->hwnd, title);
    view_title_sub(pGpfParms->hwnd, title);
  }
}

void view_title_sub(HWND hwnd, PCSZ new_name) {
  PmPrintf("in view_title_sub\n");
  const HWND frame = GpfGetHwndFrame(hwnd);
  const HAB hab = EMWinQueryAnchorBlock(frame, VIEWFILL_MODULE, __LINE__);
  PID pid = 0;
  EMWinQueryWindowProcess(frame, &pid, nullptr, VIEWFILL_MODULE, __LINE__);

  SWCNTRL swctl = {};
  swctl.hwnd = frame;
  swctl.hwndIcon = 0;
  swctl.hprog = 0;
  swctl.idProcess = pid;
  swctl.idSession = 0;
  swctl.uchVisibility = SWL_VISIBLE;
  swctl.fbJump = SWL_JUMPABLE;
  const HSWITCH hswitch = EMWinCreateSwitchEntry(hab, &swctl, VIEWFILL_MODULE, __LINE__);
  copy_cut(swctl.szSwtitle, sizeof swctl.szSwtitle, new_name);
  EMWinChangeSwitchEntry(hswitch, &swctl, VIEWFILL_MODULE, __LINE__);
}
