/* The GpfP2C run-time kit under the programs' generated shells: the per-window event
 * record and the kit operations (templates, menu graying, titles, asynchronous
 * procedures, dialog keyboard handling, proportional sizing). */
#ifndef PELORIN_GPF_GPF_H
#define PELORIN_GPF_GPF_H

#include "pm/pmwin.h"

PM_BEGIN_DECLS

typedef struct _GPFPAGE GPFPAGE, *PGPFPAGE;

typedef struct _GPFPARMS {
  LONG cb;
  BYTE GpfFiller1[8];
  HWND hwndDefaultBtn;
  PVOID pCrtParms;
  PVOID pUsrParms;
  HWND hwnd;
  USHORT msg;
  MPARAM mp1;
  MPARAM mp2;
  MRESULT mresult;
  HAB hab;
  HMODULE hmod;
  HPS hps;
  SHORT ShortMsgId;
  LONG BgColor;
  LONG FgColor;
  USHORT Command;
  USHORT Notify;
  SHORT Options;
  SHORT Flag;
  RECTL rcl;
  HWND hwndControl;
  PGPFPAGE pGpfPage;
  LONG VsComponentId;
  HPS hpsBeginPaint;
  BYTE GpfFiller2[16];
} GPFPARMS, *PGPFPARMS;

/* Options bits. */
#define GPF_OPT_MSGINFO 0x0002     /* report ids to the message-information service */
#define GPF_OPT_ADJUSTSIZE 0x0004  /* children follow the window's size */
/* Flag bits. */
#define GPF_FLAG_TAKEN 0x0001      /* the command was taken by an action */

typedef VOID(APIENTRY *PFNGPFPROC)(PVOID);

SHORT GpfP2CLevel(VOID);
BOOL GpfInitThread(HAB hab, HMQ hmq);
/* Calls pfn(arg) at once when hmq is 0 or the caller's own queue; otherwise posts the
 * pair to hmq and the kit's hook makes the call on that queue's thread. */
BOOL GpfExecAsyncProc(PFNGPFPROC pfn, PVOID arg, HMQ hmq);
HWND GpfCreateTemplate(ULONG idTemplate, HMODULE hmod, HWND hwndParent, HWND hwndOwner, PVOID pCrtParms,
                       ULONG ulReserved1, ULONG ulReserved2);
VOID GpfDestroyTemplate(HWND hwnd);
HWND GpfGetHwndFrame(HWND hwnd);
BOOL GpfSetTextTitleBar(HWND hwnd, PCSZ pszText);
BOOL GpfMenuGray(HWND hwnd, ULONG id, BOOL fGray);
HWND GpfQueryDefaultButton(HWND hwnd);
VOID GpfAdjustControlSize(HWND hwnd, MPARAM mpOldSize, MPARAM mpNewSize);
MRESULT GpfSetTabulation(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
VOID GpfSendMsgInformation(PGPFPARMS pGpfParms, ULONG id);

PM_END_DECLS

#endif
