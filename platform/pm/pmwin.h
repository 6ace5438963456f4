/* The window system of the platform: anchor blocks, message queues, windows and their
 * messages, the built-in window classes (frame, menu, list box, push button), the
 * task list, message boxes, pointers and resources. C linkage; the names are the
 * ones the programs use. Values that the programs' documents give are used as given;
 * the others are chosen here, once.
 *
 * Every call that can fail returns 0, FALSE or a null handle and sets the calling
 * thread's last error, which WinGetLastError returns. */
#ifndef PELORIN_PM_PMWIN_H
#define PELORIN_PM_PMWIN_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

/* ---- Errors (WinGetLastError) ---------------------------------------------------- */
#define PMERR_OK 0x0000
#define PMERR_INVALID_HAB 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_INVALID_HWND 0x1003
#define PMERR_NO_MSG_QUEUE 0x1004
#define PMERR_MSG_QUEUE_ALREADY_EXISTS 0x1005
#define PMERR_QUEUE_FULL 0x1006
#define PMERR_WRONG_THREAD 0x1007 /* the window belongs to another thread */
#define PMERR_INVALID_PARAMETER 0x1008
#define PMERR_INVALID_CLASS 0x1009
#define PMERR_CLASS_ALREADY_EXISTS 0x100A
#define PMERR_INVALID_FLAG 0x100B
#define PMERR_RESOURCE_NOT_FOUND 0x100C
#define PMERR_CREATE_FAILED 0x100D /* WM_CREATE refused the window */
#define PMERR_INVALID_HSWITCH 0x100E
#define PMERR_NO_SPACE 0x100F
#define PMERR_INVALID_INDEX 0x1010
#define PMERR_QUEUE_DESTROYED 0x1011 /* the receiver's queue ended during a send */
#define PMERR_NOT_IN_GUI_THREAD 0x1012
#define PMERR_INVALID_HINI 0x1013
#define PMERR_INI_FILE 0x1014 /* a profile file that cannot be read or written */
#define PMERR_INVALID_HPTR 0x1015
#define PMERR_NO_DISPLAY 0x1016
#define PMERR_CLIPBOARD_NOT_OPEN 0x1017 /* the calling thread has not opened the clipboard */
#define PMERR_CLIPBOARD_IN_USE 0x1018   /* another thread has the clipboard open */
#define PMERR_DLG_NOT_FOUND 0x1019      /* no dialog template of that id */

ERRORID WinGetLastError(HAB hab);

/* ---- Anchor blocks and message queues -------------------------------------------- */
typedef struct _QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1;
  MPARAM mp2;
  ULONG time;
  POINTL ptl;
  ULONG reserved;
} QMSG, *PQMSG;

HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
/* cmsg bounds the number of posted messages waiting in the queue; 0 gives the
 * default size, PM_DEFAULT_QUEUE_SIZE. */
#define PM_DEFAULT_QUEUE_SIZE 128
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
/* fCancelAlways TRUE: the system no longer posts WM_QUIT to this queue at shutdown. */
BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);
HMQ WinQueryQueueHandle(HAB hab);

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
/* hwnd 0 posts to the calling thread's queue. */
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
/* What waits in the calling thread's queue: QS_ bits in the low word. */
#define QS_POSTMSG 0x0010
#define QS_SENDMSG 0x0040
#define QS_PAINT 0x0080
ULONG WinQueryQueueStatus(HWND hwndDesktop);
/* TRUE while the calling thread is processing a message that another thread sent. */
BOOL WinInSendMsg(HAB hab);

/* Input hook: called with each posted message before WinGetMsg or WinPeekMsg hands
 * it out; a TRUE reply swallows the message. */
#define HK_INPUT 1
typedef BOOL(EXPENTRY *PFNINPUTHOOK)(HAB hab, PQMSG pqmsg, ULONG fs);
BOOL WinSetHook(HAB hab, HMQ hmq, LONG iHook, PFNINPUTHOOK pfnHook, HMODULE hmod);
BOOL WinReleaseHook(HAB hab, HMQ hmq, LONG iHook, PFNINPUTHOOK pfnHook, HMODULE hmod);

