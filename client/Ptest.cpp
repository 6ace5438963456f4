// Module Ptest: the main window's command routing and the push buttons' actions.
// The shared main window procedure (gpf/gpfapp.h) calls them.
#include "client/Ptest.h"

namespace {

// A push button acts on a command (0) and on its click notifications.
bool is_press(USHORT Notify) { return Notify == 0 || Notify == BN_CLICKED || Notify == BN_DBLCLICKED; }

}  // namespace

// Called with the command marked as taken; a command without an action is not.
VOID CommandMainWindow(PGPFPARMS p) {
  switch (p->Command) {
    case ID_PUSHBUTTONSEND:
      ActionPushButtonSend(p);
      break;
    case ID_PUSHBUTTONEXIT:
      ActionPushButtonExit(p);
      break;
    default:
      p->Flag &= ~GPF_FLAG_TAKEN;
      break;
  }
}

VOID ActionPushButtonSend(PGPFPARMS p) {
  if (is_press(p->Notify)) send_data(p);
}

VOID ActionPushButtonExit(PGPFPARMS p) {
  if (is_press(p->Notify)) WinPostMsg(hwndMainWindow, WM_QUIT, nullptr, nullptr);
}

VOID send_data(PGPFPARMS) {}
