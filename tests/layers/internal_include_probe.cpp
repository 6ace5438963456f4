// Must not compile: a program's module may not reach into the window core.
#include "pm/internal/core.h"

int main() { return 0; }
