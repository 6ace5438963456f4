// Module Pelorin: the main window's commands for reading the report: find, copy and
// select, go to a line or page, zoom, escape sequences and code page, and help.
#include "viewer/Pelorin.h"
#include "viewer/ViewCopy.h"
#include "viewer/ViewFind.h"
#include "viewer/ViewGoto.h"
#include "viewer/ViewLook.h"

VOID ActionReading(PGPFPARMS p) {
  if (p->Notify != 0) return;
  switch (p->Command) {
    case ID_ACTIONFIND: find_show(); break;
    case ID_ACTIONFINDNEXT: find_step(false); break;
    case ID_ACTIONFINDPREV: find_step(true); break;
    case ID_ACTIONCOPY: copy_selection(); break;
    case ID_ACTIONSELECTALL:
      // As Ctrl+A in the list does.
      WinSendDlgItemMsg(hwndMainWindow, ID_REPORTLIST, WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0),
                        MPFROM2SHORT('a', 0));
      break;
    case ID_ACTIONGOTO: goto_ask(p); break;
    case ID_ACTIONNEXTPAGE: goto_page_step(1); break;
    case ID_ACTIONPREVPAGE: goto_page_step(-1); break;
    case ID_ACTIONZOOMIN: look_zoom(1); break;
    case ID_ACTIONZOOMOUT: look_zoom(-1); break;
    case ID_ACTIONZOOMRESET: look_zoom(0); break;
    case ID_ACTIONSHOWESC: look_toggle_escapes(); break;
    case ID_ACTIONCPAUTO: look_choose_code_page(0); break;
    case ID_ACTIONCP437: look_choose_code_page(437); break;
    case ID_ACTIONCPUTF8: look_choose_code_page(1208); break;
    case ID_ACTIONCPLATIN1: look_choose_code_page(819); break;
    case ID_ACTIONKEYSHELP:
      if (hwndHelp) WinSendMsg(hwndHelp, HM_KEYS_HELP, nullptr, nullptr);
      break;
    case ID_ACTIONHELP:
      if (hwndHelp) WinSendMsg(hwndHelp, HM_EXT_HELP, nullptr, nullptr);
      break;
    default: break;
  }
}
