/* Checked platform calls: each wrapper makes the platform call with the caller's
 * arguments and returns its result unchanged; when the call fails it writes one line
 * to standard error naming the calling module, the line, the call and the platform's
 * error code. The viewer's modules ViewFill and Profile make these calls only
 * through here. */
#ifndef PELORIN_ERRORMGR_ERRORMGR_H
#define PELORIN_ERRORMGR_ERRORMGR_H

#include "pm/pmwin.h"

PM_BEGIN_DECLS

HAB EMWinInitialize(ULONG flOptions, PCSZ module, LONG line);
HMQ EMWinCreateMsgQueue(HAB hab, LONG cmsg, PCSZ module, LONG line);
BOOL EMWinCancelShutdown(HMQ hmq, BOOL fCancelAlways, PCSZ module, LONG line);
BOOL EMWinDestroyMsgQueue(HMQ hmq, PCSZ module, LONG line);
MRESULT EMWinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2, PCSZ module,
                            LONG line);
HAB EMWinQueryAnchorBlock(HWND hwnd, PCSZ module, LONG line);
BOOL EMWinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid, PCSZ module, LONG line);
HSWITCH EMWinCreateSwitchEntry(HAB hab, PSWCNTRL pswctl, PCSZ module, LONG line);
ULONG EMWinChangeSwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl, PCSZ module, LONG line);
HINI EMPrfOpenProfile(HAB hab, PCSZ pszFileName, PCSZ module, LONG line);
LONG EMPrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault, PCSZ module, LONG line);
BOOL EMPrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData, PCSZ module, LONG line);
BOOL EMPrfCloseProfile(HINI hini, PCSZ module, LONG line);
BOOL EMWinQueryWindowPos(HWND hwnd, PSWP pswp, PCSZ module, LONG line);
BOOL EMWinQueryDesktopWorkArea(HWND hwndDesktop, PRECTL prclWorkArea, PCSZ module, LONG line);
BOOL EMWinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl,
                       PCSZ module, LONG line);

PM_END_DECLS

#endif
