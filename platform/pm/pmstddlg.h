/* Standard dialogs of the window system: the file dialog, which asks the user for a
 * file to open or a name to save under. Texts and paths are UTF-8. */
#ifndef PELORIN_PM_PMSTDDLG_H
#define PELORIN_PM_PMSTDDLG_H

#include "pm/pmwin.h"

PM_BEGIN_DECLS

#define CCHMAXPATH 260

/* FILEDLG fl: the kind of dialog. FDS_CENTER is accepted; the dialog always stands
 * over its owner. */
#define FDS_CENTER 0x00000001u
#define FDS_OPEN_DIALOG 0x00000100u
#define FDS_SAVEAS_DIALOG 0x00000200u

/* FILEDLG lSRC: why a dialog gave DID_ERROR. */
#define FDS_SUCCESSFUL 0
#define FDS_ERR_INVALID_PARAMETER 1 /* cbSize, fl or the proposed file is not valid */
#define FDS_ERR_PATH_TOO_LONG 2     /* the chosen path does not fit szFullFile */
#define FDS_ERR_NO_DISPLAY 3        /* the dialog could not be shown */

typedef struct _FILEDLG {
  ULONG cbSize;          /* sizeof(FILEDLG) */
  ULONG fl;              /* FDS_OPEN_DIALOG or FDS_SAVEAS_DIALOG, and FDS_CENTER */
  ULONG ulUser;          /* the caller's own */
  LONG lReturn;          /* out: DID_OK when a file was chosen, DID_CANCEL, or DID_ERROR */
  LONG lSRC;             /* out: FDS_SUCCESSFUL, or an FDS_ERR_ value with DID_ERROR */
  PSZ pszTitle;          /* the dialog's title; null for the system's */
  PSZ pszOKButton;       /* the text of the OK button; null for the system's */
  PFNWP pfnDlgProc;      /* not used: null */
  PSZ pszIType;          /* the type of file offered, as "Name (*.ext)"; null for any file. A
                            save dialog adds the first extension to a name typed without one */
  CHAR szFullFile[CCHMAXPATH]; /* in: the proposed file (a path, or a name in the current
                                  directory); out: the chosen file's absolute path */
} FILEDLG, *PFILEDLG;

/* Shows a modal file dialog over hwndOwner's window and returns once the user has
 * closed it. Returns TRUE when the dialog ran (lReturn says how it ended), FALSE when
 * it could not (lReturn DID_ERROR, lSRC says why). Any thread with a message queue
 * may call it; the display thread shows the dialog and the caller keeps serving
 * messages sent to it meanwhile. Without a display the user is taken to accept the
 * proposed file as it is. */
BOOL WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);

PM_END_DECLS

#endif
