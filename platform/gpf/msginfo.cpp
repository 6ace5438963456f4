// The message-information service: windows that ask for status hints (Options bit
// 0x0002) have the id of the window, control or menu item last concerned kept in
// their record's ShortMsgId, where their status line reads it.
#include "gpf/gpf.h"

extern "C" VOID GpfSendMsgInformation(PGPFPARMS pGpfParms, ULONG id) {
  if (!pGpfParms || !(pGpfParms->Options & GPF_OPT_MSGINFO)) return;
  pGpfParms->ShortMsgId = static_cast<SHORT>(id);
}