/* ---- Atoms ----------------------------------------------------------------------- */
HATOMTBL WinQuerySystemAtomTable(void);
ATOM WinAddAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);
ATOM WinFindAtom(HATOMTBL hAtomTbl, PCSZ pszAtomName);

/* ---- Messages -------------------------------------------------------------------- */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_CONTROLPOINTER 0x0038
#define WM_QUERYDLGCODE 0x003A
#define WM_INITDLG 0x003B
#define WM_UPDATEFRAME 0x0042 /* a frame lays its controls out again */
#define WM_QUERYICON 0x0046
#define WM_SETICON 0x0047
#define WM_ERASEBACKGROUND 0x004F
#define WM_PRESPARAMCHANGED 0x0066
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_CHAR 0x007A
#define WM_USER 0x1000

/* Help manager messages. */
#define HM_MSG_BASE 0x0220
#define HM_DISPLAY_HELP 0x0222
#define HM_ERROR 0x022E
#define HM_HELPSUBITEM_NOT_FOUND 0x022F
#define HM_QUERY_KEYS_HELP 0x0230
#define HM_EXT_HELP_UNDEFINED 0x0232

/* WM_COMMAND's mp2: the source of the command. */
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

/* WM_SYSCOMMAND commands. */
#define SC_CLOSE 0x8004
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_RESTORE 0x8008

/* Dialog ids. */
#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

/* WM_CHAR: mp1 = MPFROMSH2CH(fs, repeat, scancode), mp2 = MPFROM2SHORT(chr, vkey). */
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_DELETE 0x1B
#define VK_ENTER 0x1E
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B

/* WM_QUERYDLGCODE replies. */
#define DLGC_ENTRYFIELD 0x0001
#define DLGC_BUTTON 0x0002
#define DLGC_RADIOBUTTON 0x0004
#define DLGC_STATIC 0x0008
#define DLGC_DEFAULT 0x0010
#define DLGC_PUSHBUTTON 0x0020
#define DLGC_CHECKBOX 0x0040
#define DLGC_SCROLLBAR 0x0080
#define DLGC_MENU 0x0100
#define DLGC_TABONCLICK 0x0200

/* ---- Windows --------------------------------------------------------------------- */
/* Special window handles. Real handles never take these values. */
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

/* Window styles. */
#define WS_VISIBLE 0x80000000u
#define WS_DISABLED 0x40000000u
#define WS_CLIPCHILDREN 0x20000000u
#define WS_CLIPSIBLINGS 0x10000000u
#define WS_PARENTCLIP 0x08000000u
#define WS_SAVEBITS 0x04000000u
#define WS_SYNCPAINT 0x02000000u
#define WS_MINIMIZED 0x01000000u
#define WS_MAXIMIZED 0x00800000u
#define WS_TABSTOP 0x00020000u
#define WS_GROUP 0x00010000u

/* Class styles. */
#define CS_MOVENOTIFY 0x00000001u
#define CS_SIZEREDRAW 0x00000004u
#define CS_HITTEST 0x00000008u
#define CS_PUBLIC 0x00000010u
#define CS_FRAME 0x00000020u
#define CS_CLIPCHILDREN 0x20000000u
#define CS_CLIPSIBLINGS 0x10000000u
#define CS_PARENTCLIP 0x08000000u
#define CS_SAVEBITS 0x04000000u
#define CS_SYNCPAINT 0x02000000u

/* The built-in classes. */
#define WC_FRAME ((PCSZ) "#1")
#define WC_BUTTON ((PCSZ) "#3")
#define WC_MENU ((PCSZ) "#4")
#define WC_STATIC ((PCSZ) "#5")
#define WC_ENTRYFIELD ((PCSZ) "#6")
#define WC_LISTBOX ((PCSZ) "#7")

