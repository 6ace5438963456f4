// Help instances. Until the help manager exists, no help instance can be created,
// and start-up goes on without help.
#include "pm/internal/core.h"

extern "C" {

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit) {
  (void)hab;
  if (phinit) phinit->ulReturnCode = HMERR_LOAD_DLL;
  pm::set_last_error(PMERR_RESOURCE_NOT_FOUND);
  return 0;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  (void)hwndHelpInstance;
  return FALSE;
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  (void)hwndHelpInstance;
  (void)hwndApp;
  return FALSE;
}

HWND WinQueryHelpInstance(HWND hwndApp) {
  (void)hwndApp;
  return 0;
}

}  // extern "C"
