// The registered shell state of the program, read by the shared shell routines.
#include <atomic>

#include "gpf/gpfshell.h"

namespace {
std::atomic<const GPFSHELLSTATE *> g_state{nullptr};
}

extern "C" {

BOOL GpfSetShellState(const GPFSHELLSTATE *pState) {
  g_state.store(pState, std::memory_order_release);
  return pState != nullptr;
}

const GPFSHELLSTATE *GpfQueryShellState(VOID) { return g_state.load(std::memory_order_acquire); }

}  // extern "C"
