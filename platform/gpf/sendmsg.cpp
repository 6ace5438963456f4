// Numbered message boxes: a string-table entry "alarm:style text" shown in a box
// captioned with the task-list title. The print job thread calls this, so it reads
// only shell state that is fixed once start-up has run, and keeps its text on its own
// stack.
#include <cstdlib>
#include <cstring>

#include "gpf/internal/shell.h"

namespace {

constexpr LONG kMessageBufferSize = 256;
constexpr LONG kNoAlarm = -1;

}  // namespace

extern "C" SHORT GpfSendMsg(SHORT Id) { return GpfSendMsgDetail(Id, nullptr); }

extern "C" SHORT GpfSendMsgDetail(SHORT Id, PCSZ pszDetail) {
  const GPFAPPLICATION *app = gpf::registered_application();
  if (!app) return 0;

  HWND sysModal = WinQuerySysModalWindow(HWND_DESKTOP);
  CHAR String[kMessageBufferSize] = {};
  WinLoadString(*app->phabMainTask, *app->phmod, static_cast<USHORT>(Id), kMessageBufferSize, String);

  // An entry without the colon, or without the blank behind it, shows nothing.
  char *colon = std::strchr(String, ':');
  if (!colon) return 0;
  *colon = '\0';
  char *blank = std::strchr(colon + 1, ' ');
  if (!blank) return 0;
  *blank = '\0';
  LONG Alarm = std::strtol(String, nullptr, 10);
  USHORT Style = static_cast<USHORT>(std::strtol(colon + 1, nullptr, 10));
  const char *text = blank + 1;

  if (Alarm != kNoAlarm) WinAlarm(HWND_DESKTOP, static_cast<ULONG>(Alarm));
  HWND active = WinQueryActiveWindow(HWND_DESKTOP);
  ULONG reply =
      WinMessageBoxDetail(HWND_DESKTOP, active, text, app->pSwctl->szSwtitle, static_cast<USHORT>(Id), Style, pszDetail);
  WinSetSysModalWindow(HWND_DESKTOP, sysModal);
  // Lets the window under the pointer set its pointer again after the box. Without an
  // active window there is no client to tell (and hwnd 0 would post to our own queue).
  if (HWND client = active ? WinWindowFromID(active, FID_CLIENT) : 0) WinPostMsg(client, WM_MOUSEMOVE, nullptr, nullptr);
  return static_cast<SHORT>(reply);
}
