/* Control-program calls on POSIX: file handles, unnamed pipes, program start and
 * process end, with the old desktop's names, types and error codes. A file handle is
 * the POSIX file descriptor of the same number, so handle 0 is standard input. */
#ifndef PELORIN_DOS_DOSCALLS_H
#define PELORIN_DOS_DOSCALLS_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

typedef CHAR *PCHAR;
typedef ULONG HFILE;
typedef HFILE *PHFILE;
typedef HFILE HPIPE;
typedef HPIPE *PHPIPE;

/* Asks DosDupHandle for a new handle number instead of a fixed target. */
#define HFILE_NEW ((HFILE)0xFFFFFFFFu)

/* Error codes of the control-program calls. */
#define NO_ERROR 0
#define ERROR_INVALID_FUNCTION 1
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_TOO_MANY_OPEN_FILES 4
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_WRITE_PROTECT 19
#define ERROR_WRITE_FAULT 29
#define ERROR_GEN_FAILURE 31
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BROKEN_PIPE 109
#define ERROR_DISK_FULL 112
#define ERROR_BAD_EXE_FORMAT 193
#define ERROR_FILENAME_EXCED_RANGE 206

/* Makes a second handle on hFile. When *phfNew is HFILE_NEW it receives a new handle
 * number, private to this process (not inherited by programs started later);
 * otherwise handle *phfNew is closed if open and becomes an inheritable duplicate. */
APIRET DosDupHandle(HFILE hFile, PHFILE phfNew);

/* Closes a handle. */
APIRET DosClose(HFILE hFile);

/* Creates an unnamed pipe whose buffer holds at least cb bytes (0: the system's
 * default). Neither end is inherited by programs started later unless it is first
 * duplicated onto a fixed handle number. */
APIRET DosCreatePipe(PHFILE phfRead, PHFILE phfWrite, ULONG cb);

/* Reads at most cbRead bytes into pBuffer; *pcbActual gets the number read, 0 at the
 * end of the input. An interrupted read is retried. */
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual);

/* What a handle stands for (*pType): a file, a character device (a terminal,
 * /dev/null) or a pipe (a socket counts as one). *pAttr is 0. */
#define HANDTYPE_FILE 0
#define HANDTYPE_DEVICE 1
#define HANDTYPE_PIPE 2
APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr);

/* Grows the buffer of the pipe that hPipe is an end of to at least cb bytes, so that
 * a writer can run ahead of its reader; never shrinks it. Where the system refuses
 * (above the user's limit), the pipe stays as it is and an error is returned. */
APIRET DosSetPipeSize(HPIPE hPipe, ULONG cb);

/* How DosExecPgm runs the program. */
#define EXEC_ASYNC 1 /* return at once; the program's end is not reported */

typedef struct _RESULTCODES {
  ULONG codeTerminate; /* EXEC_ASYNC: the process id of the started program */
  ULONG codeResult;
} RESULTCODES, *PRESULTCODES;

/* Starts the program file pszName with the argument block pszArgs: the program
 * name, a NUL, the argument text, a NUL and a final NUL. The argument text is split
 * at blanks (space, tab) into the program's arguments, without quoting; no shell
 * runs. A null block starts the program without arguments. pszEnv must be null: the
 * program gets a copy of the caller's environment. The program inherits the
 * caller's inheritable handles (so handle 0 is its standard input), starts with no
 * signal blocked, and is not a child of the caller, so nothing needs to wait for it.
 * A bare name is looked up in the calling program's own directory, then on PATH;
 * in each, first as given, then in lower case without an ".exe" ending
 * ("Pelorin.Exe" is also found as "pelorin"). A name with a '/' is used as it is.
 * On failure the name of the program that could not start goes into pObjname
 * (cbObjname bytes, NUL-terminated). */
APIRET DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG flExecFlags, PCSZ pszArgs, PCSZ pszEnv,
                  PRESULTCODES pRes, PCSZ pszName);

/* How DosExit ends. */
#define EXIT_THREAD 0
#define EXIT_PROCESS 1

/* EXIT_PROCESS ends the process and all its threads at once with ulResult as its
 * exit status; the routines of the exit list run first (DosExitList), standard output
 * is flushed, no other exit handlers or static destructors run. EXIT_THREAD ends the
 * calling thread. */
#if defined(__GNUC__)
__attribute__((noreturn))
#endif
VOID DosExit(ULONG ulAction, ULONG ulResult);

/* The exit list: routines that DosExit(EXIT_PROCESS) runs before the process ends, in
 * the order they were added, each once, with TC_EXIT, while the other threads still
 * run. The order byte of the old desktop's order code (bits 8 to 15) is not used, and
 * a routine need not end with EXLST_EXIT: returning is enough. */
#define EXLST_ADD 1
#define EXLST_REMOVE 2
#define EXLST_EXIT 3
#define TC_EXIT 0
typedef VOID (*PFNEXITLIST)(ULONG ulTermCode);
/* NO_ERROR; ERROR_INVALID_PARAMETER for a routine that is null, or not in the list
 * when removed; ERROR_INVALID_FUNCTION for another order code. Adding a routine that
 * is already there keeps it once. */
APIRET DosExitList(ULONG ulOrderCode, PFNEXITLIST pfn);

PM_END_DECLS

#endif