/* Window words: byte offsets into the class's window data; negative offsets are the
 * system's own values. QWL_USER holds a pointer (pointer-sized). */
#define QWL_USER 0
#define QWS_ID (-1)
#define QWL_STYLE (-2)

/* WinQueryWindow. */
#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_FRAMEOWNER 8

/* Frame control ids. */
#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

/* Frame styles and creation flags. */
#define FS_ICON 0x00000001u
#define FS_ACCELTABLE 0x00000002u
#define FS_SHELLPOSITION 0x00000004u
#define FS_TASKLIST 0x00000008u
#define FS_NOBYTEALIGN 0x00000010u
#define FS_NOMOVEWITHOWNER 0x00000020u
#define FS_SYSMODAL 0x00000040u
#define FS_DLGBORDER 0x00000080u
#define FS_BORDER 0x00000100u
#define FS_SCREENALIGN 0x00000200u
#define FS_MOUSEALIGN 0x00000400u
#define FS_SIZEBORDER 0x00000800u
#define FCF_TITLEBAR 0x00000001u
#define FCF_SYSMENU 0x00000002u
#define FCF_MENU 0x00000004u
#define FCF_SIZEBORDER 0x00000008u
#define FCF_MINBUTTON 0x00000010u
#define FCF_MAXBUTTON 0x00000020u
#define FCF_MINMAX 0x00000030u
#define FCF_VERTSCROLL 0x00000040u
#define FCF_HORZSCROLL 0x00000080u
#define FCF_DLGBORDER 0x00000100u
#define FCF_BORDER 0x00000200u
#define FCF_SHELLPOSITION 0x00000400u
#define FCF_TASKLIST 0x00000800u
#define FCF_ICON 0x00004000u
#define FCF_ACCELTABLE 0x00008000u

typedef struct _FRAMECDATA {
  USHORT cb;
  ULONG flCreateFlags;
  HMODULE hmodResources;
  USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;

typedef struct _CREATESTRUCT {
  PVOID pPresParams;
  PVOID pCtlData;
  ULONG id;
  HWND hwndInsertBehind;
  HWND hwndOwner;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  ULONG flStyle;
  PCSZ pszText;
  PCSZ pszClass;
  HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
/* Coordinates are relative to the parent, origin at its lower-left corner, y up. */
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx,
                     LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData,
                     PVOID pPresParams);
/* Must run on the window's own thread. Children get WM_DESTROY before their parent. */
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
HAB WinQueryAnchorBlock(HWND hwnd);
BOOL WinQueryWindowProcess(HWND hwnd, PPID ppid, PTID ptid);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* Replaces the window's procedure and returns the one it had (0 on failure); the new
 * procedure passes what it does not handle to the old one. */
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);

/* ---- Position, size, visibility, focus ------------------------------------------- */
typedef struct _SWP {
  ULONG fl;
  LONG cy;
  LONG cx;
  LONG y;
  LONG x;
  HWND hwndInsertBehind;
  HWND hwnd;
  ULONG ulReserved1;
  ULONG ulReserved2;
} SWP, *PSWP;

#define SWP_SIZE 0x0001u
#define SWP_MOVE 0x0002u
#define SWP_ZORDER 0x0004u
#define SWP_SHOW 0x0008u
#define SWP_HIDE 0x0010u
#define SWP_NOREDRAW 0x0020u
#define SWP_NOADJUST 0x0040u
#define SWP_ACTIVATE 0x0080u
#define SWP_DEACTIVATE 0x0100u
#define SWP_MINIMIZE 0x0400u
#define SWP_MAXIMIZE 0x0800u
#define SWP_RESTORE 0x1000u

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL WinShowWindow(HWND hwnd, BOOL fNewVisibility);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fNewEnabled);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop);
HWND WinQuerySysModalWindow(HWND hwndDesktop);
BOOL WinSetSysModalWindow(HWND hwndDesktop, HWND hwnd);

