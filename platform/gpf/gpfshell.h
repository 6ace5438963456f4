/* The routines that every generated shell shares: the default window procedure, help
 * display and numbered message boxes. They read the program's shell state (anchor
 * block, resource module, help instance, task-list entry), which each program
 * registers once with GPF_SHELL_STATE, so both programs use one copy of the code. */
#ifndef PELORIN_GPF_GPFSHELL_H
#define PELORIN_GPF_GPFSHELL_H

#include "gpf/gpf.h"

PM_BEGIN_DECLS

/* Where a program keeps its shell values (its habMainTask, hmod..., hwndHelp, Swctl). */
typedef struct _GPFSHELLSTATE {
  HAB *phabMainTask;
  HMODULE *phmod;
  HWND *phwndHelp;
  SWCNTRL *pSwctl;
} GPFSHELLSTATE;

BOOL GpfSetShellState(const GPFSHELLSTATE *pState);
const GPFSHELLSTATE *GpfQueryShellState(VOID);

/* The window's GPFPARMS record is in QWL_USER; at WM_DESTROY it is released with
 * free(), so the window procedure allocates it with calloc(). */
MRESULT GpfDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
VOID GpfDisplayHelp(HWND hwnd);
/* Shows string-table message Id ("alarm:style text") in a box; returns its MBID_
 * reply, or 0 when nothing was shown. Any thread with a message queue may call it. */
SHORT GpfSendMsg(SHORT Id);

PM_END_DECLS

#ifdef __cplusplus
/* Registers the program's shell state when the program starts (before main). */
#define GPF_SHELL_STATE(state) static const bool gpf_shell_state_registered_ = GpfSetShellState(&(state))
#endif

#endif
