/* The help manager: help instances, their association with frame windows, and the
 * help tables that map windows to help panels.
 *
 * The help library named in HELPINIT is a text file of panels (see help/ in the
 * source tree). A name with a '/' is opened as given; any other name is looked for
 * in ../share/pelorin beside the program, then in each directory of the HELP
 * environment variable (directories separated by ':').
 *
 * HM_DISPLAY_HELP (mp1 the panel number, mp2 HM_RESOURCEID) sent to a help instance
 * replies 0 when the panel is shown, else an HMERR_ code. WM_HELP that reaches an
 * associated window, or its client window, in WinDefWindowProc asks for help on the
 * window with the focus, whatever its parameters: the help table entry of the associated window's id names a subtable, and the subtable the
 * panel of that window or item. When it has none, the associated window gets
 * HM_HELPSUBITEM_NOT_FOUND (mp1 the HLPM_ context, mp2 MPFROM2SHORT(item id, id of
 * the window whose help table entry was used)); a FALSE reply brings the extended
 * help panel of the entry, or HM_EXT_HELP_UNDEFINED when it has none. Failures of
 * the help manager's own come to the window as HM_ERROR (mp1 the HMERR_ code). */
#ifndef PELORIN_PM_PMHELP_H
#define PELORIN_PM_PMHELP_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

#define HM_RESOURCEID 0
#define HM_PANELNAME 1
#define HLPM_FRAME (-1)
#define HLPM_WINDOW (-2)
#define HLPM_MENU (-3) /* 0xFFFD in a 16-bit field */
#define HMERR_NO_FRAME_WND_IN_CHAIN 0x00001001u
#define HMERR_INVALID_ASSOC_APP_WND 0x00001002u
#define HMERR_LOAD_DLL 0x00001010u
#define HMERR_NO_MEMORY 0x00002007u
#define HMERR_OPEN_LIB_FILE 0x00003001u
#define HMERR_READ_LIB_FILE 0x00003002u /* also: the file is not a help library */
#define HMERR_NO_HELP_TABLE 0x00001011u   /* the help table resource is not there */
#define HMERR_PANEL_NOT_FOUND 0x00006001u /* the library has no such panel */

/* Requests to a help instance (besides HM_DISPLAY_HELP): show the keys help (the
 * panel that the application window answers to HM_QUERY_KEYS_HELP), or the
 * extended help of the application window, from its help table entry. */
#define HM_EXT_HELP 0x0224
#define HM_KEYS_HELP 0x022C

typedef USHORT HELPSUBTABLE, *PHELPSUBTABLE;

typedef struct _HELPTABLE {
  USHORT idAppWindow;
  PHELPSUBTABLE phstHelpSubTable;
  USHORT idExtPanel;
} HELPTABLE, *PHELPTABLE;

/* A help table given as a resource: the id in the low word and 0xFFFF in the high
 * word of the pointer value. This is the only form that HELPINIT takes. */
#define PM_RESOURCE_HELPTABLE(id) ((PHELPTABLE)(uintptr_t)(0xFFFF0000u | (USHORT)(id)))

typedef struct _HELPINIT {
  ULONG cb;
  ULONG ulReturnCode;
  PSZ pszTutorialName;
  PHELPTABLE phtHelpTable;
  HMODULE hmodHelpTableModule;
  HMODULE hmodAccelActionBarModule;
  ULONG idAccelTable;
  ULONG idActionBar;
  PSZ pszHelpWindowTitle;
  ULONG fShowPanelId;
  PSZ pszHelpLibraryName;
} HELPINIT, *PHELPINIT;

/* Needs a message queue on the calling thread, which then owns the instance. A library
 * that is missing or not a help library, or a help table resource that is not there,
 * still gives an instance, with the HMERR_ code in ulReturnCode. */
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
HWND WinQueryHelpInstance(HWND hwndApp);

PM_END_DECLS

#endif