#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
/* The default font's average character width and maximum baseline extent, in pixels. */
#define SV_CXDEFAULTCHAR 90
#define SV_CYDEFAULTCHAR 91
/* The height of a frame's menu bar. */
#define SV_CYMENU 92
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
/* The part of the screen that windows may use (the screen less the desktop's panels),
 * in desktop coordinates. */
BOOL WinQueryDesktopWorkArea(HWND hwndDesktop, PRECTL prclWorkArea);

/* ---- Painting -------------------------------------------------------------------- */
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren);
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor);

/* Colour indexes. */
#define CLR_FALSE (-5)
#define CLR_TRUE (-4)
#define CLR_DEFAULT (-3)
#define CLR_WHITE (-2)
#define CLR_BLACK (-1)
#define CLR_BACKGROUND 0
#define CLR_BLUE 1
#define CLR_RED 2
#define CLR_PINK 3
#define CLR_GREEN 4
#define CLR_CYAN 5
#define CLR_YELLOW 6
#define CLR_NEUTRAL 7
#define CLR_DARKGRAY 8
#define CLR_DARKBLUE 9
#define CLR_DARKRED 10
#define CLR_DARKPINK 11
#define CLR_DARKGREEN 12
#define CLR_DARKCYAN 13
#define CLR_BROWN 14
#define CLR_PALEGRAY 15
#define SYSCLR_APPWORKSPACE (-13)
#define SYSCLR_WINDOWTEXT (-17)
#define SYSCLR_WINDOW (-20)

/* ---- Presentation parameters ----------------------------------------------------- */
#define PP_FOREGROUNDCOLOR 1
#define PP_FOREGROUNDCOLORINDEX 2
#define PP_BACKGROUNDCOLOR 3
#define PP_BACKGROUNDCOLORINDEX 4
#define PP_HILITEFOREGROUNDCOLOR 5
#define PP_HILITEFOREGROUNDCOLORINDEX 6
#define PP_HILITEBACKGROUNDCOLOR 7
#define PP_HILITEBACKGROUNDCOLORINDEX 8
#define PP_FONTNAMESIZE 15

typedef struct _PARAM {
  ULONG id;
  ULONG cb;
  BYTE ab[1];
} PARAM, *PPARAM;

/* A block of parameters: cb is the size of aparam in bytes; each PARAM takes
 * 8 + its cb bytes, packed. */
typedef struct _PRESPARAMS {
  ULONG cb;
  PARAM aparam[1];
} PRESPARAMS, *PPRESPARAMS;

#define QPF_NOINHERIT 0x0001
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
/* Looks for id1, then id2 (0: none); returns the bytes copied, 0 when neither is set. */
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

/* ---- Menus ----------------------------------------------------------------------- */
#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_ERROR (-1)
#define MIT_MEMERROR (-1)
#define MIS_TEXT 0x0001
#define MIS_SUBMENU 0x0010
#define MIS_SEPARATOR 0x0004
#define MIA_NODISMISS 0x0020
#define MIA_FRAMED 0x1000
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000
#define MIA_HILITED 0x8000

typedef struct _MENUITEM {
  SHORT iPosition;
  USHORT afStyle;
  USHORT afAttribute;
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
} MENUITEM, *PMENUITEM;

