/* The help manager: help instances, their association with frame windows, and the
 * help tables that map windows to help panels. */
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
#define HMERR_READ_LIB_FILE 0x00003002u

typedef USHORT HELPSUBTABLE, *PHELPSUBTABLE;

typedef struct _HELPTABLE {
  USHORT idAppWindow;
  PHELPSUBTABLE phstHelpSubTable;
  USHORT idExtPanel;
} HELPTABLE, *PHELPTABLE;

/* A help table given as a resource: the id in the low word and 0xFFFF in the high
 * word of the pointer value. */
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

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
HWND WinQueryHelpInstance(HWND hwndApp);

PM_END_DECLS

#endif
