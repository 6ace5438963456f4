// The viewer launcher: lprint_view_open starts the viewer with a new pipe on its
// standard input and hands the caller a stream on the pipe's write end.
#include "client/View.h"

#include <cerrno>
#include <new>
#include <vector>

#include "client/view_param.h"
#include "client/view_stream.h"
#include "dos/doscalls.h"

namespace {

// Standard input back to the caller's own: the saved copy, or closed again when it
// was closed before the call.
void restore_stdin(HFILE savein) {
  HFILE newin = 0;
  if (savein == HFILE_NEW) {
    DosClose(newin);
    return;
  }
  DosDupHandle(savein, &newin);
  DosClose(savein);
}

}  // namespace

FILE *lprint_view_open(const char *device, const char *title) {
  HPIPE readpipe = HFILE_NEW;
  HPIPE writepipe = HFILE_NEW;
  HFILE savein = HFILE_NEW;
  HFILE newin = 0;
  RESULTCODES ret{};
  const char *prog = "Pelorin.Exe";
  char load_err[128] = {0};
  std::vector<char> param;
  try {
    param = view_make_param(prog, device, title);
  } catch (const std::bad_alloc &) {  // no exception may reach a C caller
    errno = ENOMEM;
    return nullptr;
  }

  // An open standard input that cannot be saved must not be redirected: the caller
  // would lose it. A closed one has nothing to save.
  APIRET saved = DosDupHandle(newin, &savein);
  if (saved != NO_ERROR && saved != ERROR_INVALID_HANDLE) return nullptr;
  if (DosCreatePipe(&readpipe, &writepipe, 4096) != NO_ERROR) {
    if (saved == NO_ERROR) DosClose(savein);
    return nullptr;
  }
  // Without the pipe on handle 0 the viewer would read the caller's input.
  if (DosDupHandle(readpipe, &newin) == NO_ERROR)
    DosExecPgm(load_err, sizeof load_err, EXEC_ASYNC, param.data(), nullptr, &ret, prog);
  restore_stdin(savein);
  // Only the viewer keeps the read end, so a write after the viewer has ended fails
  // instead of filling the pipe for ever. With standard input closed before the
  // call the pipe may have got handle 0 itself, which restore_stdin closed already.
  if (readpipe != newin) DosClose(readpipe);

  FILE *stream = view_stream_open(writepipe);
  if (!stream) DosClose(writepipe);
  return stream;
}