#define MM_INSERTITEM 0x0180       /* mp1 PMENUITEM, mp2 text -> position or MIT_ERROR */
#define MM_DELETEITEM 0x0181       /* mp1 MPFROM2SHORT(id, fIncludeSubmenus) */
#define MM_QUERYITEM 0x0182        /* mp1 MPFROM2SHORT(id, fIncludeSubmenus), mp2 PMENUITEM -> BOOL */
#define MM_QUERYITEMCOUNT 0x0184   /* -> count */
#define MM_QUERYITEMTEXT 0x018B    /* mp1 MPFROM2SHORT(id, cch), mp2 buffer -> length */
#define MM_SETITEMTEXT 0x018E      /* mp1 MPFROMSHORT(id), mp2 text -> BOOL */
#define MM_ITEMIDFROMPOSITION 0x0190 /* mp1 position -> id or MIT_ERROR */
#define MM_QUERYITEMATTR 0x0191    /* mp1 MPFROM2SHORT(id, fIncludeSubmenus), mp2 mask -> attributes & mask */
#define MM_SETITEMATTR 0x0192      /* mp1 MPFROM2SHORT(id, fIncludeSubmenus), mp2 MPFROM2SHORT(mask, data) -> BOOL */
#define MM_ISITEMVALID 0x0193      /* mp1 MPFROM2SHORT(id, fIncludeSubmenus) -> BOOL: exists and enabled */
/* Choose a menu item as the user does: posts WM_COMMAND (id, CMDSRC_MENU) to the
 * menu's owner unless the item is disabled. Returns TRUE when a command was posted.
 * The frame drops a menu or accelerator command whose item is disabled when the
 * command arrives, so a command queued twice acts once if its action disables it. */
#define MM_CHOOSEITEM 0x019F

/* ---- List boxes ------------------------------------------------------------------ */
/* Item indexes are 32-bit: pass them with MPFROMLONG, and LM_QUERYITEMTEXT's index and
 * buffer size with MPFROM2LONG(index, cch). */
#define LIT_CURSOR (-4)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)

#define LS_MULTIPLESEL 0x00000001u
#define LS_OWNERDRAW 0x00000002u
#define LS_NOADJUSTPOS 0x00000004u
#define LS_HORZSCROLL 0x00000008u
#define LS_EXTENDEDSEL 0x00000010u

#define LN_SELECT 1
#define LN_SETFOCUS 2
#define LN_KILLFOCUS 3
#define LN_SCROLL 4
#define LN_ENTER 5

#define LM_QUERYITEMCOUNT 0x0160      /* -> count */
#define LM_INSERTITEM 0x0161          /* mp1 index or LIT_END, mp2 text -> index or LIT_ERROR/LIT_MEMERROR */
#define LM_SETTOPINDEX 0x0162         /* mp1 index -> BOOL */
#define LM_DELETEITEM 0x0163          /* mp1 index -> items left */
#define LM_SELECTITEM 0x0164          /* mp1 index (LIT_NONE: deselect all), mp2 fSelect -> BOOL */
#define LM_QUERYSELECTION 0x0165      /* mp1 LIT_FIRST or an index to search after -> index or LIT_NONE */
#define LM_SETITEMTEXT 0x0166         /* mp1 index, mp2 text -> BOOL */
#define LM_QUERYITEMTEXTLENGTH 0x0167 /* mp1 index -> length or LIT_ERROR */
#define LM_QUERYITEMTEXT 0x0168       /* mp1 MPFROM2LONG(index, cch), mp2 buffer -> length copied */
#define LM_SETITEMHANDLE 0x0169       /* mp1 index, mp2 handle -> BOOL */
#define LM_QUERYITEMHANDLE 0x016A     /* mp1 index -> handle */
/* mp1 MPFROM2LONG(fsCmd, index), mp2 text -> the first matching item after index
 * (LIT_FIRST: from the first item), round the whole list; LIT_NONE, or LIT_ERROR. */
#define LM_SEARCHSTRING 0x016B
#define LM_QUERYTOPINDEX 0x016D       /* -> index or LIT_NONE */
#define LM_DELETEALL 0x016E           /* -> BOOL */
/* LM_QUERYSELECTION with LIT_CURSOR gives the cursor's item; LM_SELECTITEM with TRUE
 * also moves the cursor there and scrolls it into view. */

/* LM_SEARCHSTRING's fsCmd: without LSS_PREFIX or LSS_SUBSTRING the whole item must
 * match. ASCII letters match either case unless LSS_CASESENSITIVE. Ours: LSS_BACKWARD
 * searches towards the start; LSS_SKIPMARKERS passes over marker bytes (0xFF) in the
 * items, which stand for text that is not shown. */
