// The test client's entry point: the shared shell runs it from start-up to the end
// of the process.
#include "client/Ptest.h"

int main(int argc, char *argv[]) { GpfRunApplication(&PtestApplication, argc, argv); }
