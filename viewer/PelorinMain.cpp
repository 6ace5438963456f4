// The viewer program's entry point: the shared shell runs it from start-up to the
// end of the process, which takes a running reader or print thread with it.
#include "viewer/Pelorin.h"

int main(int argc, char *argv[]) { GpfRunApplication(&PelorinApplication, argc, argv); }