#define LSS_CASESENSITIVE 0x0001
#define LSS_PREFIX 0x0002
#define LSS_SUBSTRING 0x0004
#define LSS_BACKWARD 0x0100
#define LSS_SKIPMARKERS 0x0200

/* Ours: LM_SEARCHSTRING over a bounded run of items, for a search that runs in slices
 * (one that shows its progress and can be stopped): the cItems items from iStart on
 * (backward: from iStart down), without wrapping. mp1 PLBOXSEARCH, mp2 text -> the
 * first matching item, or LIT_NONE. */
typedef struct _LBOXSEARCH {
  ULONG fsCmd;
  LONG iStart;
  LONG cItems;
} LBOXSEARCH, *PLBOXSEARCH;
#define LM_SEARCHRANGE 0x01B0

/* Ours: how a list box shows its items' bytes. LM_SETCODEPAGE: mp1 the code page of
 * the items (437, the default; 819; 1208, UTF-8, where a byte that is not UTF-8 shows
 * as in code page 437) -> BOOL. LM_SETMARKERS: mp1 how a marker byte (0xFF) shows:
 * LMK_TEXT as a character of the code page (the default), LMK_HIDDEN not at all and
 * taking no column, LMK_SHOWN as U+241B and what it stands for (LM_ADDMARKERTEXT)
 * -> BOOL. Tabs stop at every eighth column. The items themselves never change. */
#define LM_SETCODEPAGE 0x01B1
#define LM_QUERYCODEPAGE 0x01B2
#define LM_SETMARKERS 0x01B3
#define LM_QUERYMARKERS 0x01B4
#define LMK_TEXT 0
#define LMK_HIDDEN 1
#define LMK_SHOWN 2
/* Ours: what the next marker of the list stands for: the n-th marker, counted through
 * the items in order, stands for the n-th text added. mp1 the length, mp2 the bytes
 * -> BOOL. May be sent from any thread, like LM_INSERTITEM. */
#define LM_ADDMARKERTEXT 0x01B5
/* Ours: many items read back in one message, for reading a long list through (a print
 * job): the items from iFirst on, at most cItems of them, each text with a NUL after
 * it, one after the other into pchText, as many whole items as fit its cbText bytes
 * (the first one always, cut as LM_QUERYITEMTEXT cuts), with where each text starts
 * and each item's handle. With pchText NULL and cbText 0 only the handles are read
 * (aulOffset may be NULL then): a look at the kinds of many items. mp1 PLBOXITEMS ->
 * the number of items read: 0 at the end of the list, LIT_ERROR for a bad iFirst or
 * buffer. May be sent from any thread, like LM_QUERYITEMTEXT. */
typedef struct _LBOXITEMS {
  LONG iFirst;
  LONG cItems;
  char *pchText;
  ULONG cbText;
  PULONG aulOffset;  /* cItems entries */
  PULONG aulHandle;  /* cItems entries */
} LBOXITEMS, *PLBOXITEMS;
#define LM_QUERYITEMS 0x01B6

/* ---- Buttons --------------------------------------------------------------------- */
#define BS_PUSHBUTTON 0x0000u
#define BS_CHECKBOX 0x0001u
#define BS_AUTOCHECKBOX 0x0002u
#define BS_RADIOBUTTON 0x0003u
#define BS_AUTORADIOBUTTON 0x0004u
#define BS_PRIMARYSTYLES 0x000Fu
#define BS_DEFAULT 0x0400u
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
/* Press the button as the user does. A push button posts WM_COMMAND (id,
 * CMDSRC_PUSHBUTTON) to its owner; a check box or radio button sends its owner
 * WM_CONTROL (id, BN_CLICKED), an automatic one after changing its check state (an
 * automatic radio button checks itself and unchecks the others of its group). */
