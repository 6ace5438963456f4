// How many file descriptors the test process has open: a call that leaks one shows.
#ifndef PELORIN_TESTS_OPEN_HANDLES_H
#define PELORIN_TESTS_OPEN_HANDLES_H

#include <dirent.h>

#include <cstddef>

inline size_t open_handle_count() {
  size_t n = 0;
  DIR *dir = opendir("/proc/self/fd");
  while (dirent *e = readdir(dir))
    if (e->d_name[0] != '.') ++n;
  closedir(dir);
  return n;
}

#endif
