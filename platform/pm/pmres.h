/* Resources compiled into a program: window templates, menus, accelerator tables,
 * string tables, help tables and pointers. A program describes its resources in a
 * table of PMRESOURCE entries and registers the table once with PM_RESOURCES; the
 * window system then finds them by type and id, as resources of module 0 (the
 * program's own). */
#ifndef PELORIN_PM_PMRES_H
#define PELORIN_PM_PMRES_H

#include "pm/pmwin.h"

PM_BEGIN_DECLS

#define RT_POINTER 1
#define RT_MENU 4
#define RT_DIALOG 5
#define RT_STRING 6
#define RT_ACCELTABLE 8
#define RT_HELPTABLE 18
#define RT_HELPSUBTABLE 19

/* A presentation parameter of a template item: a colour index (lValue) or a text
 * (pszValue, e.g. the font "8.Courier"). */
typedef struct _PMRESPRESPARAM {
  ULONG id;
  LONG lValue;
  PCSZ pszValue;
} PMRESPRESPARAM;

/* One window of a window template. The items form a tree in preorder: item 0 is the
 * frame; iParent is the index of the parent item (-1 for the frame). Positions are in
 * dialog units, relative to the parent, origin at its lower-left corner. */
typedef struct _DLGTITEM {
  LONG iParent;
  PCSZ pszClass;
  ULONG id;
  PCSZ pszText;
  ULONG flStyle;
  ULONG flCreateFlags; /* frame only: FCF_ flags */
  LONG x, y, cx, cy;
  const PMRESPRESPARAM *aPresParams;
  ULONG cPresParams;
} DLGTITEM;

typedef struct _DLGTEMPLATE {
  ULONG cItems;
  const DLGTITEM *aItems;
} DLGTEMPLATE;

/* One entry of a menu: a submenu is given by its own MENUTEMPLATE. */
typedef struct _MENUTITEM {
  USHORT id;
  PCSZ pszText;
  USHORT afStyle;
  USHORT afAttribute;
  const struct _MENUTEMPLATE *pSubmenu;
} MENUTITEM;

typedef struct _MENUTEMPLATE {
  ULONG cItems;
  const MENUTITEM *aItems;
} MENUTEMPLATE;

typedef struct _ACCELTEMPLATE {
  ULONG cAccel;
  const ACCEL *aAccel;
} ACCELTEMPLATE;

typedef struct _STRINGTITEM {
  ULONG id;
  PCSZ pszText;
} STRINGTITEM;

typedef struct _STRINGTEMPLATE {
  ULONG cStrings;
  const STRINGTITEM *aStrings;
} STRINGTEMPLATE;

/* Help table entry: window id -> help subtable resource id and extended help panel. */
typedef struct _HELPTITEM {
  USHORT idAppWindow;
  USHORT idSubTable;
  USHORT idExtPanel;
} HELPTITEM;

typedef struct _HELPTTEMPLATE {
  ULONG cItems;
  const HELPTITEM *aItems;
} HELPTTEMPLATE;

/* Help subtable entry: control or menu item id -> help panel. */
typedef struct _HELPSUBTITEM {
  USHORT idItem;
  USHORT idPanel;
} HELPSUBTITEM;

typedef struct _HELPSUBTTEMPLATE {
  ULONG cItems;
  const HELPSUBTITEM *aItems;
} HELPSUBTTEMPLATE;

/* A pointer (icon): an image file's bytes (PNG). */
typedef struct _POINTERTEMPLATE {
  ULONG cb;
  const BYTE *pbImage;
} POINTERTEMPLATE;

typedef struct _PMRESOURCE {
  ULONG type; /* RT_ value; the data points to the matching template */
  ULONG id;
  const void *pData;
} PMRESOURCE;

/* Creates the window of one template item, its place and size converted from dialog
 * units, its presentation parameters from the item. */
HWND PmCreateDlgItem(const DLGTITEM *pItem, HWND hwndParent, HWND hwndOwner, PVOID pCtlData);

/* Registers a program's resources as module hmod (0: the program itself). Later
 * registrations of the same type and id replace earlier ones. */
BOOL PmRegisterResources(HMODULE hmod, const PMRESOURCE *aResources, ULONG cResources);
/* Finds a resource of module hmod; null when there is none. */
const void *PmFindResource(HMODULE hmod, ULONG type, ULONG id);

PM_END_DECLS

#ifdef __cplusplus
/* Registers the table when the program starts (before main). */
#define PM_RESOURCES(table)                                                        \
  static const bool pm_resources_registered_ =                                     \
      PmRegisterResources(0, (table), (ULONG)(sizeof(table) / sizeof((table)[0])))
#endif

#endif