#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121 /* radio button: -> index of the checked button of its group, or -1 */
#define BM_QUERYCHECK 0x0124      /* -> 0 or 1 */
#define BM_SETCHECK 0x0125        /* mp1 0 or 1 -> the previous state */
#define WinCheckButton(hwndDlg, id, usChkstate) \
  ((USHORT)(uintptr_t)WinSendDlgItemMsg(hwndDlg, id, BM_SETCHECK, MPFROMSHORT(usChkstate), 0))
#define WinQueryButtonCheckstate(hwndDlg, id) ((USHORT)(uintptr_t)WinSendDlgItemMsg(hwndDlg, id, BM_QUERYCHECK, 0, 0))

/* ---- Static text ----------------------------------------------------------------- */
#define SS_TEXT 0x0001u
#define DT_LEFT 0x0000u
#define DT_CENTER 0x0100u
#define DT_RIGHT 0x0200u
#define DT_VCENTER 0x0004u

/* ---- Entry fields ---------------------------------------------------------------- */
/* One line of editable text: its window text. Keys (WM_CHAR) edit it at the cursor;
 * every change sends the owner WM_CONTROL (id, EN_CHANGE). Keys it does not use go
 * up to its owner, so Enter and Escape reach a dialog. */
#define ES_LEFT 0x0000u
#define ES_AUTOSCROLL 0x0004u
#define ES_MARGIN 0x0008u
#define ES_READONLY 0x0020u
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_OVERFLOW 0x0020
#define EM_QUERYCHANGED 0x0140  /* -> TRUE when the text changed since the last query */
#define EM_QUERYSEL 0x0141      /* -> MRFROM2SHORT(first, last + 1) of the selection (or the cursor) */
#define EM_SETSEL 0x0142        /* mp1 MPFROM2SHORT(first, last + 1) -> TRUE */
#define EM_SETTEXTLIMIT 0x0143  /* mp1 the most bytes the text may hold (default 32) -> TRUE */
#define EM_CUT 0x0144
#define EM_COPY 0x0145          /* the selected text to the clipboard -> TRUE */
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B   /* mp1 TRUE or FALSE -> the previous setting */

/* ---- Dialogs --------------------------------------------------------------------- */
/* A dialog is a frame made from a window template (pmres.h, RT_DIALOG; item 0 is the
 * dialog's frame) whose procedure is the program's dialog procedure, which passes
 * what it does not handle to WinDefDlgProc. It gets WM_INITDLG (mp2: pCreateParams)
 * when its controls are in place; FALSE puts the focus on the first tab stop. */
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
/* Runs the dialog modally: its owner is disabled until WinDismissDlg; returns the
 * result given there (DID_ERROR if the dialog could not run). */
ULONG WinProcessDlg(HWND hwndDlg);
/* WinLoadDlg, WinProcessDlg, then destroys the dialog. */
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
/* Ends a modal dialog's WinProcessDlg with ulResult; hides a modeless one. */
BOOL WinDismissDlg(HWND hwndDlg, ULONG ulResult);
/* Enter presses the default push button, Escape is WM_COMMAND DID_CANCEL, Tab and
 * Backtab move among the tab stops; WM_COMMAND dismisses the dialog with its id. */
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
/* Dialog units to pixels (fCalcWindowCoords TRUE) or back. */
BOOL WinMapDlgPoints(HWND hwndDlg, PPOINTL prgwptl, ULONG cwpt, BOOL fCalcWindowCoords);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
#define WinEnableControl(hwndDlg, id, fEnable) WinEnableWindow(WinWindowFromID(hwndDlg, id), fEnable)

/* ---- Clipboard ------------------------------------------------------------------- */
/* The desktop's clipboard. Open it, then empty it and set data, or query data; close
 * it. CF_TEXT is UTF-8 text (code page 1208). The old desktop passed the data as a
 * 32-bit handle of shared memory; here it is a pointer to NUL-terminated text, which
 * the clipboard copies (CFI_POINTER). What WinQueryClipbrdData gives stays valid until
 * the clipboard is closed. */
