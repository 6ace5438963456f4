/* The print spooler: queue information and raw print jobs. A queue is a CUPS
 * destination: a queue of the scheduler that CUPS_SERVER (or the client
 * configuration) names, or a queue of another scheduler as "printer@host[:port]" or
 * by its address "ipp://host[:port]/printers/printer" (or ipps://, over TLS). Every
 * call that talks to a scheduler gives up within a few seconds when it does not
 * answer, so a hung scheduler shows as an error, never as a hang. */
#ifndef PELORIN_SPL_PMSPL_H
#define PELORIN_SPL_PMSPL_H

#include "pm/pmdef.h"

PM_BEGIN_DECLS

typedef LHANDLE HSPL; /* open queue: a value into the layer's table, 0 for none */
typedef ULONG SPLERR;

/* Results of SplQueryQueue and SplQueryLastError; 0 is success. */
#define NERR_BufTooSmall 2123      /* buffer too small: the size needed is stored */
#define NERR_QNotFound 2150        /* no such queue (also: an empty or malformed name) */
#define NERR_SpoolerNotLoaded 2161 /* the scheduler cannot be reached, or the connection was lost */
#define NERR_JobRefused 2164       /* the scheduler refused the request (e.g. not accepting jobs) */
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INVALID_LEVEL 124    /* only level 3 is provided */
#define ERROR_MORE_DATA 234        /* never given here; callers may accept it as NERR_BufTooSmall */
#define ERROR_TIMEOUT 640          /* the scheduler stopped answering within the time allowed */

/* Queue information at level 3. The strings live in the caller's buffer behind the
 * record; none is null. */
typedef struct _PRQINFO3 {
  PSZ pszName;       /* the queue name as asked for */
  PSZ pszComment;    /* the queue's description */
  PSZ pszLocation;   /* where the printer is */
  PSZ pszDriverName; /* the queue's make and model ("Local Raw Printer" for a raw queue) */
  ULONG cJobs;       /* jobs waiting in the queue */
} PRQINFO3, *PPRQINFO3;

/* Open data of SplQmOpen, in this order; the count given to SplQmOpen says how many
 * of the leading fields are valid. Only the logical address (the queue name) and
 * the data type are used: the data go raw to the queue, so the driver name and
 * driver data do not matter. */
typedef struct _DEVOPENSTRUC {
  PCSZ pszLogAddress;      /* the queue name */
  PCSZ pszDriverName;
  PVOID pdriv;
  PCSZ pszDataType;        /* "PM_Q_RAW", or null or empty for it; nothing else is provided */
  PCSZ pszComment;
  PCSZ pszQueueProcName;
  PCSZ pszQueueProcParams;
  PCSZ pszSpoolerParams;
  PCSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;
typedef PDEVOPENSTRUC PDEVOPENDATA;

/* Information on queue pszQueueName at ulLevel (3) into pBuf of cbBuf bytes; the size
 * needed goes to *pcbNeeded. pszComputerName null or empty means the default
 * scheduler; otherwise it names the scheduler (host[:port] or a socket path). */
SPLERR APIENTRY SplQueryQueue(PCSZ pszComputerName, PCSZ pszQueueName, ULONG ulLevel, PVOID pBuf,
                              ULONG cbBuf, PULONG pcbNeeded);

/* Every queue (printer or class) of a scheduler, at ulLevel (3): *pcReturned PRQINFO3
 * records at the head of pBuf (cbBuf bytes), their strings behind them, in the
 * scheduler's order. pszComputerName null or empty means the default scheduler, else
 * host[:port] or a socket path. *pcTotal is the number of queues and *pcbNeeded the
 * bytes they need; when cbBuf is smaller nothing is filled and the result is
 * NERR_BufTooSmall. pReserved is not used. A scheduler without queues gives 0 of them. */
SPLERR APIENTRY SplEnumQueue(PCSZ pszComputerName, ULONG ulLevel, PVOID pBuf, ULONG cbBuf, PULONG pcReturned,
                             PULONG pcTotal, PULONG pcbNeeded, PVOID pReserved);

/* Opens a queue for raw jobs: token "*", lCount leading fields of pqmdopData. Checks
 * that the queue exists. Returns 0 on failure. */
HSPL APIENTRY SplQmOpen(PCSZ pszToken, LONG lCount, PDEVOPENDATA pqmdopData);

/* Starts a document whose job and document name are pszDocName (control characters
 * replaced, cut to 255 bytes). Its data stream to the scheduler as they are written,
 * but the scheduler makes a job of them only when SplQmEndDoc has sent the last byte:
 * a document that is not ended (a failure, SplQmClose, the process ending or killed)
 * never becomes a job, so no part of it is ever printed. FALSE when the document
 * cannot be started. */
BOOL APIENTRY SplQmStartDoc(HSPL hspl, PCSZ pszDocName);

/* Appends lCount bytes to the document; 0 bytes is a no-op. FALSE once the document
 * has failed (the scheduler gone, or no progress within the I/O timeout); the failure
 * then also makes SplQmEndDoc fail. */
BOOL APIENTRY SplQmWrite(HSPL hspl, LONG lCount, const VOID *pData);

/* Ends the document: sends what is left and waits for the scheduler to take the job.
 * Returns the CUPS job id, or 0 when the document failed at any point; a failed
 * document is dropped, so no half job is queued. */
ULONG APIENTRY SplQmEndDoc(HSPL hspl);

/* Closes the handle; a document still open is dropped. */
BOOL APIENTRY SplQmClose(HSPL hspl);

/* The name of the default queue, as CUPS chooses it (LPDEST, PRINTER, the user's
 * options, then the scheduler's default), into pszName of cbName bytes. Returns 0, or
 * NERR_QNotFound when there is no default, NERR_BufTooSmall when it does not fit, or
 * NERR_SpoolerNotLoaded. */
SPLERR APIENTRY SplQueryDefaultQueue(PSZ pszName, ULONG cbName);

/* The calling thread's last failure of a spooler call, and clears it: the code (0 when
 * none is recorded) and, in pszText (cbText bytes, NUL-terminated, may be null), one
 * sentence for a user that names the queue or scheduler and says what went wrong:
 * "queue 'q' does not exist on the default scheduler", "queue 'q': cannot reach
 * host:631", "queue 'q': the scheduler stopped answering". */
SPLERR APIENTRY SplQueryLastError(PSZ pszText, ULONG cbText);

PM_END_DECLS

#endif
