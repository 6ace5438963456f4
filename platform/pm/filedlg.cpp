// The file dialog. The display thread shows it, whichever thread asks; without a
// display the proposed file is taken as chosen, so programs run headless (and their
// tests) go the way of a user who accepts what the dialog offers.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/pmstddlg.h"

namespace pm {

// Without a display, an empty proposal counts as cancel. Otherwise the proposal is made absolute
// against the current directory and normalised, so "a/../b.txt" becomes that directory plus
// "b.txt". A failure to make it absolute also counts as cancel.
bool Driver::file_dialog(FileDialogRequest &request) {
  if (request.file.empty()) return false;
  std::error_code ec;
  std::filesystem::path chosen = std::filesystem::absolute(request.file, ec);
  if (ec) return false;
  request.file = chosen.lexically_normal().string();
  return true;
}

}  // namespace pm

using namespace pm;

namespace {

// Records the error, marks the dialog as failed with DID_ERROR and the given lSRC code, and
// returns FALSE.
BOOL dialog_failed(PFILEDLG pfild, LONG src, ERRORID err) {
  set_last_error(err);
  pfild->lReturn = DID_ERROR;
  pfild->lSRC = src;
  return FALSE;
}

const char *text_or_empty(PCSZ text) { return text ? text : ""; }

}  // namespace

extern "C" BOOL WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild) {
  (void)hwndParent;
  if (!pfild) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  // Exactly one of the two dialog kinds must be set. Both or neither is rejected.
  const ULONG kind = pfild->fl & (FDS_OPEN_DIALOG | FDS_SAVEAS_DIALOG);
  // szFullFile must hold a NUL inside its buffer before it can be read as a string.
  if (pfild->cbSize < sizeof(FILEDLG) || (kind != FDS_OPEN_DIALOG && kind != FDS_SAVEAS_DIALOG) ||
      !std::memchr(pfild->szFullFile, '\0', sizeof pfild->szFullFile))
    return dialog_failed(pfild, FDS_ERR_INVALID_PARAMETER, PMERR_INVALID_PARAMETER);
  if (have_display_driver() && !gui_queue()) return dialog_failed(pfild, FDS_ERR_NO_DISPLAY, PMERR_NO_DISPLAY);
  if (!current_queue()) return dialog_failed(pfild, FDS_ERR_NO_DISPLAY, PMERR_NO_MSG_QUEUE);

  FileDialogRequest req{hwndOwner,
                        kind == FDS_SAVEAS_DIALOG,
                        text_or_empty(pfild->pszTitle),
                        text_or_empty(pfild->pszOKButton),
                        text_or_empty(pfild->pszIType),
                        pfild->szFullFile};
  // req is captured by reference, so the chosen file comes back in req.file.
  MRESULT chosen = on_display_thread([&req]() -> MRESULT { return MRFROMLONG(driver().file_dialog(req)); });
  // Cancel is a success: TRUE with DID_CANCEL, and szFullFile is left unchanged.
  if (!LONGFROMMR(chosen)) {
    pfild->lReturn = DID_CANCEL;
    pfild->lSRC = FDS_SUCCESSFUL;
    return TRUE;
  }
  // The path plus its NUL must fit, so a path exactly the buffer's size is rejected.
  if (req.file.size() >= sizeof pfild->szFullFile)
    return dialog_failed(pfild, FDS_ERR_PATH_TOO_LONG, PMERR_INVALID_PARAMETER);
  std::memcpy(pfild->szFullFile, req.file.c_str(), req.file.size() + 1);
  pfild->lReturn = DID_OK;
  pfild->lSRC = FDS_SUCCESSFUL;
  return TRUE;
}