#define CF_TEXT 1
#define CFI_POINTER 0x0400u
BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
BOOL WinSetClipbrdData(HAB hab, PVOID pData, ULONG fmt, ULONG rgfFmtInfo);
PVOID WinQueryClipbrdData(HAB hab, ULONG fmt);

/* ---- Code pages ------------------------------------------------------------------ */
/* Window texts (titles, menus, controls, boxes) are UTF-8: code page 1208; a byte that
 * does not begin a well-formed UTF-8 sequence shows as its code page 437 character.
 * Code pages known here: 437, 819 (ISO 8859-1) and 1208 (UTF-8). */
ULONG WinQueryCp(HMQ hmq);
/* Converts text between two known code pages; a character that the target lacks
 * becomes '?'. The result is cut to cchDestMax - 1 bytes and a NUL. */
BOOL WinCpTranslateString(HAB hab, ULONG cpSrc, PCSZ pszSrc, ULONG cpDst, ULONG cchDestMax, PSZ pchDest);

/* ---- Keyboard accelerators ------------------------------------------------------- */
#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

typedef struct _ACCEL {
  USHORT fs;
  USHORT key;
  USHORT cmd;
} ACCEL, *PACCEL;

HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
/* Looks the WM_CHAR (mp1, mp2) up in the frame's accelerator table; on a match posts
 * WM_COMMAND (or WM_SYSCOMMAND, WM_HELP) with CMDSRC_ACCELERATOR to the frame, unless
 * the command's menu item is disabled, and returns TRUE. */
BOOL WinTranslateAccel(HAB hab, HWND hwndFrame, HACCEL haccel, PQMSG pqmsg);

/* ---- Resources ------------------------------------------------------------------- */
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);

/* ---- Pointers -------------------------------------------------------------------- */
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER WinQueryPointer(HWND hwndDesktop);

/* ---- Message boxes and alarms ---------------------------------------------------- */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_WARNING 0x0020
#define MB_ICONEXCLAMATION MB_WARNING
#define MB_INFORMATION 0x0030
#define MB_ICONASTERISK MB_INFORMATION
#define MB_ERROR 0x0040
#define MB_CRITICAL MB_ERROR
#define MB_ICONHAND MB_ERROR
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000
#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

/* May be called from any thread with a message queue; the box is shown by the display
 * thread and the caller blocks until it is closed, still serving messages sent to it. */
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);
/* WinMessageBox with a detail under the text (a call of our own): what exactly went
 * wrong, in smaller type. A null or empty detail shows the plain box. */
ULONG WinMessageBoxDetail(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                          ULONG flStyle, PCSZ pszDetail);

#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);

/* ---- Task list ------------------------------------------------------------------- */
#define MAXNAMEL 60
#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02

typedef LHANDLE HPROGRAM;
typedef struct _SWCNTRL {
  HWND hwnd;
  HWND hwndIcon;
  HPROGRAM hprog;
  PID idProcess;
  ULONG idSession;
  ULONG uchVisibility;
  ULONG fbJump;
  CHAR szSwtitle[MAXNAMEL + 4];
  ULONG bProgType;
} SWCNTRL, *PSWCNTRL;

typedef struct _SWENTRY {
  HSWITCH hswitch;
  SWCNTRL swctl;
} SWENTRY, *PSWENTRY;

typedef struct _SWBLOCK {
  ULONG cswentry;
  SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;

HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl);
HSWITCH WinCreateSwitchEntry(HAB hab, PSWCNTRL pswctl);
/* Returns 0 on success, else an error code. */
ULONG WinChangeSwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
ULONG WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl);
ULONG WinRemoveSwitchEntry(HSWITCH hswitch);
/* Copies as many entries as fit into pswblk (cbBuf bytes) and returns the number of
 * entries in the list; with a null pswblk just the number. */
ULONG WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cbBuf);

PM_END_DECLS

#include "pm/pmhelp.h"
#include "pm/pmprf.h"

#endif
