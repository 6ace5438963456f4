/* Base types of the platform: the integer types, handles and message parameters that
 * every platform header and both programs use. Handles are 32-bit values into tables
 * of the layer, never raw pointers, so a stale handle is detected instead of followed.
 * Message parameters and results are pointer-sized. */
#ifndef PELORIN_PM_PMDEF_H
#define PELORIN_PM_PMDEF_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define PM_EXTERN_C extern "C"
#define PM_BEGIN_DECLS extern "C" {
#define PM_END_DECLS }
#else
#define PM_EXTERN_C
#define PM_BEGIN_DECLS
#define PM_END_DECLS
#endif

#define APIENTRY
#define EXPENTRY

typedef int32_t BOOL;
typedef BOOL *PBOOL;
typedef unsigned char BYTE;
typedef BYTE *PBYTE;
typedef char CHAR;
typedef CHAR *PCH;
typedef unsigned char UCHAR;
typedef UCHAR *PUCHAR;
typedef int16_t SHORT;
typedef SHORT *PSHORT;
typedef uint16_t USHORT;
typedef USHORT *PUSHORT;
typedef int32_t LONG;
typedef LONG *PLONG;
typedef uint32_t ULONG;
typedef ULONG *PULONG;
typedef void VOID;
typedef void *PVOID;
typedef char *PSZ;
typedef const char *PCSZ;
typedef ULONG APIRET;
typedef ULONG ERRORID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define NULLHANDLE ((LHANDLE)0)

/* Handles: table indices with a generation count, 0 for none. */
typedef ULONG LHANDLE;
typedef LHANDLE HAB;      /* anchor block: one per thread that called WinInitialize */
typedef LHANDLE HMQ;      /* message queue */
typedef LHANDLE HWND;     /* window */
typedef LHANDLE HMODULE;  /* resource module: 0 is the program itself */
typedef LHANDLE HPS;      /* presentation space */
typedef LHANDLE HDC;
typedef LHANDLE HPOINTER;
typedef LHANDLE HINI;     /* open profile file */
typedef LHANDLE HSWITCH;  /* task-list entry */
typedef LHANDLE HACCEL;
typedef LHANDLE ATOM;
typedef LHANDLE HATOMTBL;
typedef HWND *PHWND;
typedef ULONG PID;
typedef ULONG TID;
typedef PID *PPID;
typedef TID *PTID;

/* Message parameters and results: pointer-sized. */
typedef void *MPARAM;
typedef MPARAM *PMPARAM;
typedef void *MRESULT;
typedef MRESULT *PMRESULT;

typedef MRESULT(EXPENTRY *PFNWP)(HWND, ULONG, MPARAM, MPARAM);

#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define LOUSHORT(l) ((USHORT)((ULONG)(l) & 0xFFFFu))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xFFFFu))

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(ULONG)(h))
#define MPFROMCHAR(c) ((MPARAM)(uintptr_t)(USHORT)(c))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) ((MPARAM)(uintptr_t)MAKEULONG(s1, s2))
#define MPFROMSH2CH(s, uc1, uc2) \
  ((MPARAM)(uintptr_t)MAKEULONG(s, (USHORT)(((UCHAR)(uc1)) | (((USHORT)(UCHAR)(uc2)) << 8))))
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))
/* Two 32-bit values in one pointer-sized parameter: the list box's item index and
 * buffer size, so that lists beyond 65535 items stay addressable. */
#define MPFROM2LONG(l1, l2) ((MPARAM)(uintptr_t)(((uint64_t)(ULONG)(l1)) | (((uint64_t)(ULONG)(l2)) << 32)))

#define PVOIDFROMMP(mp) ((PVOID)(mp))
#define HWNDFROMMP(mp) ((HWND)(ULONG)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((uintptr_t)(mp) & 0xFFu))
#define CHAR2FROMMP(mp) ((UCHAR)(((uintptr_t)(mp) >> 8) & 0xFFu))
#define CHAR3FROMMP(mp) ((UCHAR)(((uintptr_t)(mp) >> 16) & 0xFFu))
#define CHAR4FROMMP(mp) ((UCHAR)(((uintptr_t)(mp) >> 24) & 0xFFu))
#define SHORT1FROMMP(mp) ((USHORT)((uintptr_t)(mp) & 0xFFFFu))
#define SHORT2FROMMP(mp) ((USHORT)(((uintptr_t)(mp) >> 16) & 0xFFFFu))
#define LONGFROMMP(mp) ((LONG)(ULONG)(uintptr_t)(mp))
#define LONG1FROMMP(mp) ((LONG)(ULONG)((uint64_t)(uintptr_t)(mp) & 0xFFFFFFFFu))
#define LONG2FROMMP(mp) ((LONG)(ULONG)((uint64_t)(uintptr_t)(mp) >> 32))

#define MRFROMP(p) ((MRESULT)(p))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) ((MRESULT)(uintptr_t)MAKEULONG(s1, s2))
#define MRFROMLONG(l) ((MRESULT)(intptr_t)(LONG)(l))
#define PVOIDFROMMR(mr) ((PVOID)(mr))
#define SHORT1FROMMR(mr) ((USHORT)((uintptr_t)(mr) & 0xFFFFu))
#define SHORT2FROMMR(mr) ((USHORT)(((uintptr_t)(mr) >> 16) & 0xFFFFu))
#define LONGFROMMR(mr) ((LONG)(intptr_t)(mr))

typedef struct _POINTL {
  LONG x;
  LONG y;
} POINTL, *PPOINTL;

typedef struct _RECTL {
  LONG xLeft;
  LONG yBottom;
  LONG xRight;
  LONG yTop;
} RECTL, *PRECTL;

#endif
